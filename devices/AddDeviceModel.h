#pragma once
// What the Add Device dialog does, without a window: the IDs that have no
// Device1 row, the model and port choices, and OK, which inserts the row and,
// while the unit has answered the hello, appends the receiver to the device
// table and asks it for its status once.

#include <array>
#include <string_view>
#include <vector>


// Model names; the index is the row's TypeID.
inline constexpr std::array<std::string_view, 2> kDeviceTypeNames{"ZM-70A", "ZM-71A"};
// Port captions; the index is the row's Port.
inline constexpr std::array<std::string_view, 2> kDevicePortNames{"1", "2"};

struct NewDeviceChoice {
    int id = 0;         // RXID 0..63
    int typeIndex = 0;  // into kDeviceTypeNames
    int portIndex = 0;  // into kDevicePortNames
};

struct AddDeviceResult {
    bool inserted = false;  // the row is in Device1
    bool appended = false;  // the receiver joined the device table and was asked for its status
};

// The IDs 0..63 without a Device1 row, ascending. Empty when Device1 cannot be
// read (the operator is told what could not be read, from which file): no ID
// is offered that might be in use.
std::vector<int> FreeDeviceIds();

// Inserts the row: the next serial number, the ID, the model name as Name,
// 'A' as BandID, the model and port indexes. A choice out of range or an ID
// that already has a row inserts nothing. The device table takes the receiver
// only while the unit has answered the hello and the table has room. A
// receiver not added, or added but not read back, is told in one box that
// names it and says why.
AddDeviceResult AddDevice(const NewDeviceChoice& choice);
