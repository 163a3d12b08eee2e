/*
 * Drives a CValueButton inside a RecordingHost with direct mouse, wheel, key, focus and hide
 * events, then checks the WM_VALUEBUTTON_CHANGED messages the host records and the dialog that a
 * press in the middle area opens. Every fixture builds the button with id 1201, range 2400 to
 * 9600, display kind 45 and value 5800. The tests expect that value to read "580.0 MHz", so one
 * step of 1 shows as 0.1 MHz. Changes arrive as posted messages, so each check pumps the event
 * loop first, and a ModalDriver made before the opening event answers any dialog.
 */
#include "tests/support/RecordingHost.h"
#include "tests/support/WidgetInput.h"

#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDriver.h"
#include "ui/CValueButton.h"
#include "ui/CValueDlg.h"
#include "ui/ControlResources.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

using namespace controltest;

namespace {

// Expected back as the wParam of every change message the button posts.
constexpr int kButtonId = 1201;

// Runs `act` on the modal dialog as soon as one is open; the dialog ends
// with the driver's scope at the latest.
[[nodiscard]] std::unique_ptr<testsupport::ModalDriver> WhenModalOpens(std::function<void(QDialog*)> act) {
    return std::make_unique<testsupport::ModalDriver>([act = std::move(act)](QDialog& dialog) { act(&dialog); });
}

// Matches the "sorelControlId" property rather than the label, and returns null when no button
// carries the id.
QPushButton* ButtonById(QDialog* dialog, int id) {
    for (auto* button : dialog->findChildren<QPushButton*>())
        if (button->property("sorelControlId").toInt() == id) return button;
    return nullptr;
}

class ValueButtonWidgetTest : public testing::Test {
protected:
    // The 110-pixel width puts x = 100 in the area that steps up and x = 55 in the middle area
    // that opens the dialog.
    ValueButtonWidgetTest() : button(new CValueButton(&host, kButtonId)) {
        button->setGeometry(10, 10, 110, 30);
        button->SetRange(2400, 9600);
        button->m_displayKind = 45;
        button->SetValue(5800);
        host.show();
    }

    // Returns a copy, so it is called again after each pump to see newer messages.
    std::vector<Message> Changes() const { return host.Received(WM_VALUEBUTTON_CHANGED); }

    RecordingHost host;
    CValueButton* button;
};

TEST_F(ValueButtonWidgetTest, PressOnTheRightAreaStepsAndPostsToTheParent) {
    EXPECT_EQ(button->text(), "580.0 MHz");
    // One step up: 5800 becomes 5801, shown as 580.1 MHz.
    SendMouse(button, QEvent::MouseButtonPress, QPoint(100, 15));
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(100, 15));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !Changes().empty(); }));
    EXPECT_EQ(Changes()[0].wParam, static_cast<WPARAM>(kButtonId));
    EXPECT_EQ(Changes()[0].lParam, 5801);
    EXPECT_EQ(button->text(), "580.1 MHz");
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(ValueButtonWidgetTest, WheelAndArrowKeysStep) {
    // 120 is one full wheel notch and steps up once; the 60 below is half a notch and, by the
    // expected list, steps nothing.
    QWheelEvent notch(QPointF(50, 15), button->mapToGlobal(QPointF(50, 15)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(button, &notch);
    QWheelEvent half(QPointF(50, 15), button->mapToGlobal(QPointF(50, 15)), QPoint(), QPoint(0, 60), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(button, &half);
    Key(button, Qt::Key_Down);
    Key(button, Qt::Key_Down);
    testsupport::PumpPending();
    std::vector<LPARAM> values;
    for (const Message& m : Changes()) values.push_back(m.lParam);
    // Notch gives 5801, the half notch nothing, then the two Down keys give 5800 and 5799.
    EXPECT_EQ(values, (std::vector<LPARAM>{5801, 5800, 5799}));
}

TEST_F(ValueButtonWidgetTest, HoldingAtTheEndPostsTheEndValueAgain) {
    // One below the top of the range, so the press itself reaches 9600.
    button->SetValue(9599);
    SendMouse(button, QEvent::MouseButtonPress, QPoint(100, 15));
    // The press steps to the end; the repeat then announces the end each tick.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Changes().size() >= 3; }));
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(100, 15));
    for (const Message& m : Changes()) EXPECT_EQ(m.lParam, 9600);
    const std::size_t afterRelease = Changes().size();
    testsupport::PumpPending();
    // Release stops the repeat: nothing more arrives after it.
    EXPECT_EQ(Changes().size(), afterRelease);
    EXPECT_FALSE(button->IsTimerRunning(2));
}

TEST_F(ValueButtonWidgetTest, MiddlePressOpensTheDialogAfterTheRelease) {
    bool pressedWhileOpen = true;
    QString shown;
    const auto driver = WhenModalOpens([&](QDialog* dialog) {
        // Both the button's own pressed flag and Qt's down state must already be clear when the
        // dialog shows.
        pressedWhileOpen = button->IsPressed() || button->isDown();
        auto* edit = dialog->findChild<QLineEdit*>();
        shown = edit->text();
        edit->setText("580.3");
        ButtonById(dialog, IDOK)->click();
    });
    SendMouse(button, QEvent::MouseButtonPress, QPoint(55, 15));
    EXPECT_TRUE(Changes().empty());
    SendMouse(button, QEvent::MouseButtonRelease, QPoint(55, 15));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !Changes().empty(); }));
    // The dialog shows 5800 as "580", without a decimal.
    EXPECT_EQ(shown, "580");
    EXPECT_FALSE(pressedWhileOpen);
    EXPECT_EQ(Changes()[0].lParam, 5803);   // 580.3 stays 580.3
    EXPECT_EQ(button->text(), "580.3 MHz");
    // The area goes back to 0 once the dialog has closed.
    EXPECT_EQ(button->Area(), 0);
}

