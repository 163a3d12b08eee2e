/*
 * Copies the answering entries that have a valid RXID from the shared device table under its lock.
 * It then reads Device1's SerialID-to-Name map with that lock released. Finally it retakes the
 * lock and writes each receiver's status-record name: the stored one for its serial, otherwise the
 * name it reported.
 */
#include "link/StoredNames.h"

#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "platform/SqliteConnection.h"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// A snapshot of one answering entry, so the name can be chosen after the table lock is let go.
struct Answered {
    int rxid = 0;
    int serialId = 0;
    std::string reported;
};

// Device1's names by serial; nothing when the file is locked or unreadable.
std::optional<std::map<int, std::string>> ReadStoredNames() {
    platform::SqliteConnection connection;
    std::string error;
    // Failing to open or prepare returns nothing, so every receiver keeps its reported name.
    if (!connection.Open(g_database.FilePath(), error, 0)) return std::nullopt;
    platform::SqliteStatement rows;
    if (!connection.Prepare("select SerialID, Name from Device1", {}, rows, error)) return std::nullopt;
    std::map<int, std::string> names;
    for (;;) {
        const platform::SqliteStatement::StepResult step = rows.Step(error);
        if (step == platform::SqliteStatement::StepResult::Done) return names;
        if (step == platform::SqliteStatement::StepResult::Error) return std::nullopt;
        const std::optional<std::string> serial = rows.ColumnText(0);
        // Serials go through atoi, so non-numeric text gives 0. A repeated serial keeps the last
        // row's name, and a NULL name becomes empty.
        if (serial) names[std::atoi(serial->c_str())] = rows.ColumnText(1).value_or("");
    }
}

}  // namespace

std::vector<int> TakeStoredNamesIntoRecords() {
    std::vector<Answered> answered;
    {
        SharedTablesLock lock;
        for (int i = 0; i < g_deviceCount; ++i) {
            const DeviceEntry& entry = g_deviceTable[i];
            if (entry.answered && IsValidRxid(entry.id)) answered.push_back({entry.id, entry.serialId, entry.name});
        }
    }
    // Nobody answered: the database is not opened at all.
    if (answered.empty()) return {};
    const std::optional<std::map<int, std::string>> stored = ReadStoredNames();
    std::vector<int> rxids;
    SharedTablesLock lock;
    for (const Answered& receiver : answered) {
        std::string name = receiver.reported;
        if (stored) {
            const auto found = stored->find(receiver.serialId);
            if (found != stored->end()) name = found->second;
        }
        g_linkData.status[receiver.rxid].name = name;
        rxids.push_back(receiver.rxid);
    }
    return rxids;
}
