// The panel's scroll codes and content height.

#include "devices/PanelScroll.h"

#include <gtest/gtest.h>

namespace {

struct ScrollCase {
    int code, position, expected;
};

TEST(PanelScroll, ScrollCodes) {
    ScrollInfo info;
    info.maximum = 3600;
    info.page = 600;
    info.trackPosition = 1234;
    // The last position the cases expect is maximum 3600 less page 600 plus one, because positions
    // count from 1, as SB_TOP shows.
    const int last = 3001;
    // Moves are kept within 1..last, so PAGEUP from 700 gives 100 and PAGEDOWN from 2900 stops at
    // 3001. THUMBTRACK takes trackPosition, and the other codes expect -1.
    const ScrollCase cases[] = {
        {SB_LINEDOWN, 1, 2},          {SB_LINEUP, 1, 1},         {SB_LINEUP, 50, 49},
        {SB_PAGEDOWN, 1, 601},        {SB_PAGEDOWN, 2900, last}, {SB_PAGEUP, 1, 1},
        {SB_PAGEUP, 700, 100},        {SB_LINEDOWN, last, last}, {SB_TOP, 900, 1},
        {SB_BOTTOM, 1, last},         {SB_THUMBTRACK, 1, 1234},  {SB_THUMBPOSITION, 7, -1},
        {SB_ENDSCROLL, 7, -1},        {99, 7, -1},
    };
    for (const ScrollCase& c : cases) {
        info.position = c.position;
        EXPECT_EQ(GetNewScrollPos(info, c.code), c.expected) << "code " << c.code << " at " << c.position;
    }
}

TEST(PanelScroll, EveryStripCanBeScrolledIntoView) {
    for (int clientHeight : {200, 600, 1080}) {
        const ScrollInfo info = PanelScrollInfo(64, clientHeight);
        ScrollInfo bottom = info;
        const int last = GetNewScrollPos(bottom, SB_BOTTOM);
        // Positions start at 1, so the view's top pixel is last - 1 and its bottom that plus the
        // client height.
        const int viewBottom = (last - 1) + clientHeight;
        EXPECT_GE(viewBottom, StripTop(63) + STRIP_HEIGHT) << "client " << clientHeight;
    }
    // Six client heights would end inside strip 56.
    EXPECT_LT(6 * 600, StripTop(56) + STRIP_HEIGHT);
}

TEST(PanelScroll, FewStripsNeedNoScrolling) {
    // The content is never shorter than the client area.
    EXPECT_EQ(PanelContentHeight(0, 600), 600);
    EXPECT_EQ(PanelContentHeight(3, 600), 600);
    // Strips start 80 pixels down and follow each other every 62 pixels.
    EXPECT_EQ(StripTop(0), 80);
    EXPECT_EQ(StripTop(1), 142);
    EXPECT_EQ(StripTop(2), 204);
}

}  // namespace
