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

// "Receiver 0 (ZM-70A, port 1)": the receiver as the operator chose it.
std::string ChosenReceiver(const NewDeviceChoice& choice) {
    return "Receiver " + std::to_string(choice.id) + " (" + std::string(kDeviceTypeNames[choice.typeIndex]) +
           ", port " + std::string(kDevicePortNames[choice.portIndex]) + ")";
}

// One box per failed Add: the receiver, and why it was not added.
void TellNotAdded(const NewDeviceChoice& choice, const std::string& why) {
    platform::PostStandardMessageBox(ChosenReceiver(choice) + " was not added: " + why);
}

// The IDs 0..63 without a row; nothing when Device1 cannot be read.
std::optional<std::vector<int>> ReadFreeDeviceIds(std::string& error) {
    const RecordsetPtr ids = g_database.TryGetRecordSet("select ID from Device1", {}, error);
    if (!ids->IsOpen()) return std::nullopt;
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

// The next serial and the insert are one statement, so no other writer can
// take the serial in between; an ID that has a row already inserts nothing.
bool InsertRow(const NewDeviceChoice& choice, std::string& error) {
    const std::string type(kDeviceTypeNames[choice.typeIndex]);
    return g_database.TryExecuteSql(
        "insert into Device1 (SerialID, ID, Name, Spare1, BandID, TypeID, Port, Spare2) "
        "select next.serial, ?, ?, 0, ?, ?, ?, 0 "
        "from (select coalesce(max(SerialID), 0) + 1 as serial from Device1) as next "
        "where not exists (select 1 from Device1 where ID=?)",
        {choice.id, type, kNewRowBand, choice.typeIndex, choice.portIndex, choice.id}, error);
}

// The row of the ID as the device table holds it; nothing when there is none
// or it cannot be read (`error` then says why).
std::optional<DeviceEntry> ReadEntry(int id, std::string& error) {
    const RecordsetPtr row = g_database.TryGetRecordSet("select * from Device1 where ID=?", {id}, error);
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
    std::string error;
    const std::optional<std::vector<int>> free = ReadFreeDeviceIds(error);
    if (free) return *free;
    platform::PostStandardMessageBox("The receiver list (Device1) could not be read from " + g_database.FilePath() +
                                     ", so no free ID can be offered.\n" + error);
    return {};
}

AddDeviceResult AddDevice(const NewDeviceChoice& choice) {
    AddDeviceResult result;
    if (!IsValidChoice(choice)) return result;
    const std::string file = g_database.FilePath();
    std::string error;
    const std::optional<std::vector<int>> free = ReadFreeDeviceIds(error);
    if (!free) {
        TellNotAdded(choice, "Device1 could not be read from " + file + ".\n" + error);
        return result;
    }
    if (std::find(free->begin(), free->end(), choice.id) == free->end()) {
        TellNotAdded(choice, file + " already holds a receiver with ID " + std::to_string(choice.id) + ".");
        return result;
    }
    if (!InsertRow(choice, error)) {
        TellNotAdded(choice, file + " did not store it.\n" + error);
        return result;
    }
    const std::optional<DeviceEntry> entry = ReadEntry(choice.id, error);
    result.inserted = true;
    if (!entry) {
        // The row is in; without reading it back the link cannot take it yet.
        if (!error.empty()) {
            platform::PostStandardMessageBox(ChosenReceiver(choice) + " was added to " + file +
                                             ", but could not be read back from it: it joins the link at the "
                                             "next Connect.\n" + error);
        }
        return result;
    }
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
