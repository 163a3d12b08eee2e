// Geometry of the skin-drawn frame on the model: caption buttons, title
// split, caption text placement, borders of wide, narrow and maximised
// windows, and what the mouse hits.
#include "ui/CaptionLayout.h"

#include <gtest/gtest.h>

namespace {

using skin::FrameHit;

// The caption's right edge is x + width = 796, yet the close button ends at 797, and every button
// sits at y 0 rather than at the caption's y of 4. Buttons come back close first and run
// leftwards: 43 px for close, then 25 px each, so each left edge is the previous one minus 25
// (754, 729, 704).
TEST(CaptionLayoutTest, ButtonsRightToLeftAtTheSkinSizes) {
    const QRect caption(4, 4, 792, 21);  // right edge 796
    const std::vector<QRect> buttons = skin::LayoutCaptionButtons(caption, 3);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0], QRect(754, 0, 43, 18));  // close: right edge 797
    EXPECT_EQ(buttons[1], QRect(729, 0, 25, 18));  // maximise
    EXPECT_EQ(buttons[2], QRect(704, 0, 25, 18));  // minimise
    // Asking for more than three buttons still yields three, while a smaller count is honoured.
    EXPECT_EQ(skin::LayoutCaptionButtons(caption, 5).size(), 3u);
    EXPECT_EQ(skin::LayoutCaptionButtons(caption, 1).size(), 1u);
}

// Maximise turns into Restore only when the window is maximised, and minimise into Restore only
// when it is minimised. Close maps to Close in both states tried.
TEST(CaptionLayoutTest, CaptionButtonCommands) {
    using skin::CaptionButton;
    using skin::CaptionCommand;
    struct Case {
        CaptionButton button;
        bool maximized, minimized;
        CaptionCommand command;
    } cases[] = {
        {CaptionButton::Close, false, false, CaptionCommand::Close},
        {CaptionButton::Close, true, false, CaptionCommand::Close},
        {CaptionButton::Maximize, false, false, CaptionCommand::Maximize},
        {CaptionButton::Maximize, true, false, CaptionCommand::Restore},
        {CaptionButton::Minimize, false, false, CaptionCommand::Minimize},
        {CaptionButton::Minimize, false, true, CaptionCommand::Restore},
    };
    for (const Case& c : cases) EXPECT_EQ(skin::CommandOf(c.button, c.maximized, c.minimized), c.command);
}

// SplitTitle cuts the window text into the frame's own title and the document part, and the
// separator stays with the title. A leading title keeps its trailing separator, and with the
// prefix flag the document comes first and the title keeps the separator in front of it. When the
// title is not where the flags expect, or the text is shorter or unrelated, the whole frame title
// is shown with no document. An empty frame title hands all the text to the document, and with
// addToTitle off the text is the title as it stands.
TEST(CaptionLayoutTest, TitleSplit) {
    struct Case {
        const char* text;
        const char* frameTitle;
        bool addToTitle, prefix;
        const char* title;
        const char* document;
    } cases[] = {
        {"Sorel 4.0", "Sorel 4.0", true, false, "Sorel 4.0", ""},
        {"Sorel 4.0 - Untitled", "Sorel 4.0", true, false, "Sorel 4.0 - ", "Untitled"},
        {"Untitled - Sorel 4.0", "Sorel 4.0", true, true, " - Sorel 4.0", "Untitled"},
        {"Untitled - Sorel 4.0", "Sorel 4.0", true, false, "Sorel 4.0", ""},  // not leading: whole title
        {"Other", "Sorel 4.0", true, false, "Sorel 4.0", ""},                            // shorter than the title
        {"Another window", "Sorel 4.0", true, false, "Sorel 4.0", ""},                   // not found
        {"Anything", "", true, false, "", "Anything"},
        {"Anything", "Sorel 4.0", false, false, "Anything", ""},
    };
    for (const Case& c : cases) {
        const skin::TitleParts parts = skin::SplitTitle(c.text, c.frameTitle, c.addToTitle, c.prefix);
        EXPECT_EQ(parts.title, QString(c.title)) << c.text;
        EXPECT_EQ(parts.document, QString(c.document)) << c.text;
        // The prefix flag of the result is set only when both addToTitle and prefix were asked
        // for.
        EXPECT_EQ(parts.prefix, c.addToTitle && c.prefix) << c.text;
    }
}

