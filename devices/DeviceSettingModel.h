#pragma once
// What the Device Setting dialog shows, without a window: the device table
// (loaded from Device1 unless the link has loaded it), one list row per
// entry, and for the selected receiver what every control shows. The
// selectors' changes (group, channel, mode) are answered here too. The set
// sequence and sync read the selected ID and the shown values from the dialog.

#include <optional>
#include <string>
#include <vector>

// Selector items that do not depend on a receiver.
std::vector<std::string> RxidItems();     // "0".."63", index = RXID
std::vector<std::string> ModeItems();     // "CHANNEL" (mode 0), "TUNE" (mode 1)
std::vector<std::string> SquelchItems();  // "0", "5" .. "50", index = squelch setting
std::vector<std::string> PortItems();     // "PORT 1", "PORT 2", index = port

struct DeviceListRow {
    int id = 0;
    std::string frequency;  // MHz, "%0.3f"; empty when the band is unknown
    std::string name;
    std::string band;
    int serialId = 0;  // the receiver's Device1 row: the row stays its receiver's through RXID moves
};

// A list row as the operator clicked it: the RXID it showed and the serial
// of the receiver it was listed for.
struct ListedReceiver {
    int id = 0;
    int serialId = 0;
};

// The device-table index of the receiver listed in row: the entry under the
// row's RXID when it is that receiver's, else the entry carrying its serial
// (the unit has moved it since the row was renamed); -1 when the table holds
// neither. Takes the tables' lock.
int FindListedEntry(const ListedReceiver& row);
// The RXID the receiver listed in row has now; nothing without an entry.
std::optional<int> CurrentRxidOf(const ListedReceiver& row);

// A selector's items and the index it shows (-1 on an empty list).
struct SelectorView {
    std::vector<std::string> items;
    int index = -1;
};

// The channel list and frequency after a group change.
struct ChannelView {
    int groupIndex = -1;
    SelectorView channels;
    std::optional<double> frequencyMHz;  // nothing: the edit keeps its value
};

// The controls after a mode change.
struct ModeView {
    bool groupAndChannelEnabled = true;
    bool frequencyEnabled = false;
    int groupIndex = 0;
    std::optional<std::vector<std::string>> channelItems;  // nothing: the list stays
    int channelIndex = 0;
    std::optional<double> frequencyMHz;  // nothing: the edit keeps its value
};

// What every editing control shows for one receiver. Indexes taken from a
// record are clamped into their lists.
struct DeviceView {
    int rxidIndex = 0;
    std::string name;
    SelectorView band;
    std::optional<std::pair<double, double>> frequencyRangeMHz;  // the band's FR1..FR2
    std::optional<double> frequencyMHz;                          // nothing: unchanged
    bool frequencyEnabled = false;
    int portIndex = 0;
    bool rxLock = false;
    bool txLock = false;
    int modeIndex = 0;
    int squelchIndex = 0;
    SelectorView groups;
    SelectorView channels;
    bool groupAndChannelEnabled = true;
};

class DeviceSettingModel {
public:
    // Fills the device table from Device1 unless the unit has answered the
    // hello (then the link has loaded it and it stays as it is).
    void Load();
    bool LinkLoaded() const { return m_linkLoaded; }

    // One row per device-table entry in table order. Rows of a table the link
    // loaded show a reported frequency where a status record has one.
    std::vector<DeviceListRow> ListRows() const;

    // A click on the list: the row's ID, or nothing when no row was hit.
    // The receiver selected is the one the table holds under that ID now.
    void Select(std::optional<int> id);
    // A listed row: the receiver listed there, under the RXID it has now.
    void Select(const ListedReceiver& row);
    int SelectedId() const { return m_selectedId; }
    // The serial of the receiver selected; nothing when it had no entry.
    std::optional<int> SelectedSerial() const { return m_selectedSerial; }

    // The selected receiver in every control; nothing when it has no entry.
    std::optional<DeviceView> ShowDevice();

    // Selector changes of the shown receiver's band. Nothing when nothing is
    // shown or no receiver is selected (a click beside the rows selects none).
    std::optional<double> ChannelFrequency(int groupIndex, int channelIndex) const;
    std::optional<ChannelView> GroupChanged(int groupIndex) const;
    std::optional<ModeView> ModeChanged(int modeIndex) const;

private:
    bool SelectedHasEntry() const;

    int m_selectedId = -1;
    std::optional<int> m_selectedSerial;
    bool m_linkLoaded = false;
    std::optional<int> m_shownBand;  // band whose catalogue the group and channel lists come from
};
