#pragma once
// One channel strip of the device panel: shows one receiver (by its device
// ID, the RXID) or nothing. Its state lives in a ChannelStripModel; the
// operations read the receiver's record, change the model and repaint when
// what is shown changed. The panel owns the 64 strips; everything here runs
// on the UI thread.

#include "devices/ChannelStripModel.h"
#include "devices/StripRules.h"
#include "ui/CTiledBackground.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

constexpr int CHANNEL_STRIP_COUNT = 64;

class CChannelPanelDlg : public QWidget {
public:
    CChannelPanelDlg(int index, QWidget* parent);

    // Shows the strip for the device ID stored in m_deviceId beforehand.
    void ShowSlot();
    void ShowSlot(int deviceId) {
        m_deviceId = deviceId;
        ShowSlot();
    }
    // Hides the strip; it then shows no device. Its state stays as it is.
    void HideSlot();

    // The refreshes. Labels come from the record of the strip's own device
    // ID; the levels of RefreshLevels and the indicator of RefreshIndicator
    // from the record of rxid.
    void RefreshAll(int rxid);
    void RefreshLevels(int rxid);
    void RefreshIndicator(int rxid);
    void UpdateNameLabel(int rxid);
    void UpdateIdLabel(int rxid);
    void ResetMeters(int rxid);
    void ClearStatus(int rxid);
    void SetIndicatorOff();
    void SetMeter1(int cells);
    void SetMeter2(int cells);
    void SetMeter3(int cells);
    void SetMeter4(int cells);

    // The nine captions in a language (1 English, 2 Chinese); any other
    // value changes nothing.
    void SetCaptions(int language);
    // A colour the operator picked: shown and stored for the device.
    void ApplyPickedColour(COLORREF colour);

    const ChannelStripModel& Model() const { return m_model; }
    const StripView& View() const { return m_model.View(); }
    int OnlineIndicatorState() const { return View().onlineOn ? 1 : 0; }
    // The battery label's text colour now (red or white while flashing).
    bool BatteryLabelRed() const { return View().batteryFlashing && m_flashRed; }
    const StripCaptionTexts& Captions() const { return m_captions; }

    const int m_index;                     // position 0-63, fixed
    std::atomic<int> m_deviceId{-1};       // RXID shown, -1 for none
    std::atomic<std::uint8_t> m_inUse{0};  // 1 while shown

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Apply(bool changed);
    void FollowFlashing();

    ChannelStripModel m_model;
    CTiledBackground m_background;
    bool m_backgroundLoaded = false;
    StripCaptionTexts m_captions;
    QTimer m_flashTimer;
    bool m_flashRed = true;
};

// The strips in strip order; null until the device panel has created them.
extern std::array<CChannelPanelDlg*, CHANNEL_STRIP_COUNT> g_channelStrips;

// Calls action on every shown strip whose device ID is the RXID; returns how many.
template <typename Action>
int ForEachShownStripOf(int rxid, Action action) {
    int shown = 0;
    for (CChannelPanelDlg* strip : g_channelStrips) {
        if (strip != nullptr && strip->m_inUse && strip->m_deviceId == rxid) {
            action(*strip);
            ++shown;
        }
    }
    return shown;
}

// The first strip, shown or hidden, whose device ID is the RXID; null when none.
CChannelPanelDlg* FirstStripOf(int rxid);