// The area runs from x 10 to 210. The first rectangle spans the combined width of both parts and
// the second overlaps its tail: with widths 60 and 40, the first is 100 wide at 10 and the second
// starts at 10 + 60 = 70. Centring shifts both by half the spare room, (200 - 100) / 2 = 50, and a
// single 50-px part by 75. Right to left puts the second part at the area's left and the first
// after it, at 10 + 40 = 50.
TEST(CaptionLayoutTest, CaptionTextPlacement) {
    const QRect area(10, 0, 200, 20);
    struct Case {
        const char* name;
        int w1, w2;
        bool hasSecond, centre, rtl;
        QRect first, second;
    } cases[] = {
        {"one part", 50, 0, false, false, false, QRect(10, 0, 50, 20), QRect()},
        {"one part centred", 50, 0, false, true, false, QRect(85, 0, 50, 20), QRect()},
        {"one part too wide", 300, 0, false, false, false, QRect(10, 0, 200, 20), QRect()},
        {"two parts", 60, 40, true, false, false, QRect(10, 0, 100, 20), QRect(70, 0, 40, 20)},
        {"two parts centred", 60, 40, true, true, false, QRect(60, 0, 100, 20), QRect(120, 0, 40, 20)},
        {"second squeezed out", 200, 40, true, false, false, QRect(10, 0, 200, 20), QRect()},
        {"right to left", 60, 40, true, false, true, QRect(50, 0, 60, 20), QRect(10, 0, 40, 20)},
    };
    for (const Case& c : cases) {
        const skin::CaptionTextPlacement placement =
            skin::PlaceCaptionText(area, c.w1, c.w2, c.hasSecond, c.centre, c.rtl);
        EXPECT_EQ(placement.first, c.first) << c.name;
        EXPECT_EQ(placement.second, c.second) << c.name;
    }
    // An empty area yields an empty first rectangle even when both parts have width.
    EXPECT_TRUE(skin::PlaceCaptionText(QRect(), 10, 10, true, false, false).first.isEmpty());
}

// Windows 480 px or wider count as wide, and 479 takes the narrow lower-left and bottom images. A
// normal window has a 25-px caption band and 4-px side and bottom margins, and the close button
// sits 46 px in from the right edge.
TEST(CaptionLayoutTest, WideAndNarrowNormalWindows) {
    struct Case {
        int width;
        bool wide;
        const char* lowerLeft;
        const char* bottom;
    } cases[] = {
        {479, false, "IDB_QX_BORDER_NAVI1_L", "IDB_QX_BORDER_NAVI1_B"},
        {480, true, "IDB_QX_BORDER_NAVI2_L", "IDB_QX_BORDER_NAVI2_B"},
        {1024, true, "IDB_QX_BORDER_NAVI2_L", "IDB_QX_BORDER_NAVI2_B"},
    };
    for (const Case& c : cases) {
        const int h = 400;
        const skin::FrameLayout layout = skin::ComputeFrameLayout({c.width, h}, false);
        EXPECT_EQ(skin::IsMainWindowWide(c.width), c.wide);
        EXPECT_EQ(layout.captionBand, QRect(0, 0, c.width, 25));
        EXPECT_EQ(layout.clientMargins, QMargins(4, 25, 4, 4));
        EXPECT_EQ(layout.buttonBackdrop, QRect(c.width - 98, 0, 97, 20));
        EXPECT_EQ(layout.captionBottomLine, QRect(3, 22, c.width - 6, 3));
        ASSERT_EQ(layout.buttons.size(), 3u);
        EXPECT_EQ(layout.buttons[0], QRect(c.width - 46, 0, 43, 18));
        // The text area starts at x 4, y 3 and stops one pixel short of the minimise button, the
        // leftmost of the three.
        EXPECT_EQ(layout.textArea, QRect(4, 3, layout.buttons[2].x() - 1 - 4, 22));

        // The left column is stacked from three pieces: a 36-px top piece below the caption, the
        // plain border, and a 53-px lower piece resting on the 16-px bottom strip. With h = 400
        // the plain piece runs from 61 for 400 - 16 - 53 - 61 = 270 px. Index 3 mirrors the top
        // piece on the right.
        ASSERT_EQ(layout.borders.size(), 7u);
        EXPECT_EQ(layout.borders[0].image, "IDB_QX_BORDER_EXPLORER_L");
        EXPECT_EQ(layout.borders[0].rect, QRect(0, 25, 4, 36));
        EXPECT_EQ(layout.borders[1].image, "IDB_QX_BORDER_L");
        EXPECT_EQ(layout.borders[1].rect, QRect(0, 61, 4, h - 16 - 53 - 61));
        EXPECT_EQ(layout.borders[2].image, c.lowerLeft);
        EXPECT_EQ(layout.borders[2].rect, QRect(0, h - 16 - 53, 4, 53));
        EXPECT_EQ(layout.borders[3].rect, QRect(c.width - 4, 25, 4, 36));
        EXPECT_EQ(layout.borders[6].image, c.bottom);
        EXPECT_EQ(layout.borders[6].rect, QRect(0, h - 16, c.width, 16));
        // Only wide windows get the 296 x 15 ornament, centred on the bottom strip; at width 1024
        // it starts at x (1024 - 296) / 2 = 364 and y 385.
        if (c.wide) {
            EXPECT_EQ(layout.bottomOrnament, QRect((c.width - 296) / 2, h - 15, 296, 15));
        } else {
            EXPECT_TRUE(layout.bottomOrnament.isEmpty());
        }
    }
}

