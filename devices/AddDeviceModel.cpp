#include "devices/AddDeviceModel.h"

#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "link/DeviceCommands.h"
#include "link/LinkExchanges.h"
#include "link/DeviceTableStore.h"
#include "platform/PostedMessageBox.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

constexpr const char* kNewRowBand = "A";

bool IsValidChoice(const NewDeviceChoice& choice) {
    return IsValidRxid(choice.id) && choice.typeIndex >= 0 &&
           choice.typeIndex < static_cast<int>(kDeviceTypeNames.size()) && choice.portIndex >= 0 &&
           choice.portIndex < static_cast<int>(kDevicePortNames.size());
}

// The next serial and the insert are one statement, so no other writer can
// take the serial in between; an ID that has a row already inserts nothing.
// A refused insert is told with the receiver it was for.
bool InsertRow(const NewDeviceChoice& choice) {
    std::string error;
    const std::string type(kDeviceTypeNames[choice.typeIndex]);
    if (g_database.TryExecuteSql(
            "insert into Device1 (SerialID, ID, Name, Spare1, BandID, TypeID, Port, Spare2) "
            "select next.serial, ?, ?, 0, ?, ?, ?, 0 "
            "from (select coalesce(max(SerialID), 0) + 1 as serial from Device1) as next "
            "where not exists (select 1 from Device1 where ID=?)",
            {choice.id, type, kNewRowBand, choice.typeIndex, choice.portIndex, choice.id}, error)) {
        return true;
    }
    platform::PostStandardMessageBox("Receiver " + std::to_string(choice.id) + " (" + type + ", port " +
                                     std::string(kDevicePortNames[choice.portIndex]) + ") was not added: " +
                                     g_database.FilePath() + " did not store it.\n" + error);
    return false;
}

// The row of the ID as the device table holds it.
std::optional<DeviceEntry> ReadEntry(int id) {
    const RecordsetPtr row = g_database.GetRecordSet("select * from Device1 where ID=?", {id});
    if (row->IsEOF()) return std::nullopt;
    DeviceEntry entry;
    entry.serialId = row->GetInt("SerialID");
    entry.id = row->GetInt("ID");
    entry.previousId = entry.id;
    entry.name = row->GetText("Name");
    entry.typeId = row->GetInt("TypeID");
    entry.port = row->GetInt("Port");
    // An unknown band name gives no band number, never one left in the slot.
    entry.bandNo = FindBandNumber(row->GetText("BandID")).value_or(NO_BAND);
    return entry;
}

}  // namespace

std::vector<int> FreeDeviceIds() {
    const RecordsetPtr ids = g_database.GetRecordSet("select ID from Device1");
    if (!ids->IsOpen()) return {};
    bool used[RXID_LIMIT] = {};
    for (; !ids->IsEOF(); ids->MoveNext()) {
        const int id = ids->GetInt("ID");
        if (IsValidRxid(id)) used[id] = true;
    }
    std::vector<int> free;
    for (int id = 0; id < RXID_LIMIT; ++id) {
        if (!used[id]) free.push_back(id);
    }
    return free;
}

AddDeviceResult AddDevice(const NewDeviceChoice& choice) {
    AddDeviceResult result;
    if (!IsValidChoice(choice)) return result;
    const std::vector<int> free = FreeDeviceIds();
    if (std::find(free.begin(), free.end(), choice.id) == free.end()) return result;
    if (!InsertRow(choice)) return result;
    const std::optional<DeviceEntry> entry = ReadEntry(choice.id);
    result.inserted = entry.has_value();
    if (!entry) return result;
    {
        SharedTablesLock lock;
        if (!g_sweepSettings.unitAnswered) return result;
        result.appended = AppendDeviceEntry(*entry) >= 0;
    }
    // Through the link's runner, so that it lands between no two steps of a
    // sequence still running.
    if (result.appended) {
        TheLinkExchanges().Start(SequenceRunner::WHOLE_UNIT,
                                 {{[id = entry->id, port = entry->port](DeviceCommands& commands) {
                                     commands.SendStatusQuery(id, port, 1);
                                 }}});
    }
    return result;
}
