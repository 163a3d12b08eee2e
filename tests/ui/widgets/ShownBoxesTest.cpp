// While a box is up, the window under it takes no input, whether the box has
// the keyboard or not: a wheel turned over a selector, a key, a drag or a
// click change nothing, and only the click turns the operator to the box.
// A box that opens as the program's previous box closes takes the keyboard
// if that one had it.

#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/PostedMessageBox.h"
#include "platform/widgets/QtMessageBoxes.h"
#include "platform/widgets/ShownBoxes.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WidgetInput.h"
#include "tests/ui/widgets/OtherProgram.h"
#include "tests/ui/widgets/RecordingBoxWindowSystem.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMainWindow>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using testsupport::ModalDriver;

// Device Setting's kind of window: a dialog over the main window with an
// RXID selector, modal as the program runs it.
struct SettingWindows {
    QMainWindow mainWindow;
    QDialog dialog{&mainWindow};
    QComboBox* selector = new QComboBox(&dialog);

    SettingWindows() {
        mainWindow.setGeometry(20, 20, 440, 300);
        mainWindow.show();
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(selector);
        for (int rxid = 1; rxid <= 8; ++rxid) selector->addItem(QString::number(rxid));
        selector->setCurrentIndex(2);
        dialog.setGeometry(300, 60, 360, 240);
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        selector->setFocus();
        testsupport::PumpUntil([this] { return QApplication::activeWindow() == &dialog; });
    }
};

enum class Input { Wheel, Key, Click, DoubleClick, Drag, Shortcut };

// The operator's input, as it reaches the selector.
void Deliver(Input input, QComboBox& selector) {
    const QPoint inside(10, 10);
    switch (input) {
        case Input::Wheel: controltest::Wheel(&selector, -120); break;
        case Input::Key: controltest::Key(&selector, Qt::Key_Down); break;
        case Input::Click: controltest::Click(&selector, inside); break;
        case Input::DoubleClick: controltest::Mouse(&selector, QEvent::MouseButtonDblClick, inside); break;
        case Input::Drag:
            controltest::SendMouse(&selector, QEvent::MouseMove, inside + QPoint(0, 20));
            break;
        case Input::Shortcut: {
            QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&selector, &shortcut);
            controltest::Key(&selector, Qt::Key_Down);
            break;
        }
    }
}

const char* NameOf(Input input) {
    switch (input) {
        case Input::Wheel: return "wheel";
        case Input::Key: return "key";
        case Input::Click: return "click";
        case Input::DoubleClick: return "double-click";
        case Input::Drag: return "drag";
        case Input::Shortcut: return "shortcut";
    }
    return "";
}

class ShownBoxes : public testing::Test {
protected:
    ShownBoxes() : m_previousHandler(platform::SetMessageBoxHandler({})) { platform::InstallQtMessageBoxes(); }
    ~ShownBoxes() override { platform::SetMessageBoxHandler(m_previousHandler); }

private:
    platform::MessageBoxHandler m_previousHandler;
};

TEST_F(ShownBoxes, TheWindowUnderABoxTakesNoInputAndOnlyAClickTurnsTheOperatorToTheBox) {
    const Input inputs[] = {Input::Wheel, Input::Key, Input::Click, Input::DoubleClick, Input::Drag, Input::Shortcut};
    for (const bool otherProgramActive : {true, false}) {
        for (const Input input : inputs) {
            SCOPED_TRACE(std::string(otherProgramActive ? "another program active, " : "the program active, ") +
                         NameOf(input));
            SettingWindows windows;
            std::optional<boxtest::OtherProgram> other;
            if (otherProgramActive) other.emplace();
            boxtest::RecordingBoxWindowSystem windowSystem;
            bool boxUp = false;
            bool withoutKeyboard = false;
            bool turnedToBox = false;
            bool keyboardStayedAway = false;
            {
                const ModalDriver driver([&](QDialog& box) {
                    withoutKeyboard = box.testAttribute(Qt::WA_ShowWithoutActivating);
                    if (other) {
                        // The offscreen platform activates every window it
                        // shows: once it has, the other program takes the
                        // keyboard back.
                        testsupport::PumpPending();
                        other->window.requestActivate();
                        testsupport::PumpUntil([&] { return QGuiApplication::focusWindow() == &other->window; });
                    }
                    windowSystem.raised.clear();
                    Deliver(input, *windows.selector);
                    testsupport::PumpPending();
                    boxUp = box.isVisible();
                    turnedToBox = windowSystem.Names(windowSystem.raised, &box);
                    keyboardStayedAway = other && QGuiApplication::focusWindow() == &other->window;
                    box.accept();
                });
                platform::PostStandardMessageBox("Setting OK.");
                testsupport::PumpUntil([&] { return driver.Opened(); });
            }
            EXPECT_EQ(withoutKeyboard, otherProgramActive);
            EXPECT_TRUE(boxUp) << "the box stays up until it is answered";
            EXPECT_EQ(windows.selector->currentIndex(), 2) << "the selector under the box did not move";
            const bool press = input == Input::Click || input == Input::DoubleClick;
            EXPECT_EQ(turnedToBox, press) << "a click turns the operator to the box; nothing else asks for it";
            if (otherProgramActive && !press) {
                EXPECT_TRUE(keyboardStayedAway) << "the other program keeps the keyboard";
            }
            // Answered, the box holds nothing back: the same wheel moves the selector.
            controltest::Wheel(windows.selector, -120);
            EXPECT_EQ(windows.selector->currentIndex(), 3) << "the wheel reaches the selector once the box is gone";
        }
    }
}

