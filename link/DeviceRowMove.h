#pragma once
// Renumbers a receiver in the database: its strip colour rows in Color move
// from the old ID to the new one and its Device1 row, found by its serial,
// takes the new ID (and, when given, a name and port). One transaction with
// bound values: all of it or nothing.

#include "app/CDeviceDatabase.h"

#include <optional>
#include <string>
#include <vector>

// What a dialog read from the row when it loaded it.
struct DeviceRowAsLoaded {
    int id = 0;
    std::string name;  // UTF-8
    int port = 0;
};

struct DeviceRowChange {
    int serialId = 0;
    int oldId = 0;
    int newId = 0;
    std::optional<std::string> name;  // UTF-8
    std::optional<int> port;
    // When given, the row must still hold these values: an edit made from a
    // copy that another program has changed since would undo that change.
    std::optional<DeviceRowAsLoaded> loaded;
};

// False when Device1 has no row with that serial, or the row no longer holds
// what was loaded, or the row could not be read, or the transaction failed;
// nothing has changed then, and one box has told the operator which change
// of which receiver was not stored, and why.
bool MoveDeviceRows(const DeviceRowChange& change);

// A move the unit has confirmed: the Color rows of oldId replace any left
// under newId, and the Device1 row of every serial takes newId, in one
// transaction. The caller has made sure no other receiver holds newId.
// False when the transaction failed: `error` holds the driver's words and
// the caller tells the operator.
bool MoveConfirmedDeviceRows(int oldId, int newId, const std::vector<int>& serialIds, std::string& error);

// Deletes the Device1 rows of the serials in one transaction: all or none.
// False with the driver's words in `error`; the caller tells the operator.
bool DeleteDeviceRows(const std::vector<int>& serialIds, std::string& error);
// The statement that deletes the serial's Device1 row.
CDeviceDatabase::Statement DeleteDeviceRowStatement(int serialId);

// The serials of the Device1 rows whose ID is id; nothing when the query
// failed (shown by the database).
std::optional<std::vector<int>> SerialsHoldingId(int id);
// The same without a box: the driver's words are left in `error`.
std::optional<std::vector<int>> SerialsHoldingId(int id, std::string& error);
