/*
 * Fills the device table from checked Device1 rows, and at a link's end writes a copy of it back
 * with the waiting Deletes. The constructor builds the statements and hands them to a ticked
 * transaction. Try polls it until it stops waiting, and End then notes the Deletes as done or
 * posts boxes about what was not stored.
 */
#include "link/DeviceTableStore.h"

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/DeviceRows.h"
#include "app/DeviceTables.h"
#include "app/ReceiverInBox.h"
#include "link/DeviceRowMove.h"
#include "platform/PostedMessageBox.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

int LoadDeviceTableFromDatabase() {
    // The rows are read and the skipped ones reported before the lock is taken, so the shared
    // tables stay unlocked during the database read and the report.
    const DeviceRows read = ReadDeviceRows();
    ReportSkippedDeviceRows(read.skipped);
    SharedTablesLock lock;
    g_deviceCount = 0;
    for (const DeviceRow& row : read.rows) {
        if (g_deviceCount == DEVICE_TABLE_SIZE) break;
        DeviceEntry& entry = g_deviceTable[g_deviceCount++];
        // std::atoi yields 0 for a serial with no leading digits, and "12a" becomes 12.
        entry.serialId = std::atoi(row.serialId.c_str());
        entry.id = row.id;
        // No move is pending for a row just read: a stale one would later
        // carry another receiver's rows.
        entry.previousId = row.id;
        entry.name = row.name;
        entry.typeId = row.typeId;
        entry.port = row.port;
        // A name no band has gives no band number, never the one an entry
        // held before.
        entry.bandNo = FindBandNumber(row.bandId).value_or(NO_BAND);
        entry.answered = 0;
    }
    // The slots past the rows are free, not receiver 0.
    for (int i = g_deviceCount; i < DEVICE_TABLE_SIZE; ++i) {
        g_deviceTable[i] = DeviceEntry{};
        g_deviceTable[i].id = -1;
    }
    for (ChannelStatus& status : g_linkData.status) status.moved = 0;
    return g_deviceCount;
}

DeviceTableStore::DeviceTableStore(ReceiverDeletions& deletions)
    : m_deletions(deletions), m_deleting(deletions.TakeForLinkEnd()), m_write(TableStatements()) {}

std::vector<CDeviceDatabase::Statement> DeviceTableStore::TableStatements() {
    std::vector<DeviceEntry> entries;
    {
        SharedTablesLock lock;
        // Only the copy is made under the lock; building statements and looking up band names run
        // on the copy.
        entries.assign(g_deviceTable, g_deviceTable + g_deviceCount);
    }
    std::vector<CDeviceDatabase::Statement> statements;
    for (const DeviceEntry& entry : entries) {
        // Only rows that passed the load's check are in the table; an entry
        // broken since then must not overwrite its row.
        if (!IsValidRxid(entry.id) || (entry.port != 0 && entry.port != 1)) continue;
        const std::string bandName = FindBandName(entry.bandNo);
        if (bandName.empty()) {
            // Both forms bind the values in placeholder order with the serial ID last, for the
            // where clause.
            statements.push_back({"update Device1 set ID=?, Name=?, Port=? where SerialID=?",
                                  {entry.id, entry.name, entry.port, entry.serialId}});
        } else {
            statements.push_back({"update Device1 set ID=?, Name=?, Port=?, BandID=? where SerialID=?",
                                  {entry.id, entry.name, entry.port, bandName, entry.serialId}});
        }
        // Only entries that got a statement are noted, so the box names just the receivers whose
        // rows were written.
        m_receivers.push_back({entry.id, entry.name});
    }
    // Deletes go after every update in the same statement list, so they share its all-or-nothing
    // outcome.
    for (const ReceiverDeletion& deletion : m_deleting) statements.push_back(DeleteDeviceRowStatement(deletion.serial));
    return statements;
}

DeviceTableStore::State DeviceTableStore::Try(std::int64_t nowMs) {
    if (m_state != State::Waiting) return m_state;
    const TickedTransaction::State written = m_write.Try(nowMs);
    if (written != TickedTransaction::State::Waiting) {
        // Every result of the transaction other than Written and Waiting counts as not stored,
        // with the transaction's error text.
        End(written == TickedTransaction::State::Written, m_write.Error());
    }
    return m_state;
}

void DeviceTableStore::End(bool stored, const std::string& error) {
    m_state = stored ? State::Stored : State::NotStored;
    if (stored) {
        for (const ReceiverDeletion& deletion : m_deleting) m_deletions.Deleted(deletion);
        return;
    }
    if (!m_receivers.empty()) {
        std::string receivers;
        for (const Receiver& receiver : m_receivers) {
            receivers += (receivers.empty() ? "" : ", ") + ReceiverInBox(receiver.id, receiver.name);
        }
        platform::PostStandardMessageBox("Not stored in " + g_database.FilePath() +
                                         ": the names and settings of receiver" +
                                         (m_receivers.size() > 1 ? "s " : " ") + receivers + ".\n" + error);
    }
    for (const ReceiverDeletion& deletion : m_deleting) {
        ReceiverDeletions::TellNotStored(deletion.serial, error);
    }
}
