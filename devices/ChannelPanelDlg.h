#pragma once
// One channel strip of the device panel: shows one receiver (by its device
// ID, the RXID) or nothing. The panel owns the 64 strips.

#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;

constexpr int CHANNEL_STRIP_COUNT = 64;

class CChannelPanelDlg : public QWidget {
public:
    CChannelPanelDlg(int index, QWidget* parent);

    // Shows the strip for a receiver.
    void ShowSlot(int deviceId, const std::string& name, const std::string& bandId);
    // Hides the strip; it then shows no device.
    void HideSlot();

    // Strip operations. The strip does not draw its labels and meters yet:
    // each operation keeps what the strip would show, read from the tables
    // when it runs, and records the request ("RefreshAll 5").
    void RefreshAll(int rxid);        // every text; uses the strip's own device ID
    void RefreshLevels(int rxid);     // texts, then the meters of that RXID's record
    void RefreshIndicator(int rxid);  // online indicator of that RXID's record
    void UpdateNameLabel(int rxid);   // name of the strip's own device ID
    void UpdateIdLabel(int rxid);     // the strip's own device ID
    void ResetMeters(int rxid);       // meters off, indicator from the own device ID
    // Indicator off (repainted when it was on).
    void SetIndicatorOff();
    int OnlineIndicatorState() const { return m_onlineState; }

    struct Shown {
        std::string id, name, frequency;
        int rf1Level = 0, rf2Level = 0, afLevel = 0, battery = 0;
        bool metersOn = false;
    };
    Shown m_shown;
    std::vector<std::string> m_requests;

    const int m_index;                     // position 0-63, fixed
    std::atomic<int> m_deviceId{-1};       // RXID shown, -1 for none
    std::atomic<std::uint8_t> m_visible{0};  // 1 while shown

private:
    void SetIndicator(int state);
    void PaintIndicator();

    QLabel* m_summary;
    QLabel* m_indicator;
    int m_onlineState = 0;  // 0 off, 1 on
};

// The strips in strip order; null until the device panel has created them.
extern std::array<CChannelPanelDlg*, CHANNEL_STRIP_COUNT> g_channelStrips;

// Calls action on every shown strip whose device ID is the RXID; returns how many.
template <typename Action>
int ForEachShownStripOf(int rxid, Action action) {
    int shown = 0;
    for (CChannelPanelDlg* strip : g_channelStrips) {
        if (strip != nullptr && strip->m_visible && strip->m_deviceId == rxid) {
            action(*strip);
            ++shown;
        }
    }
    return shown;
}
