#pragma once
// The rows of Device1 as every reader takes them: in ID order, each checked
// before anything is sent or written for it. A row whose ID is not a whole
// number in 0..63, whose Port is not 0 or 1, or whose ID an earlier row
// already has is skipped: never queried, never written back, and left as it
// is in the file. The operator is told once about each skipped row.

#include <string>
#include <vector>

struct DeviceRow {
    std::string serialId;  // as stored: the key of write-backs
    int id = -1;
    std::string name;
    std::string bandId;
    int typeId = 0;
    int port = 0;
};

struct SkippedDeviceRow {
    std::string serialId;
    std::string id;
    std::string port;

    bool operator==(const SkippedDeviceRow&) const = default;
};

struct DeviceRows {
    bool read = false;                   // Device1 could be read; without it, no rows
    std::vector<DeviceRow> rows;         // accepted, in ID order
    std::vector<SkippedDeviceRow> skipped;
};

// Reads Device1 (select * from Device1 order by ID) and checks its rows. When
// Device1 cannot be read (the operator is told, with the file and the
// driver's words), what it holds is unknown rather than empty: a caller
// keeps what it shows.
DeviceRows ReadDeviceRows();

// The row's ID when it is a whole number 0..63 written in decimal digits.
bool ParseDeviceId(const std::string& text, int& id);

// Tells the operator about the skipped rows not told before; returns whether
// a box was shown.
bool ReportSkippedDeviceRows(const std::vector<SkippedDeviceRow>& skipped);

// The box's text for Device1 that could not be read.
std::string DeviceRowsUnreadText(const std::string& error);