// "Not stored in …" is answered with Enter and "… was not deleted …" comes
// as it closes, before the window system has named a window of the program
// active again: the second box takes the keyboard as the first had it, modal.
TEST_F(ShownBoxes, ABoxThatOpensAsTheProgramsPreviousBoxClosesTakesTheKeyboardIfThatOneHadIt) {
    struct Case {
        const char* name;
        bool firstHadKeyboard;
        bool secondTakesKeyboard;
    };
    const Case cases[] = {
        {"the first box had the keyboard", true, true},
        {"the first box was up without it", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingWindows windows;
        std::optional<boxtest::OtherProgram> other;
        if (!c.firstHadKeyboard) other.emplace();
        bool firstWithoutKeyboard = false;
        std::optional<bool> secondWithoutKeyboard;
        bool secondModal = false;
        std::optional<ModalDriver> second;
        {
            const ModalDriver first([&](QDialog& box) {
                firstWithoutKeyboard = box.testAttribute(Qt::WA_ShowWithoutActivating);
                if (c.firstHadKeyboard) {
                    testsupport::PumpUntil([&box] { return QApplication::activeWindow() == &box; });
                } else {
                    // The offscreen platform activates every window it
                    // shows: once it has, the other program takes the
                    // keyboard back.
                    testsupport::PumpPending();
                    other->window.requestActivate();
                    testsupport::PumpUntil([&] { return QGuiApplication::focusWindow() == &other->window; });
                }
                // As the first closes, the window system has the keyboard
                // with no window of the program.
                QObject::connect(&box, &QDialog::finished, [] { QApplication::setActiveWindow(nullptr); });
                second.emplace([&](QDialog& next) {
                    secondWithoutKeyboard = next.testAttribute(Qt::WA_ShowWithoutActivating);
                    secondModal = next.isModal();
                    next.accept();
                });
                platform::PostStandardMessageBox("Receiver 3 was not deleted.");
                box.accept();
            });
            platform::PostStandardMessageBox("Not stored in the database.");
            testsupport::PumpUntil([&] { return first.Opened() && second.has_value() && second->Opened(); });
        }
        EXPECT_EQ(firstWithoutKeyboard, !c.firstHadKeyboard);
        ASSERT_TRUE(secondWithoutKeyboard.has_value()) << "the second box came up";
        EXPECT_EQ(!*secondWithoutKeyboard, c.secondTakesKeyboard);
        EXPECT_EQ(secondModal, c.secondTakesKeyboard);
    }
}

// The keyboard counts as handed on only for a moment: a box raised long
// after the previous one closed goes by where the keyboard is then.
TEST(ShownBoxesHandOn, TheKeyboardIsHandedOnOnceAndOnlyForAMoment) {
    platform::ManualClock clock;
    const platform::ScopedClock useClock(clock);
    platform::FollowShownBoxes();
    const struct {
        const char* name;
        bool closedActive;
        int msAfterClose;
        bool handedOn;
    } cases[] = {
        {"closed as the active window, at once", true, 0, true},
        {"closed as the active window, a second later", true, 1000, true},
        {"closed as the active window, later than that", true, 1001, false},
        {"closed while another window was active", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog box;
        box.setProperty("sorelMessageBox", true);
        box.show();
        if (c.closedActive) {
            box.activateWindow();
            testsupport::PumpUntil([&box] { return QApplication::activeWindow() == &box; });
        } else {
            QApplication::setActiveWindow(nullptr);
        }
        box.hide();
        clock.AdvanceMs(c.msAfterClose);
        EXPECT_EQ(platform::TakeKeyboardHandedOnByPreviousBox(), c.handedOn);
        EXPECT_FALSE(platform::TakeKeyboardHandedOnByPreviousBox()) << "read once";
    }
}

}  // namespace
