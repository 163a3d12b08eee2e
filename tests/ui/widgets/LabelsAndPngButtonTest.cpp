/*
 * Tests CSkinStatic flashing, its tooltip, background modes and alignment; CColorLabel blinking;
 * and PngButton sizing, state faces, the checked flag, double clicks and its tooltip. The timer
 * tests call OnTimer directly instead of waiting, so each call is one tick. Rendering tests grab a
 * widget and read its pixels. The PngButton fixture puts the button on a RecordingHost.
 */
#include "tests/support/RecordingHost.h"
#include "tests/support/WidgetInput.h"
#include "ui/CColorLabel.h"
#include "ui/CSkinStatic.h"
#include "ui/ControlResources.h"
#include "ui/PngButton.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace controltest;

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// Each flash tick swaps the colours: tick 1 gives red, tick 2 white, tick 3 red. A tick from timer
// 2 is ignored. Stopping clears the phase and the timer but keeps the last colour, red.
TEST(SkinStatic, FlashAlternatesAndStoppingKeepsTheLastColour) {
    CSkinStatic label;
    label.Flash(true, kRed, kWhite);
    EXPECT_EQ(label.m_flashing, 1);
    EXPECT_TRUE(label.IsTimerRunning(CSkinStatic::kFlashTimer));
    label.OnTimer(CSkinStatic::kFlashTimer);
    EXPECT_EQ(label.m_textColor, kRed);
    label.OnTimer(CSkinStatic::kFlashTimer);
    EXPECT_EQ(label.m_textColor, kWhite);
    label.OnTimer(CSkinStatic::kFlashTimer);
    label.OnTimer(2);  // another timer changes nothing
    EXPECT_EQ(label.m_textColor, kRed);
    label.Flash(false);
    EXPECT_EQ(label.m_flashing, 0);
    EXPECT_EQ(label.m_flashPhase, 0);
    EXPECT_FALSE(label.IsTimerRunning(CSkinStatic::kFlashTimer));
    EXPECT_EQ(label.m_textColor, kRed);
}

TEST(SkinStatic, TooltipFollowsTheText) {
    CSkinStatic label;
    label.SetText("Squelch");
    // The first check comes right after SetText with no pointer movement, so SetText itself sets
    // the tooltip.
    EXPECT_EQ(label.toolTip(), "Squelch");
    label.SetText("Volume");
    Mouse(&label, QEvent::MouseMove, {2, 2});
    EXPECT_EQ(label.toolTip(), "Volume");
}

TEST(SkinStatic, FlatBackgroundOrTheParentShowingThrough) {
    QWidget parent;
    parent.resize(100, 40);
    parent.setAutoFillBackground(true);
    QPalette colours = parent.palette();
    colours.setColor(QPalette::Window, QColor(200, 100, 50));
    parent.setPalette(colours);
    CSkinStatic label(&parent);
    label.setGeometry(0, 0, 100, 40);
    label.SetBkColor(qRgb(0x10, 0x18, 0x22));

    label.SetBackgroundMode(0);
    // Point (90, 35) lies near the corner; the label has no text, so the point shows only a
    // background. Mode 0 gives the label's colour, mode 1 the parent's Window colour.
    EXPECT_EQ(parent.grab().toImage().pixel(90, 35), qRgb(0x10, 0x18, 0x22));
    label.SetBackgroundMode(1);
    EXPECT_EQ(parent.grab().toImage().pixel(90, 35), qRgb(200, 100, 50));
}

