/*
 * Tests the image-faced push button and the helpers around it. The first test checks that every
 * control image id resolves to a loadable file. The second checks how style bits, or a Qt button
 * class, map to a button kind. The rest check how a CSkinButton, sized from its face bitmap,
 * changes face with hover, press and lit state. A fixture places one button with id 1200 on a
 * RecordingHost, whose recorded messages show what the button posts for each press and each
 * auto-repeat tick. The repeat tests set the timer fields by hand and call OnMouseHover and
 * OnTimer directly, so they do not depend on the event loop's timing.
 */
#include "tests/support/RecordingHost.h"
#include "tests/support/WidgetInput.h"
#include "ui/ButtonFace.h"
#include "ui/CSkinButton.h"
#include "ui/ControlResources.h"

#include <QCheckBox>
#include <QImage>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace controltest;

namespace {

TEST(ControlImages, EveryControlImageIsLinkedIn) {
    const UINT ids[] = {IDB_METER_CELL_GREEN, IDB_METER_CELL_OFF, IDB_METER_CELL_YELLOW, IDB_METER_CELL_RED,
                        IDB_DROPDOWN_FACE,    IDB_DROPDOWN_FACE_HOT, IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT,
                        IDP_BUTTON_NORMAL,    IDP_BUTTON_PRESSED, IDP_BUTTON_HOVER, IDP_LAMP_OFF,
                        IDP_LAMP_ON,          IDI_MSG_ERROR,      IDI_MSG_QUESTION, IDI_MSG_WARNING,
                        IDI_MSG_INFORMATION};
    for (UINT id : ids) {
        const QImage image(ControlImagePath(id));
        EXPECT_FALSE(image.isNull()) << id;
    }
    // An id outside the table gives an empty path, and bitmap id 0 gives a null image.
    EXPECT_TRUE(ControlImagePath(12345).isEmpty());
    EXPECT_TRUE(LoadBitmapFace(0).isNull());
}

TEST(ClassifyButtonStyle, StyleBitsDecideTheKind) {
    const struct {
        UINT style;
        int kind;
        UINT after;
    } cases[] = {
        {0x00, kButtonKindPush, BS_OWNERDRAW},        // push button becomes owner-drawn
        {0x01, kButtonKindPush, BS_OWNERDRAW},        // default push button
        {0x03, kButtonKindCheckBox, 0x03},            // auto check box
        {0x07, kButtonKindCheckBox, 0x07},            // group box has both low bits too
        {0x09, kButtonKindRadio, 0x09},               // auto radio button
        {0x50010000, kButtonKindPush, 0x5001000B},    // window style bits are kept
    };
    for (const auto& c : cases) {
        // ClassifyButtonStyle takes the style by reference and may rewrite it. Push styles get the
        // owner-drawn bits, so 0x50010000 becomes 0x50010000 | BS_OWNERDRAW (0x0B) = 0x5001000B,
        // while check box and radio styles come back unchanged.
        UINT style = c.style;
        EXPECT_EQ(ClassifyButtonStyle(style), c.kind) << c.style;
        EXPECT_EQ(style, c.after) << c.style;
    }
    QCheckBox check;
    QRadioButton radio;
    QPushButton push;
    // The overload for Qt widgets decides by the widget's class rather than by style bits.
    EXPECT_EQ(ClassifyButtonStyle(&check), kButtonKindCheckBox);
    EXPECT_EQ(ClassifyButtonStyle(&radio), kButtonKindRadio);
    EXPECT_EQ(ClassifyButtonStyle(&push), kButtonKindPush);
}

struct SkinButtonFixture : testing::Test {
    // Each press message the button posts carries the id 1200. SetBitmaps comes after setGeometry
    // and resizes the button to its face, which TakesItsFaceSizeAtItsPlace checks.
    SkinButtonFixture() : button(&host, 1200) {
        button.setGeometry(10, 10, 200, 50);
        button.SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT);
        host.show();
    }
    RecordingHost host;
    CSkinButton button;
};

TEST_F(SkinButtonFixture, TakesItsFaceSizeAtItsPlace) {
    // The 200x50 size from the fixture gives way to 82x23, while the 10,10 origin stays.
    EXPECT_EQ(button.geometry(), QRect(10, 10, 82, 23));
}

TEST_F(SkinButtonFixture, FaceFollowsThePointerAndThePress) {
    EXPECT_EQ(button.CurrentFace().bitmap, IDB_BUTTON_FACE);
    Enter(&button, {5, 5});
    EXPECT_EQ(button.CurrentFace().bitmap, IDB_BUTTON_FACE_LIT);
    Mouse(&button, QEvent::MouseButtonPress, {5, 5});
    EXPECT_TRUE(button.IsPressed());
    Mouse(&button, QEvent::MouseMove, {300, 5});  // dragged off while held
    // While the button is held but the pointer is off it, the face goes back to the normal one.
    // Coming back shows the lit face again, and after release and leave the face is normal.
    EXPECT_EQ(button.CurrentFace().bitmap, IDB_BUTTON_FACE);
    Mouse(&button, QEvent::MouseMove, {5, 5});
    EXPECT_EQ(button.CurrentFace().bitmap, IDB_BUTTON_FACE_LIT);
    Mouse(&button, QEvent::MouseButtonRelease, {5, 5});
    Leave(&button);
    EXPECT_EQ(button.CurrentFace().bitmap, IDB_BUTTON_FACE);
}