// A maximised window drops every border: the caption band shrinks to 21 px, the client begins
// right below it, and the bottom line overhangs the window by one pixel on each side.
TEST(CaptionLayoutTest, MaximisedWindowHasNoBorders) {
    const skin::FrameLayout layout = skin::ComputeFrameLayout({1280, 800}, true);
    EXPECT_EQ(layout.border, 0);
    EXPECT_TRUE(layout.borders.empty());
    EXPECT_TRUE(layout.bottomOrnament.isEmpty());
    EXPECT_EQ(layout.captionBand, QRect(0, 0, 1280, 21));
    EXPECT_EQ(layout.clientMargins, QMargins(0, 21, 0, 0));
    EXPECT_EQ(layout.captionBottomLine, QRect(-1, 18, 1282, 3));  // spans the whole width
    ASSERT_EQ(layout.buttons.size(), 3u);
    EXPECT_EQ(layout.buttons[0], QRect(1280 - 46, 0, 43, 18));  // same place against the right edge
}

// The 640 x 480 normal frame has 4-px borders, so the right-edge hit at 638 lies in the strip from
// 636 to 639. Corners reach further along the edges than the border is thick: (634, 478) is 6 px
// from the right yet counts as bottom-right, and (1, 6) counts as top-left. A point outside the
// window falls back to Client. A maximised frame reports no edges, and its top row belongs to the
// caption.
TEST(CaptionLayoutTest, HitTesting) {
    const skin::FrameLayout normal = skin::ComputeFrameLayout({640, 480}, false);
    const skin::FrameLayout maximized = skin::ComputeFrameLayout({640, 480}, true);
    struct Case {
        const char* name;
        const skin::FrameLayout* layout;
        QPoint point;
        FrameHit::Kind kind;
        int button;
        Qt::Edges edges;
    } cases[] = {
        {"close button", &normal, {620, 5}, FrameHit::Kind::Button, 0, {}},
        {"minimise button", &normal, {560, 5}, FrameHit::Kind::Button, 2, {}},
        {"caption", &normal, {200, 12}, FrameHit::Kind::Caption, -1, {}},
        {"client", &normal, {200, 200}, FrameHit::Kind::Client, -1, {}},
        {"left edge", &normal, {1, 200}, FrameHit::Kind::Edge, -1, Qt::LeftEdge},
        {"right edge", &normal, {638, 200}, FrameHit::Kind::Edge, -1, Qt::RightEdge},
        {"bottom edge", &normal, {300, 478}, FrameHit::Kind::Edge, -1, Qt::BottomEdge},
        {"top edge", &normal, {300, 1}, FrameHit::Kind::Edge, -1, Qt::TopEdge},
        {"bottom-right corner", &normal, {634, 478}, FrameHit::Kind::Edge, -1, Qt::BottomEdge | Qt::RightEdge},
        {"top-left corner", &normal, {1, 6}, FrameHit::Kind::Edge, -1, Qt::TopEdge | Qt::LeftEdge},
        {"outside", &normal, {700, 10}, FrameHit::Kind::Client, -1, {}},
        {"maximised: no edges", &maximized, {1, 200}, FrameHit::Kind::Client, -1, {}},
        {"maximised: caption at the top", &maximized, {200, 1}, FrameHit::Kind::Caption, -1, {}},
    };
    for (const Case& c : cases) {
        const FrameHit hit = skin::HitTestFrame(*c.layout, c.point);
        EXPECT_EQ(hit.kind, c.kind) << c.name;
        EXPECT_EQ(hit.button, c.button) << c.name;
        EXPECT_EQ(hit.edges, c.edges) << c.name;
    }
}

// The insets must not be empty, must hold at most four entries and must never grow from one entry
// to the next, and the first entry cuts at least one pixel.
TEST(CaptionLayoutTest, RoundedCornersCutFewerPixelsTowardTheMiddle) {
    const std::vector<int> insets = skin::RoundedCornerInsets();
    ASSERT_FALSE(insets.empty());
    EXPECT_LE(insets.size(), 4u);
    for (size_t i = 1; i < insets.size(); ++i) EXPECT_LE(insets[i], insets[i - 1]);
    EXPECT_GE(insets.front(), 1);
}

}  // namespace
