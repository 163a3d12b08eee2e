#pragma once
// The device panel's vertical scrolling: the content's height and the
// position arithmetic of the scroll codes. Positions run from 1 (top) to
// maximum - page + 1; the content offset is position - 1 pixels.

#include "platform/PlatformConstants.h"

constexpr int STRIP_WIDTH = 1000;
constexpr int STRIP_HEIGHT = 60;
constexpr int STRIP_PITCH = STRIP_HEIGHT + 2;
constexpr int STRIP_LEFT = 10;
constexpr int FIRST_STRIP_TOP = 80;
constexpr int PANEL_BUTTON_TOP = 30;

struct ScrollInfo {
    int minimum = 1;
    int maximum = 1;
    int page = 1;
    int position = 1;
    int trackPosition = 1;
};

// The position after a scroll code; -1 for no change (SB_THUMBPOSITION,
// SB_ENDSCROLL and unknown codes).
int GetNewScrollPos(const ScrollInfo& info, int code);

// Content position of strip k.
constexpr int StripTop(int k) { return FIRST_STRIP_TOP + k * STRIP_PITCH; }

// Height of the content with shownStrips strips in a client area of
// clientHeight pixels: at least one client height, and always tall enough
// that the last strip can be scrolled fully into view.
int PanelContentHeight(int shownStrips, int clientHeight);

// The scroll information for a client height (position back at the top).
ScrollInfo PanelScrollInfo(int shownStrips, int clientHeight);
