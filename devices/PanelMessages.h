#pragma once
// Numbered messages that reach the device panel from other threads: the
// window effects of the reply decoder. wParam carries the RXID unless said
// otherwise.

#include "platform/PlatformConstants.h"

constexpr UINT WM_PANEL_DRAIN_REFRESHES = WM_USER + 0x300;   // the strip refreshes marked in StripRefreshQueue
constexpr UINT WM_PANEL_RESET_METERS = WM_USER + 0x304;       // every shown strip of the RXID
constexpr UINT WM_PANEL_UPDATE_ID_LABEL = WM_USER + 0x305;    // wParam old RXID, lParam new RXID
constexpr UINT WM_PANEL_STATUS_CONNECTED = WM_USER + 0x306;   // wParam 1 connected, 0 not
constexpr UINT WM_PANEL_START_POLL_TIMER = WM_USER + 0x307;   // the status poll's retry timer
constexpr UINT WM_PANEL_SHOW_NOTICE = WM_USER + 0x308;        // delivered on the UI thread; lParam: const std::string* text
