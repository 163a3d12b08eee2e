/*
 * Drives a CSpinEdit, a numeric text field with a spin arrow beside it, through real mouse, key
 * and focus events on a RecordingHost. The fixture creates the spin over a label placeholder and
 * takes over the label's id. It sets a range of 0 to 16, a step of 0.025 and three decimals, and
 * asks for kChangeMessage on each change, so Notified() counts value changes. The tests cover
 * layout, stepping, typing and clamping, held-arrow repeat and how it ends, and rendering. The
 * repeat tests pump the real event loop until enough ticks have arrived.
 */
#include "tests/support/RecordingHost.h"
#include "tests/support/WidgetInput.h"

#include "tests/support/EventLoop.h"
#include "ui/CBuddySpin.h"
#include "ui/CNumEdit.h"
#include "ui/CSpinEdit.h"
#include "ui/ControlIds.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace controltest;

namespace {

constexpr int kSpinPlaceholderId = 1098;
constexpr UINT kChangeMessage = WM_USER + 5;

class SpinEditWidgetTest : public testing::Test {
protected:
    // The spin finds the placeholder by id 1098 and takes over its rectangle, so the rectangle
    // passed to Create does not decide where the spin ends up.
    SpinEditWidgetTest() {
        placeholder = new QLabel(&host);
        SetControlId(placeholder, kSpinPlaceholderId);
        placeholder->setGeometry(40, 50, 120, 30);
        spin = std::make_unique<CSpinEdit>(kSpinPlaceholderId);
        spin->Create(&host, QRect(0, 0, 100, 30), kSpinPlaceholderId);
        spin->SetPrecision(3);
        spin->SetRange(0, 16, false);
        spin->SetStep(0.025f);
        spin->SetTextColor(MakeColorRef(0, 0, 0));
        spin->SetNotify(host.Handle(), kChangeMessage, 0);
        spin->SetValue(0);
        host.show();
    }
    // The spin is released before the host and its children are destroyed.
    ~SpinEditWidgetTest() override { spin.reset(); }

    std::size_t Notified() const { return host.Received(kChangeMessage).size(); }
    QString Text() const { return spin->Edit()->text(); }