TEST_F(SkinButtonFixture, ToggleFacesByLitState) {
    // Six bitmaps give separate faces for the unlit and lit states. Here the unlit ones are all
    // FACE and the lit ones all FACE_LIT, so the current bitmap tells which set is in use.
    button.SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE, IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT,
                      IDB_BUTTON_FACE_LIT);
    button.SetDisabledBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT);
    EXPECT_EQ(button.CurrentFace().bitmap, IDB_BUTTON_FACE);
    button.SetLit(true);
    // SetLit is called twice to check that a repeated true leaves the button lit rather than
    // toggling it.
    button.SetLit(true);
    EXPECT_TRUE(button.IsLit());
    EXPECT_EQ(button.CurrentFace().bitmap, IDB_BUTTON_FACE_LIT);
    // When disabled, a lit button keeps showing the lit bitmap and sets disabledLook.
    button.setEnabled(false);
    EXPECT_EQ(button.CurrentFace().bitmap, IDB_BUTTON_FACE_LIT);
    EXPECT_TRUE(button.CurrentFace().disabledLook);
}

TEST_F(SkinButtonFixture, EachPressPostsOnePressWithItsId) {
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    Click(&button, {5, 5});
    Click(&button, {5, 5});
    // Pump lets the posted messages reach the host before they are compared. Each click posts
    // WM_SKINBUTTON_PRESS with id 1200 and a count of 1, and also emits clicked.
    Pump();
    const std::vector<Message> expected = {{WM_SKINBUTTON_PRESS, 1200, 1}, {WM_SKINBUTTON_PRESS, 1200, 1}};
    EXPECT_EQ(host.messages, expected);
    EXPECT_EQ(clicks, 2);
}

TEST_F(SkinButtonFixture, HoldingWithoutRepeatPostsNothingMore) {
    Mouse(&button, QEvent::MouseButtonPress, {5, 5});
    // Without m_autoRepeat, the hover that would start repeating starts no timer, so only the
    // press message arrives.
    button.OnMouseHover();
    EXPECT_FALSE(button.IsTimerRunning(button.m_repeatTimerId));
    Mouse(&button, QEvent::MouseButtonRelease, {5, 5});
    Pump();
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST_F(SkinButtonFixture, RepeatCountsFromOneInEveryPress) {
    // The timer id and period are set by hand, so the test can call OnTimer(7) directly instead of
    // waiting on a real timer.
    button.m_autoRepeat = true;
    button.m_repeatTimerId = 7;
    button.m_repeatPeriod = 50;
    for (int press = 0; press < 2; ++press) {
        Mouse(&button, QEvent::MouseButtonPress, {5, 5});
        button.OnMouseHover();  // the pointer rested on the button
        EXPECT_TRUE(button.IsTimerRunning(7));
        button.OnTimer(7);
        button.OnTimer(7);
        button.OnTimer(3);  // another timer: nothing
        Mouse(&button, QEvent::MouseButtonRelease, {5, 5});
        EXPECT_FALSE(button.IsTimerRunning(7));
        button.OnTimer(7);  // a tick after release posts nothing
    }
    Pump();
    // For each press, the press itself posts 1 and the two ticks post 1 and 2. The stray timer 3
    // and the tick after release add nothing, and the second press starts counting from 1 again.
    const std::vector<Message> expected = {
        {WM_SKINBUTTON_PRESS, 1200, 1}, {WM_SKINBUTTON_PRESS, 1200, 1}, {WM_SKINBUTTON_PRESS, 1200, 2},
        {WM_SKINBUTTON_PRESS, 1200, 1}, {WM_SKINBUTTON_PRESS, 1200, 1}, {WM_SKINBUTTON_PRESS, 1200, 2}};
    EXPECT_EQ(host.messages, expected);
}

TEST_F(SkinButtonFixture, RepeatStopsWhenTheButtonLosesFocusOrTheMouse) {
    button.m_autoRepeat = true;
    // Both a focus loss and a lost mouse grab end the hold: the timer stops, the button is no
    // longer pressed and the count goes back to 0.
    const QEvent::Type losses[] = {QEvent::FocusOut, QEvent::UngrabMouse};
    for (QEvent::Type loss : losses) {
        Mouse(&button, QEvent::MouseButtonPress, {5, 5});
        button.OnMouseHover();
        ASSERT_TRUE(button.IsTimerRunning(button.m_repeatTimerId));
        if (loss == QEvent::FocusOut) {
            QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(&button, &event);
        } else {
            QEvent event(loss);
            QApplication::sendEvent(&button, &event);
        }
        EXPECT_FALSE(button.IsTimerRunning(button.m_repeatTimerId)) << loss;
        EXPECT_FALSE(button.IsPressed());
        EXPECT_EQ(button.m_repeatCount, 0);
        Mouse(&button, QEvent::MouseButtonRelease, {5, 5});
    }
}

TEST_F(SkinButtonFixture, ShowsTheHandCursor) {
    // m_handCursor holds a cursor, and the widget's cursor shape is the pointing hand.
    ASSERT_TRUE(button.m_handCursor.has_value());
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
