/*
 * Turns each posted panel message into a call on the panel target or on the shown strips of the
 * RXID carried in wParam. It also gives the status button its caption for a link state and a
 * language. The status and poll-timer messages read g_linkUp when they are handled, so a connect
 * or a poll start that arrives after g_linkUp has gone false is ignored.
 */
#include "devices/PanelMessageHandler.h"

#include "app/Language.h"
#include "devices/CChannelPanelDlg.h"
#include "devices/PanelMessages.h"
#include "link/LinkFlags.h"
#include "link/ReplyDispatcher.h"
#include "platform/PostedMessageBox.h"

namespace {
// Converting through LPARAM brings a negative RXID posted as WPARAM back with its sign.
int AsInt(WPARAM value) { return static_cast<int>(static_cast<LPARAM>(value)); }
}  // namespace

std::optional<std::string> StatusCaption(int connected, int language) {
    // The closing state is checked first, because as a nonzero value it would otherwise get the
    // connected caption.
    if (connected == STATUS_CLOSING) {
        if (language == 1) return "Closing";
        if (language == 2) return "正在断开";
        return std::nullopt;
    }
    if (language == 1) return connected ? "Connect" : "Disconnect";
    if (language == 2) return connected ? "已连接" : "已断开";
    return std::nullopt;
}

LRESULT HandlePanelMessage(IPanelMessageTarget& panel, UINT message, WPARAM wParam, LPARAM lParam) {
    const int rxid = AsInt(wParam);
    switch (message) {
    case WM_PANEL_DRAIN_REFRESHES:
        panel.DrainStripRefreshes();
        break;
    case WM_PANEL_RESET_METERS:
        ForEachShownStripOf(rxid, [rxid](CChannelPanelDlg& strip) { strip.ResetMeters(rxid); });
        break;
    case WM_PANEL_UPDATE_ID_LABEL: {
        const int newRxid = static_cast<int>(lParam);
        ForEachShownStripOf(rxid, [newRxid](CChannelPanelDlg& strip) {
            strip.m_deviceId = newRxid;
            strip.UpdateIdLabel(newRxid);
        });
        break;
    }
    // A hello reply decoded just before a disconnect must not mark the
    // ended link connected or start its poll afterwards.
    case WM_PANEL_STATUS_CONNECTED:
        if (wParam == 0 || g_linkUp) panel.SetStatusConnected(wParam != 0 ? 1 : 0);
        break;
    case WM_PANEL_START_POLL_TIMER:
        if (g_linkUp) panel.StartPollRetryTimer();
        break;
    case WM_PANEL_SHOW_NOTICE:
        // A null text pointer shows nothing.
        if (const auto* text = reinterpret_cast<const std::string*>(lParam))
            platform::PostStandardMessageBox(*text);
        break;
    default:
        break;
    }
    return 0;
}
