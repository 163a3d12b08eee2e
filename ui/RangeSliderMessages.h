#pragma once
// The range slider's change notification, sent (not posted) to its parent:
// wParam 0 the left value moved, 1 the right value, 2 both; lParam 0.

#include "platform/PlatformConstants.h"

constexpr UINT RANGE_CHANGED = WM_USER + 0x150;   // 0x550
