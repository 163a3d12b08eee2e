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
    const DeviceRows read = ReadDeviceRows();
    ReportSkippedDeviceRows(read.skipped);
    SharedTablesLock lock;
    g_deviceCount = 0;
    for (const DeviceRow& row : read.rows) {
        if (g_deviceCount == DEVICE_TABLE_SIZE) break;
        DeviceEntry& entry = g_deviceTable[g_deviceCount++];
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
    : m_deletions(deletions), m_deleting(deletions.TakeForLinkEnd()) {
    std::vector<DeviceEntry> entries;
    {
        SharedTablesLock lock;
        entries.assign(g_deviceTable, g_deviceTable + g_deviceCount);
    }
    for (const DeviceEntry& entry : entries) {
        // Only rows that passed the load's check are in the table; an entry
        // broken since then must not overwrite its row.
        if (!IsValidRxid(entry.id) || (entry.port != 0 && entry.port != 1)) continue;
        const std::string bandName = FindBandName(entry.bandNo);
        if (bandName.empty()) {
            m_statements.push_back({"update Device1 set ID=?, Name=?, Port=? where SerialID=?",
                                    {entry.id, entry.name, entry.port, entry.serialId}});
        } else {
            m_statements.push_back({"update Device1 set ID=?, Name=?, Port=?, BandID=? where SerialID=?",
                                    {entry.id, entry.name, entry.port, bandName, entry.serialId}});
        }
        m_receivers.push_back({entry.id, entry.name});
    }
    for (const ReceiverDeletion& deletion : m_deleting) m_statements.push_back(DeleteDeviceRowStatement(deletion.serial));
}

DeviceTableStore::State DeviceTableStore::Try(std::int64_t nowMs) {
    if (m_state != State::Waiting) return m_state;
    if (!m_firstTryMs) m_firstTryMs = nowMs;
    std::string error;
    const Attempt attempt = Write(error);
    if (attempt == Attempt::Written) {
        End(true, error);
    } else if (attempt == Attempt::Failed || nowMs - *m_firstTryMs >= platform::SqliteConnection::kBusyTimeoutMs) {
        End(false, error);
    }
    return m_state;
}

DeviceTableStore::Attempt DeviceTableStore::Write(std::string& error) {
    if (m_statements.empty()) return Attempt::Written;
    // No statement waits for a lock: the next tick tries again.
    if (!m_connection.IsOpen() && !m_connection.Open(g_database.FilePath(), error, 0)) {
        return m_connection.LastFailureWasBusy() ? Attempt::Busy : Attempt::Failed;
    }
    // The write lock first: a file locked by another program stops the try
    // before any statement.
    bool ran = m_connection.Execute("begin immediate", {}, error);
    for (std::size_t i = 0; ran && i < m_statements.size(); ++i) {
        ran = m_connection.Execute(m_statements[i].sql, m_statements[i].params, error);
    }
    if (ran && m_connection.Execute("commit", {}, error)) return Attempt::Written;
    // A reader's lock keeps the commit out too; nothing of the try stays.
    const Attempt attempt = m_connection.LastFailureWasBusy() ? Attempt::Busy : Attempt::Failed;
    std::string ignored;
    m_connection.Execute("rollback", {}, ignored);
    return attempt;
}

void DeviceTableStore::End(bool stored, const std::string& error) {
    m_state = stored ? State::Stored : State::NotStored;
    m_connection.Close();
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
        ReceiverDeletions::TellNotDeleted(deletion.serial, g_database.FilePath() + " did not store the deletion", error);
    }
}
