#include "devices/PanelEffectsPoster.h"

#include "devices/PanelMessages.h"
#include "devices/StripRefreshQueue.h"
#include "platform/OwedMessageBox.h"

namespace {
WPARAM AsWParam(int value) { return static_cast<WPARAM>(static_cast<LPARAM>(value)); }
}  // namespace

void PanelEffectsPoster::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    platform::PostWindowMessage(m_panel.load(), message, wParam, lParam);
}

void PanelEffectsPoster::Request(int rxid, std::uint32_t refreshes) {
    if (m_refreshes.Request(rxid, refreshes)) Post(WM_PANEL_DRAIN_REFRESHES);
}

void PanelEffectsPoster::RefreshStrip(int rxid) { Request(rxid, StripRefreshQueue::REFRESH_ALL); }
void PanelEffectsPoster::RefreshLevels(int rxid) { Request(rxid, StripRefreshQueue::REFRESH_LEVELS); }
void PanelEffectsPoster::RefreshIndicator(int rxid) { Request(rxid, StripRefreshQueue::REFRESH_INDICATOR); }
void PanelEffectsPoster::UpdateNameLabel(int rxid) { Request(rxid, StripRefreshQueue::UPDATE_NAME); }
void PanelEffectsPoster::ResetMeters(int rxid) { Post(WM_PANEL_RESET_METERS, AsWParam(rxid)); }

void PanelEffectsPoster::UpdateIdLabel(int oldRxid, int newRxid) {
    Post(WM_PANEL_UPDATE_ID_LABEL, AsWParam(oldRxid), newRxid);
}

void PanelEffectsPoster::SetStatusConnected(bool connected) { Post(WM_PANEL_STATUS_CONNECTED, connected ? 1 : 0); }

void PanelEffectsPoster::StartStatusPollTimer() { Post(WM_PANEL_START_POLL_TIMER); }

void PanelEffectsPoster::ShowNotice(const std::string& text) {
    // Posted with its own copy of the text: the receive thread reads on while
    // the box is up. On the UI thread the message is a direct call, and a
    // panel gone by then gets nothing. The box is owed from here: a quit
    // waits for it.
    platform::PostMessageBoxTask([panel = m_panel.load(), text] {
        platform::SendWindowMessage(panel, WM_PANEL_SHOW_NOTICE, 0, reinterpret_cast<LPARAM>(&text));
    });
}
