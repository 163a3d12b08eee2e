/*
 * Builds the Select Device list from the shared device, status and band tables: a frequency
 * snapped to the 25 kHz grid selects every answered receiver whose reported band covers it.
 */
#include "devices/SelectDeviceModel.h"

#include "app/BandCatalog.h"
#include "app/DeviceTables.h"

#include <charconv>

// 100024 gives 100025 / 25 * 25 = 100025, while 100023 gives 100024 / 25 = 4000, so 100000.
int RoundToChannelGrid(int frequencyKHz) { return (frequencyKHz + 1) / CHANNEL_GRID_KHZ * CHANNEL_GRID_KHZ; }

namespace {

// Band number of the last status record that belongs to the RXID.
std::optional<int> ReportedBand(int rxid) {
    // Reads the status table without locking: the caller holds SharedTablesLock.
    std::optional<int> band;
    for (const ChannelStatus& status : g_linkData.status) {
        if (status.rxid == rxid) band = status.bandNo;
    }
    return band;
}

}  // namespace

std::vector<std::string> SelectableDeviceItems(int roundedKHz) {
    // 470025 kHz becomes 470.025 MHz, tested against both band bounds inclusively.
    const double frequencyMHz = roundedKHz * 0.001;
    std::vector<std::string> items;
    {
        SharedTablesLock lock;
        for (int i = 0; i < g_deviceCount; ++i) {
            const DeviceEntry& entry = g_deviceTable[i];
            if (!entry.answered) continue;
            const std::optional<int> band = ReportedBand(entry.id);
            if (!band) continue;
            for (const BandEntry& bandEntry : g_bandTable) {
                if (bandEntry.NO1 != *band) continue;
                if (bandEntry.FR1 <= frequencyMHz && frequencyMHz <= bandEntry.FR2) {
                    items.push_back(std::to_string(entry.id) + ":" + entry.name);
                }
            }
        }
    }
    if (items.empty()) items.emplace_back(kNoDeviceItem);
    return items;
}

std::optional<int> DeviceIdOfItem(const std::string& item) {
    const std::size_t colon = item.find(':');
    if (colon == std::string::npos) return std::nullopt;
    // Read as atoi reads: leading digits, 0 when there are none.
    int id = 0;
    // With no leading digits, or a value outside int, from_chars leaves id at 0; "12:Mic" gives
    // 12.
    std::from_chars(item.data(), item.data() + colon, id);
    return id;
}
