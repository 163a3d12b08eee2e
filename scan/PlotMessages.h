#pragma once
// What the plot tells its parent window. Hover and click are sent: wParam the
// sample index, lParam a const char* to the sample text ("%0.3f%s:%0.3fMHz"),
// valid only while the parent handles the message. Set Frequency is posted:
// wParam 0, lParam the frequency in kHz.

#include "platform/PlatformConstants.h"

constexpr UINT WM_PLOT_SETFREQUENCY = WM_USER + 101;  // 0x465
constexpr UINT WM_PLOT_CLICK = WM_USER + 103;         // 0x467
constexpr UINT WM_PLOT_HOVER = WM_USER + 104;         // 0x468
