#pragma once
// Renumbers a receiver in the database: its strip colour rows in Color move
// from the old ID to the new one and its Device1 row, found by its serial,
// takes the new ID (and, when given, a name and port). One transaction with
// bound values: all of it or nothing.

#include <optional>
#include <string>

struct DeviceRowChange {
    int serialId = 0;
    int oldId = 0;
    int newId = 0;
    std::optional<std::string> name;  // UTF-8
    std::optional<int> port;
};

// False when Device1 has no row with that serial (reported, nothing changed)
// or the transaction failed (shown by the database).
bool MoveDeviceRows(const DeviceRowChange& change);
