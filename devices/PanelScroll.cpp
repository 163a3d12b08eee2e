/*
 * Works out the panel's scroll positions and content height from the number of shown strips and
 * the client height.
 */
#include "devices/PanelScroll.h"

#include <algorithm>

int GetNewScrollPos(const ScrollInfo& info, int code) {
    // This is the last top position. With maximum 500 and page 300, positions run from 1 to 201.
    // It never drops below the minimum when the content is shorter than a page.
    const int last = std::max(info.minimum, info.maximum - info.page + 1);
    switch (code) {
    case SB_LINEUP: return std::max(info.position - 1, info.minimum);
    case SB_LINEDOWN: return std::min(info.position + 1, last);
    case SB_PAGEUP: return std::max(info.position - info.page, info.minimum);
    case SB_PAGEDOWN: return std::min(info.position + info.page, last);
    case SB_THUMBTRACK: return std::clamp(info.trackPosition, info.minimum, last);
    case SB_TOP: return info.minimum;
    case SB_BOTTOM: return last;
    default: return -1;
    }
}

int PanelContentHeight(int shownStrips, int clientHeight) {
    // Below the last strip, the same margin as above the buttons.
    const int needed = StripTop(std::max(shownStrips, 0)) + PANEL_BUTTON_TOP;
    return std::max(clientHeight, needed);
}

ScrollInfo PanelScrollInfo(int shownStrips, int clientHeight) {
    ScrollInfo info;
    info.page = std::max(clientHeight, 1);
    info.maximum = PanelContentHeight(shownStrips, clientHeight);
    return info;
}
