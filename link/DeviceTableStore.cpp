#include "link/DeviceTableStore.h"

#include "app/BandCatalog.h"
#include "app/DeviceDatabase.h"
#include "app/DeviceTables.h"

#include <vector>

namespace {

struct DeviceRow {
    int serialId = 0;
    int id = 0;
    std::string name;
    int typeId = 0;
    int port = 0;
    int bandNo = NO_BAND;
};

std::vector<DeviceRow> ReadDeviceRows() {
    std::vector<DeviceRow> rows;
    g_sqlText = "select * from Device1 order by ID";
    g_recordset = g_database.GetRecordSet(g_sqlText);
    for (; !g_recordset->IsEOF() && rows.size() < DEVICE_TABLE_SIZE; g_recordset->MoveNext()) {
        DeviceRow row;
        row.serialId = g_recordset->GetInt("SerialID");
        row.id = g_recordset->GetInt("ID");
        row.name = g_recordset->GetText("Name");
        row.typeId = g_recordset->GetInt("TypeID");
        row.port = g_recordset->GetInt("Port");
        // A name no band has gives no band number, never the one an entry
        // held before.
        row.bandNo = FindBandNumber(g_recordset->GetText("BandID")).value_or(NO_BAND);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

int LoadDeviceTableFromDatabase() {
    const std::vector<DeviceRow> rows = ReadDeviceRows();
    SharedTablesLock lock;
    g_deviceCount = 0;
    for (const DeviceRow& row : rows) {
        DeviceEntry& entry = g_deviceTable[g_deviceCount++];
        entry.serialId = row.serialId;
        entry.id = row.id;
        entry.name = row.name;
        entry.typeId = row.typeId;
        entry.port = row.port;
        entry.bandNo = row.bandNo;
        entry.answered = 0;
    }
    // The slots past the rows are free, not receiver 0.
    for (int i = g_deviceCount; i < DEVICE_TABLE_SIZE; ++i) {
        g_deviceTable[i] = DeviceEntry{};
        g_deviceTable[i].id = -1;
    }
    return g_deviceCount;
}

int WriteDeviceTableBack() {
    std::vector<DeviceEntry> entries;
    {
        SharedTablesLock lock;
        entries.assign(g_deviceTable, g_deviceTable + g_deviceCount);
    }
    int failed = 0;
    for (const DeviceEntry& entry : entries) {
        const std::string bandName = FindBandName(entry.bandNo);
        bool ok = false;
        if (bandName.empty()) {
            ok = g_database.ExecuteSql("update Device1 set ID=?, Name=?, Port=? where SerialID=?",
                                       {entry.id, entry.name, entry.port, entry.serialId});
        } else {
            ok = g_database.ExecuteSql("update Device1 set ID=?, Name=?, Port=?, BandID=? where SerialID=?",
                                       {entry.id, entry.name, entry.port, bandName, entry.serialId});
        }
        if (!ok) ++failed;
    }
    return failed;
}
