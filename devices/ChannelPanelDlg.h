#pragma once
// One channel strip of the device panel: shows one receiver (by its device
// ID, the RXID) or nothing. The panel owns the 64 strips.

#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

class QLabel;

constexpr int CHANNEL_STRIP_COUNT = 64;

class CChannelPanelDlg : public QWidget {
public:
    CChannelPanelDlg(int index, QWidget* parent);

    // Shows the strip for a receiver.
    void ShowSlot(int deviceId, const std::string& name, const std::string& bandId);
    // Hides the strip; it then shows no device.
    void HideSlot();

    // The online indicator takes the online state of that RXID's status
    // record; repainted only when it changes.
    void RefreshIndicator(int rxid);
    // Meters and level labels idle; the indicator from the strip's own RXID.
    void ResetMeters(int unused);
    // Indicator off (repainted when it was on).
    void SetIndicatorOff();
    int OnlineIndicatorState() const { return m_onlineState; }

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
