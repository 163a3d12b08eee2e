#pragma once
// The reply decoder's window effects as messages to the device panel: the
// strip refreshes are marked in the panel's StripRefreshQueue and one posted
// message drains them (coalesced per receiver in the order asked, the latest
// state wins); the other requests, the notice box among them, are posted one
// by one, so the receive thread never waits for the operator. Messages to a
// panel that no longer exists are dropped.

#include "link/IPanelEffects.h"
#include "platform/MessageWindow.h"

#include <atomic>
#include <cstdint>

class StripRefreshQueue;

class PanelEffectsPoster : public IPanelEffects {
public:
    // Refreshes are marked in the panel's queue, which outlives the poster.
    explicit PanelEffectsPoster(StripRefreshQueue& refreshes, platform::WindowHandle panel = platform::kNoWindow)
        : m_refreshes(refreshes), m_panel(panel) {}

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

    StripRefreshQueue& m_refreshes;
    std::atomic<platform::WindowHandle> m_panel;
};