// The rows that hold text pixels of a label, for the alignment check.
QRect InkBounds(const QImage& image, QRgb background) {
    // Unites a 1 by 1 rect for every pixel that differs from the background, so the result covers
    // all text in both directions and stays empty when nothing was drawn.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

TEST(SkinStatic, AlignmentNearCentreFar) {
    const QRgb background = qRgb(0, 0, 0);
    QRect ink[3];
    // A fresh 200 by 60 label for each mode. Near puts the text top-left, under 20; centre puts
    // its middle within 6 px of (100, 30); far puts it past x 180 and y 45.
    for (int align = 0; align < 3; ++align) {
        CSkinStatic label;
        label.resize(200, 60);
        label.SetBackgroundMode(0);
        label.SetBkColor(background);
        label.m_align = align;
        label.SetText("88");
        ink[align] = InkBounds(label.grab().toImage(), background);
        ASSERT_FALSE(ink[align].isEmpty()) << align;
    }
    EXPECT_LT(ink[0].left(), 20);
    EXPECT_LT(ink[0].top(), 20);
    EXPECT_NEAR(ink[1].center().x(), 100, 6);
    EXPECT_NEAR(ink[1].center().y(), 30, 6);
    EXPECT_GT(ink[2].right(), 180);
    EXPECT_GT(ink[2].bottom(), 45);
}

TEST(ColorLabel, BlinksTextOrBackground) {
    CColorLabel label;
    label.SetBkColor(QColor(193, 210, 240));
    label.SetBlinkText("ON");
    label.SetBlinkMode(1);
    // Mode 1 blinks the text: tick 1 hides it and tick 2 shows "ON". Mode 2 starts at the
    // palette's Button colour, and its first tick gives the colour set above.
    label.OnTimer(1);
    EXPECT_TRUE(label.text().isEmpty());
    label.OnTimer(1);
    EXPECT_EQ(label.text(), "ON");
    label.SetBlinkMode(2);
    EXPECT_EQ(label.CurrentBackground(), label.palette().color(QPalette::Button));
    label.OnTimer(1);
    EXPECT_EQ(label.CurrentBackground(), QColor(193, 210, 240));
}

struct PngButtonFixture : testing::Test {
    // host is declared before button, so it is built first and can be passed as the parent;
    // destruction runs in reverse, so button goes first.
    PngButtonFixture() : button(&host, 1060) {
        button.setGeometry(10, 10, 120, 40);
        button.setText("Connect");
        host.show();
    }
    RecordingHost host;
    PngButton button;
};

TEST_F(PngButtonFixture, SizeModes) {
    // The size mode takes effect in SetImages, so it is set before each call. Mode 0 keeps 120 by
    // 40, mode 1 gives 100 by 32, and mode 2 with two images gives 50 by 16; each keeps the
    // position (10, 10).
    button.m_sizeMode = 0;
    button.SetImages(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED, IDP_BUTTON_HOVER);
    EXPECT_EQ(button.geometry(), QRect(10, 10, 120, 40));
    button.m_sizeMode = 1;
    button.SetImages(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED, IDP_BUTTON_HOVER);
    EXPECT_EQ(button.geometry(), QRect(10, 10, 100, 32));
    button.m_sizeMode = 2;
    button.SetImages2(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED);
    EXPECT_EQ(button.geometry(), QRect(10, 10, 50, 16));
}

TEST_F(PngButtonFixture, StateFacesInDrawModeZero) {
    button.m_drawMode = 0;
    button.SetImages(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED, IDP_BUTTON_HOVER);
    // Normal, then Hover on enter, Pressed on press, and Normal again once released and left.
    EXPECT_EQ(button.CurrentFace().slot, PngFaceSlot::Normal);
    Enter(&button, {5, 5});
    EXPECT_EQ(button.CurrentFace().slot, PngFaceSlot::Hover);
    Mouse(&button, QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(button.CurrentFace().slot, PngFaceSlot::Pressed);
    Mouse(&button, QEvent::MouseButtonRelease, {5, 5});
    Leave(&button);
    EXPECT_EQ(button.CurrentFace().slot, PngFaceSlot::Normal);
}

TEST_F(PngButtonFixture, CheckedFlagChoosesFaceAndCaptionColour) {
    button.SetImages2(IDP_LAMP_OFF, IDP_LAMP_ON);
    // Unchecked, the caption is opaque white; checked, the face is the Pressed slot even under the
    // pointer.
    EXPECT_EQ(button.CaptionColor(), 0xFFFFFFFFu);
    button.m_checked = 1;
    Enter(&button, {5, 5});
    EXPECT_EQ(button.CurrentFace().slot, PngFaceSlot::Pressed);
    EXPECT_EQ(button.CaptionColor(), 0xFF00E6FFu);
}

TEST_F(PngButtonFixture, DoubleClickIsTwoClicks) {
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    // Click gives one clicked signal; the double-click press and its release give the second.
    Click(&button, {5, 5});
    Mouse(&button, QEvent::MouseButtonDblClick, {5, 5});
    Mouse(&button, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_EQ(clicks, 2);
}

TEST_F(PngButtonFixture, TooltipShowsTheCaption) {
    Mouse(&button, QEvent::MouseMove, {5, 5});
    EXPECT_EQ(button.toolTip(), "Connect");
}

}  // namespace
