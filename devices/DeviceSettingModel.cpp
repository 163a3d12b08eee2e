/*
 * Builds what the Device Setting dialog shows from the shared device table and the link's status
 * records, copying what it needs under SharedTablesLock and building the views after releasing it.
 * Load decides whether the table is filled from Device1, ListRows turns each entry into a list
 * row, and Select records the chosen RXID with its serial when an entry carries one. ShowDevice
 * sets m_shownBand, which ChannelFrequency, GroupChanged and ModeChanged read, so those return
 * nothing until a receiver has been shown. FindListedEntry and CurrentRxidOf find a listed
 * receiver by its serial, so a row still points at its receiver after an RXID move.
 */
#include "devices/DeviceSettingModel.h"

#include "app/BandCatalog.h"
#include "app/DeviceTables.h"
#include "link/DeviceTableStore.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int MODE_CHANNEL = 0;
constexpr int MODE_TUNE = 1;
// Index i stands for squelch 5*i, so the last index, 10, is 50.
constexpr int SQUELCH_STEPS = 11;  // 0..50 in steps of 5
constexpr int PORT_COUNT = 2;

std::string Format(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Numbered(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Keeps an index read from a record inside its list: index 7 in a list of 3 shows 2, a negative
// index shows 0, and an empty list gives -1 so nothing is selected.
int ClampIndex(int index, int count) { return count <= 0 ? -1 : std::clamp(index, 0, count - 1); }

// The catalogue's first GroupCount names, with the count held to 0..GROUPS_PER_BAND so a negative
// or oversized count cannot read past the array.
std::vector<std::string> GroupNames(const BandCatalogEntry& catalog) {
    return {catalog.GroupName, catalog.GroupName + std::clamp(catalog.GroupCount, 0, GROUPS_PER_BAND)};
}

int ChannelCount(const BandCatalogEntry& catalog, int groupIndex) {
    // The group is checked against both GroupCount and GROUPS_PER_BAND before ChannelCount is
    // indexed; 0 makes the callers build empty lists.
    if (groupIndex < 0 || groupIndex >= std::min(catalog.GroupCount, GROUPS_PER_BAND)) return 0;
    return std::clamp(catalog.ChannelCount[groupIndex], 0, CHANNELS_PER_GROUP);
}

// "01", "02" .. when a receiver is shown; "CH01", .. after a selector change.
std::vector<std::string> ChannelItems(const BandCatalogEntry& catalog, int groupIndex, const char* format) {
    std::vector<std::string> items;
    for (int c = 1; c <= ChannelCount(catalog, groupIndex); ++c) items.push_back(Numbered(format, c));
    return items;
}

std::optional<double> CatalogFrequency(const BandCatalogEntry& catalog, int groupIndex, int channelIndex) {
    // ChannelCount also rejects a bad group, so Frequency is read only inside both bounds.
    if (channelIndex < 0 || channelIndex >= ChannelCount(catalog, groupIndex)) return std::nullopt;
    return catalog.Frequency[groupIndex][channelIndex];
}

struct Snapshot {
    DeviceEntry entry;
    std::optional<ChannelStatus> status;  // only for an answered entry
};

// Copies the entry, and the status record only for an answered entry with a valid RXID, so the
// view can be built without holding the lock.
std::optional<Snapshot> TakeSnapshot(int id) {
    SharedTablesLock lock;
    const int index = FindDeviceEntry(id);
    if (index < 0) return std::nullopt;
    Snapshot snapshot{g_deviceTable[index], std::nullopt};
    if (snapshot.entry.answered && IsValidRxid(id)) snapshot.status = g_linkData.status[id];
    return snapshot;
}

// An unknown band leaves the view as it was; otherwise the band selector holds that one band,
// already selected, and the frequency starts at the band's lower edge.
void ShowBand(DeviceView& view, int bandNo) {
    const BandEntry* band = FindBandEntry(bandNo);
    if (band == nullptr) return;
    view.band = {{band->BandID}, 0};
    view.frequencyRangeMHz = std::pair<double, double>(band->FR1, band->FR2);
    view.frequencyMHz = band->FR1;
}

// Group list with the given group selected, its channels, and channel 0's frequency.
void ShowGroups(DeviceView& view, const BandCatalogEntry& catalog, int groupIndex) {
    view.groups.items = GroupNames(catalog);
    view.groups.index = ClampIndex(groupIndex, static_cast<int>(view.groups.items.size()));
    view.channels.items = ChannelItems(catalog, view.groups.index, "%02d");
    view.channels.index = ClampIndex(0, static_cast<int>(view.channels.items.size()));
    // The frequency is replaced only when the group has a first channel, so an empty group keeps
    // the band's FR1.
    if (auto frequency = CatalogFrequency(catalog, view.groups.index, 0)) view.frequencyMHz = frequency;
}

}  // namespace

std::vector<std::string> RxidItems() {
    std::vector<std::string> items;
    for (int id = 0; id < RXID_LIMIT; ++id) items.push_back(std::to_string(id));
    return items;
}

std::vector<std::string> ModeItems() { return {"CHANNEL", "TUNE"}; }

std::vector<std::string> SquelchItems() {
    std::vector<std::string> items;
    for (int step = 0; step < SQUELCH_STEPS; ++step) items.push_back(std::to_string(5 * step));
    return items;
}

std::vector<std::string> PortItems() { return {"PORT 1", "PORT 2"}; }

// An entry under the row's RXID with the row's serial wins at once; otherwise the first entry
// carrying the serial is used. For row {5, serial 12} with entries [9/12, 5/12] the result is 1;
// with only 9/12 it is 0. Entries with a negative id are skipped.
int FindListedEntry(const ListedReceiver& row) {
    SharedTablesLock lock;
    int carrier = -1;
    for (int i = 0; i < g_deviceCount; ++i) {
        const DeviceEntry& entry = g_deviceTable[i];
        if (entry.id < 0 || entry.serialId != row.serialId) continue;
        if (entry.id == row.id) return i;
        if (carrier < 0) carrier = i;
    }
    return carrier;
}

std::optional<int> CurrentRxidOf(const ListedReceiver& row) {
    SharedTablesLock lock;
    const int index = FindListedEntry(row);
    if (index < 0) return std::nullopt;
    return g_deviceTable[index].id;
}

void DeviceSettingModel::Load() {
    {
        SharedTablesLock lock;
        // A unit that has answered means the link filled the table, so Device1 is not read over
        // it.
        m_linkLoaded = g_sweepSettings.unitAnswered != 0;
    }
    if (!m_linkLoaded) LoadDeviceTableFromDatabase();
}

std::vector<DeviceListRow> DeviceSettingModel::ListRows() const {
    std::vector<DeviceListRow> rows;
    SharedTablesLock lock;
    for (int i = 0; i < g_deviceCount; ++i) {
        const DeviceEntry& entry = g_deviceTable[i];
        DeviceListRow row{entry.id, {}, entry.name, {}, entry.serialId};
        if (const BandEntry* band = FindBandEntry(entry.bandNo)) {
            row.band = band->BandID;
            row.frequency = Format("%0.3f", band->FR1);
        }
        // Each status record reporting this RXID overwrites the band's frequency, and a later
        // record wins; 145500 kHz shows as "145.500".
        if (m_linkLoaded) {
            for (const ChannelStatus& status : g_linkData.status) {
                if (status.rxid == entry.id) row.frequency = Format("%0.3f", status.frequencyKhz * 0.001);
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The serial is recorded only when the table has an entry under this RXID; without one the
// selection follows the RXID alone.
void DeviceSettingModel::Select(std::optional<int> id) {
    m_selectedId = id.value_or(-1);
    m_selectedSerial.reset();
    if (!id) return;
    SharedTablesLock lock;
    const int index = FindDeviceEntry(*id);
    if (index >= 0) m_selectedSerial = g_deviceTable[index].serialId;
}

void DeviceSettingModel::Select(const ListedReceiver& row) {
    m_selectedId = row.id;
    m_selectedSerial = row.serialId;
    // The unit may have moved the receiver since its row was last renamed.
    if (const std::optional<int> now = CurrentRxidOf(row)) m_selectedId = *now;
}

std::optional<DeviceView> DeviceSettingModel::ShowDevice() {
    const std::optional<Snapshot> snapshot = TakeSnapshot(m_selectedId);
    if (!snapshot) return std::nullopt;
    const DeviceEntry& entry = snapshot->entry;

    DeviceView view;
    view.rxidIndex = ClampIndex(entry.id, RXID_LIMIT);
    view.name = entry.name;
    ShowBand(view, entry.bandNo);
    view.portIndex = ClampIndex(entry.port, PORT_COUNT);

    if (!snapshot->status) {
        // Nothing reported yet: channel mode, the band's first group and channel.
        m_shownBand = entry.bandNo;
        if (const BandCatalogEntry* catalog = FindCatalogEntry(entry.bandNo)) ShowGroups(view, *catalog, 0);
        return view;
    }

    const ChannelStatus& status = *snapshot->status;
    // An answered receiver's lists come from the band its record reports, not the band in its
    // table entry.
    m_shownBand = status.bandNo;
    view.rxLock = status.rxLock != 0;
    view.txLock = status.txLock != 0;
    view.modeIndex = ClampIndex(status.mode, static_cast<int>(ModeItems().size()));
    view.squelchIndex = ClampIndex(status.squelch, SQUELCH_STEPS);
    view.frequencyMHz = status.frequencyKhz * 0.001;
    const BandCatalogEntry* catalog = FindCatalogEntry(status.bandNo);
    // The record's group is 1-based: group 3 selects index 2, and 0 or below selects the first
    // group.
    if (catalog != nullptr) ShowGroups(view, *catalog, status.group > 0 ? status.group - 1 : 0);

    if (view.modeIndex == MODE_CHANNEL) {
        // Channels are 1-based too: channel 4 selects index 3, and channel 0 clamps from -1 to 0.
        view.channels.index = ClampIndex(status.channel - 1, static_cast<int>(view.channels.items.size()));
        if (catalog != nullptr) {
            if (auto frequency = CatalogFrequency(*catalog, view.groups.index, view.channels.index)) {
                view.frequencyMHz = frequency;
            }
        }
    } else {
        view.groupAndChannelEnabled = false;
        view.frequencyEnabled = true;
        if (status.online) view.frequencyMHz = status.frequencyKhz * 0.001;
    }
    return view;
}

bool DeviceSettingModel::SelectedHasEntry() const {
    SharedTablesLock lock;
    return FindDeviceEntry(m_selectedId) >= 0;
}

std::optional<double> DeviceSettingModel::ChannelFrequency(int groupIndex, int channelIndex) const {
    // Needs a band set by ShowDevice and a selection that still has an entry; a click beside the
    // rows clears it.
    if (!m_shownBand || !SelectedHasEntry()) return std::nullopt;
    const BandCatalogEntry* catalog = FindCatalogEntry(*m_shownBand);
    if (catalog == nullptr) return std::nullopt;
    return CatalogFrequency(*catalog, groupIndex, channelIndex);
}

std::optional<ChannelView> DeviceSettingModel::GroupChanged(int groupIndex) const {
    if (!m_shownBand || !SelectedHasEntry()) return std::nullopt;
    ChannelView view;
    view.groupIndex = groupIndex;
    if (const BandCatalogEntry* catalog = FindCatalogEntry(*m_shownBand)) {
        // Items read "CH01" after a selector change, unlike the "01" shown with a receiver.
        view.channels.items = ChannelItems(*catalog, groupIndex, "CH%02d");
        view.channels.index = ClampIndex(0, static_cast<int>(view.channels.items.size()));
        view.frequencyMHz = CatalogFrequency(*catalog, groupIndex, 0);
    }
    return view;
}

std::optional<ModeView> DeviceSettingModel::ModeChanged(int modeIndex) const {
    if (!m_shownBand) return std::nullopt;
    // A default record, used when the RXID is out of range, counts as offline.
    ChannelStatus status;  // a receiver without a record reads as offline
    {
        SharedTablesLock lock;
        if (FindDeviceEntry(m_selectedId) < 0) return std::nullopt;
        if (IsValidRxid(m_selectedId)) status = g_linkData.status[m_selectedId];
    }

    ModeView view;
    if (modeIndex == MODE_TUNE) {
        view.groupAndChannelEnabled = false;
        view.frequencyEnabled = true;
        if (status.online) view.frequencyMHz = status.frequencyKhz * 0.001;
        return view;
    }
    const BandCatalogEntry* catalog = FindCatalogEntry(*m_shownBand);
    const int groupCount = catalog != nullptr ? static_cast<int>(GroupNames(*catalog).size()) : 0;
    // The record's group is used only while the receiver is online; otherwise the first group is
    // shown.
    view.groupIndex = ClampIndex(status.online && status.group > 0 ? status.group - 1 : 0, groupCount);
    view.channelItems = catalog != nullptr ? ChannelItems(*catalog, view.groupIndex, "CH%02d")
                                           : std::vector<std::string>{};
    view.channelIndex =
        ClampIndex(status.channel > 0 ? status.channel - 1 : 0, static_cast<int>(view.channelItems->size()));
    if (catalog != nullptr) view.frequencyMHz = CatalogFrequency(*catalog, view.groupIndex, view.channelIndex);
    return view;
}