TEST_F(ValueButtonWidgetTest, DialogRefusesTextThatIsNotANumber) {
    testsupport::MessageBoxRecorder boxes;
    bool stayedOpen = false;
    const auto driver = WhenModalOpens([&](QDialog* dialog) {
        dialog->findChild<QLineEdit*>()->setText("abc");
        ButtonById(dialog, IDOK)->click();
        // Read right after OK: a refused entry leaves the dialog open, and reject() then closes it
        // so the modal loop ends.
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    Click(button, QPoint(55, 15));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return boxes.Count() > 0; }));
    testsupport::PumpPending();
    EXPECT_EQ(boxes.Texts()[0], "Please enter a number.");
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(Changes().empty());
    EXPECT_EQ(button->GetValue(), 5800);
}

TEST_F(ValueButtonWidgetTest, MiddlePressOfAKindWithoutDialogDoesNothing) {
    // Kind 42 with range 0 to 200; a middle click with this kind must open no dialog.
    button->m_displayKind = 42;
    button->SetRange(0, 200);
    button->SetValue(0);
    // Optional lets the driver see no dialog at all; Opened() tells whether one came.
    testsupport::ModalDriver watch([](QDialog&) {}, testsupport::ModalDriver::Opening::Optional);
    Click(button, QPoint(55, 15));
    testsupport::PumpPending();
    EXPECT_FALSE(watch.Opened());
    EXPECT_TRUE(Changes().empty());
}

TEST(ValueDialogRendering, SavesAnImageOfTheDialog) {
    CValueDlg dialog;
    dialog.m_value = 580.1f;
    dialog.show();
    testsupport::PumpPending();
    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(image.size(), QSize(220, 90));
    EXPECT_TRUE(image.save(ArtifactPath("value_dialog")));
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), "580.1");
}

}  // namespace

namespace {

TEST_F(ValueButtonWidgetTest, RepeatStopsWhenTheButtonLosesFocusOrIsHidden) {
    const std::vector<std::function<void()>> interruptions = {
        [&] { QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason); QCoreApplication::sendEvent(button, &out); },
        [&] { button->hide(); },
    };
    for (const auto& interrupt : interruptions) {
        // Each pass shows the button and resets the value, since the pass before may have hidden
        // it or moved the value.
        button->show();
        button->SetValue(5800);
        SendMouse(button, QEvent::MouseButtonPress, QPoint(100, 15));
        // Timer 2 is the one that starts while the press is held.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return button->IsTimerRunning(2); }));
        interrupt();
        // No release comes; the pointer is back over the right area.
        EXPECT_FALSE(button->IsTimerRunning(2));
        const std::size_t before = Changes().size();
        // A move over the stepping area must not restart a repeat that was stopped.
        Mouse(button, QEvent::MouseMove, QPoint(100, 15));
        testsupport::PumpPending();
        EXPECT_FALSE(button->IsTimerRunning(2));
        EXPECT_EQ(Changes().size(), before);
    }
}

TEST_F(ValueButtonWidgetTest, TakesTheSizeOfItsNormalFace) {
    button->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT);
    const QImage face(ControlImagePath(IDB_BUTTON_FACE));
    ASSERT_FALSE(face.isNull());
    // SetBitmaps resizes the button to the normal face and keeps its position.
    EXPECT_EQ(button->size(), face.size());
    EXPECT_EQ(button->pos(), QPoint(10, 10));
    // The areas follow the face's width: the right fifth and a bit steps up.
    EXPECT_EQ(button->Model().RightArea().right, face.width());
}

}  // namespace