    RecordingHost host;
    QLabel* placeholder = nullptr;
    std::unique_ptr<CSpinEdit> spin;
};

TEST_F(SpinEditWidgetTest, TakesThePlaceholdersPlaceAndLaysOutItsParts) {
    EXPECT_EQ(spin->geometry(), QRect(40, 50, 120, 30));
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_EQ(ControlId(spin.get()), kSpinPlaceholderId);
    EXPECT_EQ(spin->Edit()->geometry(), QRect(0, 0, 105, 30));
    EXPECT_EQ(spin->Spin()->geometry(), QRect(106, 1, 15, 28));
    EXPECT_EQ(Text(), "0.000");
    EXPECT_EQ(Notified(), 0u);
}

TEST_F(SpinEditWidgetTest, ArrowClickAndPageKeysStepAndNotifyOnce) {
    Click(spin->Spin(), QPoint(7, 3));   // upper half: up
    EXPECT_EQ(Text(), "0.025");
    EXPECT_EQ(Notified(), 1u);
    // PageUp steps ten times the step: 0.025 + 0.25 = 0.275, with one notification.
    Key(spin->Edit(), Qt::Key_PageUp);
    EXPECT_EQ(Text(), "0.275");
    EXPECT_EQ(Notified(), 2u);
    // Ten PageDowns would go well below zero, so the value stops at the range bottom of 0.
    for (int i = 0; i < 10; ++i) Key(spin->Edit(), Qt::Key_PageDown);
    EXPECT_EQ(Text(), "0.000");
    Click(spin->Spin(), QPoint(7, 25));  // lower half: down, stays at the bottom
    EXPECT_EQ(Text(), "0.000");
}

TEST_F(SpinEditWidgetTest, TypingFiltersAndClampsAtTheTop) {
    spin->Edit()->clear();
    // A "2" below the top stays as typed. The following "0" makes 20, which is over 16, so the
    // text becomes the top value with three decimals.
    Type(spin->Edit(), "2");
    EXPECT_EQ(Text(), "2");
    Type(spin->Edit(), "0");
    EXPECT_EQ(Text(), "16.000");
    EXPECT_EQ(Notified(), 2u);
    spin->Edit()->clear();
    // Letters, the minus sign and the second point are dropped, so only 1, ., 5 and 5 get in.
    Type(spin->Edit(), "1x.-5.5");
    EXPECT_EQ(Text(), "1.55");
    Key(spin->Edit(), Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);   // paste is refused
    EXPECT_EQ(Text(), "1.55");
    Key(spin->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(Text(), "1.5");
}

TEST_F(SpinEditWidgetTest, FocusLossAndGetValueClampToTheRange) {
    spin->SetRange(5, 16, false);
    spin->Edit()->clear();
    Type(spin->Edit(), "1");
    EXPECT_EQ(Text(), "1");
    // GetValue clamps to the bottom of 5 while the text still reads "1"; only the focus loss
    // rewrites the text.
    EXPECT_FLOAT_EQ(spin->GetValue(), 5.0f);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(spin->Edit(), &out);
    EXPECT_EQ(Text(), "5.000");
}

TEST_F(SpinEditWidgetTest, RendersItsParts) {
    spin->SetValue(12.5f);
    const QImage image = host.grab().toImage();
    EXPECT_TRUE(image.save(ArtifactPath("spin_edit")));
    EXPECT_EQ(Text(), "12.500");
}

}  // namespace

namespace {

// A held arrow keeps stepping until the release, the loss of the text
// field's focus or the loss of the mouse; afterwards nothing steps.
TEST_F(SpinEditWidgetTest, AHeldArrowRepeatsUntilItIsLetGo) {
    struct Ending {
        const char* name;
        std::function<void(CSpinEdit&)> end;
    };
    // Each ending is tried in turn on the same fixture, starting again from 0.
    const Ending endings[] = {
        {"release", [](CSpinEdit& s) { Mouse(s.Spin(), QEvent::MouseButtonRelease, QPoint(7, 3)); }},
        {"focus loss",
         [](CSpinEdit& s) {
             QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(s.Edit(), &out);
         }},
        {"capture loss",
         [](CSpinEdit& s) {
             QEvent ungrab(QEvent::UngrabMouse);
             QApplication::sendEvent(s.Spin(), &ungrab);
         }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        spin->SetValue(0);
        const std::size_t before = Notified();
        Mouse(spin->Spin(), QEvent::MouseButtonPress, QPoint(7, 3));
        EXPECT_EQ(Notified(), before + 1);   // the press steps at once
        // Waiting for two more notifications shows that the repeat timer keeps stepping on its own
        // after the press.
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Notified() >= before + 3; }));
        ending.end(*spin);
        EXPECT_FALSE(spin->Spin()->IsRepeating());
        EXPECT_FALSE(spin->Spin()->IsTimerRunning(CBuddySpin::kRepeatTimerId));
        const std::size_t stopped = Notified();
        // Three steps of 0.025 make 0.075; the bound of 0.074 leaves room for float rounding.
        EXPECT_GE(spin->GetValue(), 0.074f);
        // Events still pending after the end must post no further change.
        testsupport::PumpPending();
        EXPECT_EQ(Notified(), stopped);
    }
}

TEST_F(SpinEditWidgetTest, AHeldArrowPausesWhileThePointerIsOffIt) {
    Mouse(spin->Spin(), QEvent::MouseButtonPress, QPoint(7, 25));   // lower arrow
    spin->SetValue(8);
    // Moving onto the other arrow while holding does not reverse the direction; it pauses the
    // repeat.
    SendMouse(spin->Spin(), QEvent::MouseMove, QPoint(7, 3));       // dragged onto the upper arrow
    const float value = spin->GetValue();
    // Let a few repeat periods pass: the value stays.
    int ticks = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] { ++ticks; });
    // A separate timer running at the repeat period counts seven periods while the value is
    // watched.
    counter.start(CBuddySpin::kRepeatPeriodMs);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return ticks >= 7; }));
    EXPECT_FLOAT_EQ(spin->GetValue(), value);
    SendMouse(spin->Spin(), QEvent::MouseMove, QPoint(7, 25));      // back on the lower arrow
    // Back on the pressed lower arrow, repeating resumes and the value goes down.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return spin->GetValue() < value; }));
    Mouse(spin->Spin(), QEvent::MouseButtonRelease, QPoint(7, 25));
    EXPECT_FALSE(spin->Spin()->IsRepeating());
}

// The frequency edit shows its value in one font whether the operator may
// edit it or not.
TEST_F(SpinEditWidgetTest, KeepsOneFontEnabledAndDisabled) {
    spin->SetValue(471.5f);
    const QFontInfo enabled = spin->Edit()->fontInfo();
    spin->setEnabled(false);
    Pump();
    const QFontInfo disabled = spin->Edit()->fontInfo();
    // Font family and point size are compared, and the disabled rendering is saved for inspection.
    EXPECT_EQ(enabled.family(), disabled.family());
    EXPECT_EQ(enabled.pointSize(), disabled.pointSize());
    spin->Edit()->grab().save(ArtifactPath("spin_edit_disabled"));
}

}  // namespace
