#include "link/DeviceTableStore.h"

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/DeviceRows.h"
#include "app/DeviceTables.h"
#include "app/ReceiverInBox.h"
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

int WriteDeviceTableBack() {
    std::vector<DeviceEntry> entries;
    {
        SharedTablesLock lock;
        entries.assign(g_deviceTable, g_deviceTable + g_deviceCount);
    }
    int failed = 0;
    std::string receivers;
    std::vector<std::string> errors;
    for (const DeviceEntry& entry : entries) {
        // Only rows that passed the load's check are in the table; an entry
        // broken since then must not overwrite its row.
        if (!IsValidRxid(entry.id) || (entry.port != 0 && entry.port != 1)) continue;
        const std::string bandName = FindBandName(entry.bandNo);
        std::string error;
        bool ok = false;
        if (bandName.empty()) {
            ok = g_database.TryExecuteSql("update Device1 set ID=?, Name=?, Port=? where SerialID=?",
                                          {entry.id, entry.name, entry.port, entry.serialId}, error);
        } else {
            ok = g_database.TryExecuteSql("update Device1 set ID=?, Name=?, Port=?, BandID=? where SerialID=?",
                                          {entry.id, entry.name, entry.port, bandName, entry.serialId}, error);
        }
        if (ok) continue;
        ++failed;
        receivers += (receivers.empty() ? "" : ", ") + ReceiverInBox(entry.id, entry.name);
        if (std::find(errors.begin(), errors.end(), error) == errors.end()) errors.push_back(error);
    }
    if (failed > 0) {
        std::string text = "Not stored in " + g_database.FilePath() + ": the names and settings of receiver" +
                           (failed > 1 ? "s " : " ") + receivers + ".";
        for (const std::string& error : errors) text += "\n" + error;
        platform::PostStandardMessageBox(text);
    }
    return failed;
}
