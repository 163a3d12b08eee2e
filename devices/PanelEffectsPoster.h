#pragma once
// The reply decoder's window effects as messages to the device panel: the
// strip refreshes are marked in the panel's StripRefreshQueue and one posted
// message drains them (coalesced per receiver, the latest state wins); the
// other requests are posted one by one, except the notice box, which is sent
// so that the receive thread waits until the operator has closed it. Messages
// to a panel that no longer exists are dropped.

#include "link/IPanelEffects.h"
#include "platform/MessageWindow.h"

#include <atomic>
#include <cstdint>

class PanelEffectsPoster : public IPanelEffects {
public:
    explicit PanelEffectsPoster(platform::WindowHandle panel = platform::kNoWindow) : m_panel(panel) {}

    // The panel window that gets the messages (kNoWindow: none).
    void SetPanel(platform::WindowHandle panel) { m_panel = panel; }

    void RefreshStrip(int rxid) override;
    void RefreshLevels(int rxid) override;
    void RefreshIndicator(int rxid) override;
    void UpdateNameLabel(int rxid) override;
    void ResetMeters(int rxid) override;
    void UpdateIdLabel(int oldRxid, int newRxid) override;
    void SetStatusConnected(bool connected) override;
    void StartStatusPollTimer() override;
    void ShowNotice(const std::string& text) override;

private:
    void Request(int rxid, std::uint32_t refreshes);
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    std::atomic<platform::WindowHandle> m_panel;
};

class CDevicePanelDlg;
class IReplyDecoder;

// The reply decoder of the panel's link, its effects addressed to the panel.
// Call on the UI thread once the panel exists, before the receive thread starts.
IReplyDecoder& PanelReplyDecoder(CDevicePanelDlg& panel);
