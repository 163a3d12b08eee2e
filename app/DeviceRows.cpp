/*
 * Reads Device1 through the shared connection, keeps the rows whose ID and Port pass the checks,
 * and gathers the rest for ReportSkippedDeviceRows, which shows each rejected row once for the
 * life of the process. ReadDeviceRows chooses the boxed or the silent query so that one box
 * explains a failed read.
 */
#include "app/DeviceRows.h"

#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "platform/MessageBoxes.h"
#include "platform/PostedMessageBox.h"

#include <algorithm>
#include <bitset>
#include <mutex>

bool ParseDeviceId(const std::string& text, int& id) {
    // Digits only and at most two of them: atoi would read "4294967296" as 0
    // and "03-1" as 3.
    if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // Allowing at most two digits keeps stoi from overflowing. "07" gives 7, while "64" is stored
    // in id but fails the range check.
    id = std::stoi(text);
    return IsValidRxid(id);
}

DeviceRows ReadDeviceRows() {
    DeviceRows result;
    std::bitset<RXID_LIMIT> taken;
    // A database that never opened has told its cause already, with its file,
    // and each read that fails for it joins that one box.
    const bool opened = g_database.IsOpen();
    std::string error;
    const RecordsetPtr devices = opened ? g_database.TryGetRecordSet("select * from Device1 order by ID", {}, error)
                                        : g_database.GetRecordSet("select * from Device1 order by ID");
    result.read = devices->IsOpen();
    if (!result.read && opened) platform::PostStandardMessageBox(DeviceRowsUnreadText(error));
    for (; !devices->IsEOF(); devices->MoveNext()) {
        const std::string idText = devices->GetText("ID");
        const std::string portText = devices->GetText("Port");
        int id = -1;
        // The checks stop at the first failure, so taken[id] is indexed only once id is valid.
        // Port must be exactly "0" or "1", so "01" is skipped.
        if (!ParseDeviceId(idText, id) || (portText != "0" && portText != "1") || taken[id]) {
            result.skipped.push_back({devices->GetText("SerialID"), idText, portText});
            continue;
        }
        // Only an accepted row claims its ID, so the first row with a number is kept and later
        // rows with the same number are skipped.
        taken[id] = true;
        DeviceRow row;
        row.serialId = devices->GetText("SerialID");
        row.id = id;
        row.name = devices->GetText("Name");
        row.bandId = devices->GetText("BandID");
        row.typeId = devices->GetInt("TypeID");
        row.port = portText == "1" ? 1 : 0;
        result.rows.push_back(std::move(row));
    }
    return result;
}

bool ReportSkippedDeviceRows(const std::vector<SkippedDeviceRow>& skipped) {
    static std::mutex mutex;
    static std::vector<SkippedDeviceRow> told;
    std::string text;
    {
        std::lock_guard lock(mutex);
        for (const SkippedDeviceRow& row : skipped) {
            // Rows match on all three fields, so a row whose ID or Port has changed since it was
            // told is told again.
            if (std::find(told.begin(), told.end(), row) != told.end()) continue;
            told.push_back(row);
            text += "\nSerialID " + row.serialId + ": ID \"" + row.id + "\", Port \"" + row.port + "\"";
        }
    }
    if (text.empty()) return false;
    platform::StandardMessageBox(
        "Device1 rows skipped (the ID must be a whole number 0-63 that no other row has, the Port 0 or 1):" + text,
        "", MB_OK | MB_ICONWARNING);
    return true;
}

std::string DeviceRowsUnreadText(const std::string& error) {
    return "The receiver list (Device1) could not be read from " + g_database.FilePath() + ".\n" + error;
}
