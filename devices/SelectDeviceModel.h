#pragma once
// What the Select Device dialog offers, without a window: the frequency put
// on the 25 kHz grid, and every receiver that has answered the status poll
// and whose band covers it, as "ID:name" items.

#include <optional>
#include <string>
#include <vector>

constexpr int CHANNEL_GRID_KHZ = 25;

// The only item when no receiver covers the frequency.
inline constexpr const char* kNoDeviceItem = "No device";

// One kHz below a grid point moves up to it; anything else moves down to the
// grid point at or below it (truncating toward zero).
int RoundToChannelGrid(int frequencyKHz);

// "%d:%s" of ID and name for every answered device-table entry, in table
// order, once per band-table entry of its band (the band its status record
// reports) with FR1 <= f <= FR2. An entry that no status record belongs to
// has no known band and is not offered. [kNoDeviceItem] when none.
std::vector<std::string> SelectableDeviceItems(int roundedKHz);

// The ID before an item's first ':'; nothing for an item without one.
std::optional<int> DeviceIdOfItem(const std::string& item);
