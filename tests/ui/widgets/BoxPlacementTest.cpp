// Where a box opens: centred over the window that raised it, however it came
// (posted, sent from a worker, shown on the UI thread), never transient for a
// hidden window; the newest of two stacked boxes is on top and active; while
// another program has the keyboard a box does not take it. The stacked boxes
// are drawn to build/artifacts/stacked-boxes.png.

#include "platform/MessageBoxes.h"
#include "platform/PostedMessageBox.h"
#include "platform/UiThread.h"
#include "tests/support/EventLoop.h"
#include "tests/ui/widgets/OtherProgram.h"
#include "tests/ui/widgets/RecordingBoxWindowSystem.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WidgetInput.h"
#include "ui/CMessageBoxDlg.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

using testsupport::ModalDriver;

// Away from the screen's centre and from each other's, so that a box
// centred on the screen or on the other window is over neither.
constexpr QRect kMainWindowPlace(20, 20, 440, 300);
constexpr QRect kDialogPlace(300, 60, 360, 240);

// How far a box's centre may lie from the centre it is put on: rounding.
constexpr int kCentreSlack = 2;

enum class Windows { DialogOverMainWindow, MainWindowOnly, MainWindowHidden, None };
enum class Raised { Posted, StandardFromWorker, SkinnedFromWorker, SkinnedOnUiThread };
enum class Over { Dialog, MainWindow, MainWindowPlace, ScreenCentre };

// The program's windows while a box comes up. The dialog is a modal window
// shown, not run: the driver of a box takes the first QDialog that is the
// active modal widget, and that must be the box.
struct ShownWindows {
    std::unique_ptr<QMainWindow> mainWindow;
    std::unique_ptr<QWidget> dialog;

    explicit ShownWindows(Windows windows) {
        if (windows == Windows::None) return;
        mainWindow = std::make_unique<QMainWindow>();
        mainWindow->setWindowTitle(QStringLiteral("Main window"));
        mainWindow->setGeometry(kMainWindowPlace);
        mainWindow->show();
        if (windows == Windows::MainWindowHidden) mainWindow->hide();
        if (windows == Windows::DialogOverMainWindow) {
            dialog = std::make_unique<QWidget>(nullptr, Qt::Dialog);
            dialog->setWindowTitle(QStringLiteral("Device Setting"));
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->setGeometry(kDialogPlace);
            dialog->show();
        }
        testsupport::PumpUntil([this] {
            QWidget* top = dialog ? dialog.get() : mainWindow.get();
            return !top->isVisible() || QApplication::activeWindow() == top;
        });
    }

    QWidget* Expected(Over over) const {
        switch (over) {
            case Over::Dialog: return dialog.get();
            case Over::MainWindow:
            case Over::MainWindowPlace: return mainWindow.get();
            case Over::ScreenCentre: return nullptr;
        }
        return nullptr;
    }
};

// What a box shows once the queue has settled.
struct BoxSeen {
    QRect geometry;
    QWindow* transientParent = nullptr;
    Qt::WindowType type = Qt::Widget;
    bool active = false;
    bool activeModal = false;
};

BoxSeen Look(QDialog& box) {
    testsupport::PumpPending();
    BoxSeen seen;
    seen.geometry = box.geometry();
    seen.transientParent = box.windowHandle() ? box.windowHandle()->transientParent() : nullptr;
    seen.type = box.windowType();
    seen.active = QApplication::activeWindow() == &box;
    seen.activeModal = ModalDriver::IsActiveModal(box);
    return seen;
}

void ExpectCentredOn(const QRect& box, const QPoint& centre, const char* what) {
    const QPoint off = box.center() - centre;
    EXPECT_TRUE(std::abs(off.x()) <= kCentreSlack && std::abs(off.y()) <= kCentreSlack)
        << what << ": the box at " << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
        << " has its centre " << off.x() << "," << off.y() << " from " << centre.x() << "," << centre.y();
}

class BoxPlacement : public testing::Test {
protected:
    BoxPlacement()
        : m_previousHandler(platform::SetMessageBoxHandler({})),
          m_previousSound(CMessageBoxDlg::SetSoundPlayer([](UINT) {})) {
        InstallSystemMessageBoxes();
    }
    ~BoxPlacement() override {
        platform::SetMessageBoxHandler(m_previousHandler);
        CMessageBoxDlg::SetSoundPlayer(m_previousSound);
    }

    // Raises a box the way given and runs the steps on it once it is up.
    static void RaiseBox(Raised raised, const std::string& text, std::function<void(QDialog&)> steps) {
        bool ran = false;
        const ModalDriver driver([&](QDialog& box) {
            ran = true;
            steps(box);
        });
        std::atomic<bool> workerDone{false};
        std::thread worker;
        switch (raised) {
            case Raised::Posted: platform::PostStandardMessageBox(text); break;
            case Raised::StandardFromWorker:
                worker = std::thread([&] {
                    platform::StandardMessageBox(text);
                    workerDone = true;
                });
                break;
            case Raised::SkinnedFromWorker:
                worker = std::thread([&] {
                    ShowMessageBox(text, "Warming", MB_ICONINFORMATION);
                    workerDone = true;
                });
                break;
            case Raised::SkinnedOnUiThread: ShowMessageBox(text, "Warming", MB_ICONINFORMATION); break;
        }
        testsupport::PumpUntil([&] { return ran; });
        if (worker.joinable()) {
            // The driver ends the box on every path, and then the worker returns.
            testsupport::PumpUntil([&] { return workerDone.load(); }, ModalDriver::kForceAfterMs + 5000);
            worker.join();
        }
        EXPECT_TRUE(ran) << "the box came up";
    }

private:
    platform::MessageBoxHandler m_previousHandler;
    CMessageBoxDlg::SoundPlayer m_previousSound;
};

TEST_F(BoxPlacement, ABoxOpensCentredOverTheWindowThatRaisedIt) {
    struct Case {
        const char* name;
        Windows windows;
        Raised raised;
        Over over;
    };
    const Case cases[] = {
        {"posted over a dialog", Windows::DialogOverMainWindow, Raised::Posted, Over::Dialog},
        {"standard from a worker over a dialog", Windows::DialogOverMainWindow, Raised::StandardFromWorker,
         Over::Dialog},
        {"skinned from a worker over a dialog", Windows::DialogOverMainWindow, Raised::SkinnedFromWorker,
         Over::Dialog},
        {"posted over the main window", Windows::MainWindowOnly, Raised::Posted, Over::MainWindow},
        {"skinned over the main window", Windows::MainWindowOnly, Raised::SkinnedOnUiThread, Over::MainWindow},
        {"posted while the main window is hidden", Windows::MainWindowHidden, Raised::Posted,
         Over::MainWindowPlace},
        {"posted with no window", Windows::None, Raised::Posted, Over::ScreenCentre},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShownWindows windows(c.windows);
        QWidget* const expected = windows.Expected(c.over);
        std::optional<BoxSeen> seen;
        RaiseBox(c.raised, "Setting OK.", [&](QDialog& box) { seen = Look(box); });
        ASSERT_TRUE(seen.has_value());

        const QPoint centre = expected ? expected->geometry().center()
                                       : QGuiApplication::primaryScreen()->availableGeometry().center();
        ExpectCentredOn(seen->geometry, centre, c.name);
        if (c.over == Over::Dialog || c.over == Over::MainWindow) {
            EXPECT_EQ(seen->transientParent, expected->windowHandle()) << "transient for the window it is over";
        } else {
            // Nothing shown to belong to: a window of its own, not a dialog of a hidden window.
            EXPECT_EQ(seen->transientParent, nullptr);
            EXPECT_EQ(seen->type, Qt::Window);
        }
        EXPECT_TRUE(seen->active) << "the box is the active window";
        EXPECT_TRUE(seen->activeModal);
    }
}

// A box over the whole of the given windows, drawn where each lies, in the
// order given (bottom first), each outlined as its frame would show it.
QImage DrawStack(const std::vector<QWidget*>& windows) {
    QRect all;
    for (QWidget* window : windows) all |= window->geometry();
    all.adjust(-8, -8, 8, 8);
    QImage image(all.size(), QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    QPainter painter(&image);
    for (QWidget* window : windows) {
        const QPoint at = window->geometry().topLeft() - all.topLeft();
        painter.drawPixmap(at, window->grab());
        painter.setPen(Qt::black);
        painter.drawRect(QRect(at, window->size()).adjusted(-1, -1, 0, 0));
    }
    return image;
}

// A "Cannot connect!" up over the dialog, then the link's end posts its box
// (or the other way round): the newest box is on top of the first, active,
// and as much over the dialog as the first.
TEST_F(BoxPlacement, TheNewestOfTwoStackedBoxesIsOnTopActiveAndOverTheDialog) {
    const std::string linkEnd = "Receivers 3 \"VOCAL3\" and 5 did not answer before the link ended.";
    struct Case {
        const char* name;
        Raised first;
        std::string firstText;
        Raised second;
        std::string secondText;
        const char* rendering;
    };
    const Case cases[] = {
        {"skinned, then posted", Raised::SkinnedOnUiThread, "Cannot connect!", Raised::Posted, linkEnd,
         "stacked-boxes"},
        {"posted, then skinned", Raised::Posted, linkEnd, Raised::SkinnedOnUiThread, "Cannot connect!", nullptr},
        {"posted, then posted", Raised::Posted, "Setting OK.", Raised::Posted, linkEnd, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShownWindows windows(Windows::DialogOverMainWindow);
        std::optional<BoxSeen> seen;
        bool firstStillUp = false;
        bool transientForFirst = false;
        bool coversFirst = false;
        RaiseBox(c.first, c.firstText, [&](QDialog& first) {
            // The driver of the second box is made by the task right before
            // the one that shows it, so it never takes the first box.
            std::optional<ModalDriver> secondDriver;
            const auto onSecond = [&](QDialog& second) {
                seen = Look(second);
                firstStillUp = first.isVisible();
                coversFirst = second.geometry().contains(first.geometry());
                transientForFirst = seen->transientParent != nullptr && seen->transientParent == first.windowHandle();
                if (c.rendering) {
                    DrawStack({windows.mainWindow.get(), windows.dialog.get(), &first, &second})
                        .save(controltest::ArtifactPath(c.rendering));
                }
            };
            platform::PostToUiThread([&] { secondDriver.emplace(onSecond); });
            if (c.second == Raised::Posted) {
                platform::PostStandardMessageBox(c.secondText);
            } else {
                platform::PostToUiThread([&] { ShowMessageBox(c.secondText, "Warming", MB_ICONINFORMATION); });
            }
            testsupport::PumpUntil([&] { return seen.has_value(); });
        });
        ASSERT_TRUE(seen.has_value()) << "the second box came up";
        EXPECT_TRUE(firstStillUp) << "the boxes stacked";
        EXPECT_TRUE(seen->active) << "the newest box is the active window";
        EXPECT_TRUE(seen->activeModal);
        EXPECT_TRUE(transientForFirst) << "kept above the first box";
        EXPECT_TRUE(coversFirst) << "no part of the first box's text shows round the second";
        ExpectCentredOn(seen->geometry, kDialogPlace.center(), "over the dialog");
    }
}

// How the first box came up, as it was first shown (what it asked of the
// window system).
class BoxShows : public QObject {
public:
    BoxShows() { qApp->installEventFilter(this); }
    ~BoxShows() override { qApp->removeEventFilter(this); }

    bool shown = false;
    bool withoutActivating = false;
    bool modal = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QDialog*>(watched);
        if (box == nullptr || event->type() != QEvent::Show || shown) return false;
        shown = true;
        withoutActivating = box->testAttribute(Qt::WA_ShowWithoutActivating);
        modal = box->isModal();
        return false;
    }
};

// Counts a box's hides and shows while it lives.
class ShowsAndHides : public QObject {
public:
    explicit ShowsAndHides(QWidget& box) : m_box(&box) { box.installEventFilter(this); }
    ~ShowsAndHides() override {
        if (!m_box.isNull()) m_box->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) ++count;
        return false;
    }

private:
    QPointer<QWidget> m_box;
};

// "Setting OK." or the link's end box comes while the operator works in
// another program: it opens over the main window, modeless, without asking
// to be raised or to take the keyboard, and marks the main window as wanting
// attention; the click with which the operator turns back to the main window
// makes the box the active window, never hidden and shown again; once it is
// answered, the main window wants attention no more. While the operator
// works in the program it is raised and takes the keyboard at once.
TEST_F(BoxPlacement, ABoxTakesTheKeyboardOnlyWhileTheOperatorWorksInTheProgram) {
    struct Case {
        const char* name;
        bool otherProgramActive;
        Raised raised;
    };
    const Case cases[] = {
        {"posted, another program active", true, Raised::Posted},
        {"skinned, another program active", true, Raised::SkinnedOnUiThread},
        {"standard from a worker, another program active", true, Raised::StandardFromWorker},
        {"posted, the program active", false, Raised::Posted},
        {"skinned, the program active", false, Raised::SkinnedOnUiThread},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShownWindows windows(Windows::MainWindowOnly);
        std::optional<boxtest::OtherProgram> other;
        if (c.otherProgramActive) other.emplace();
        ASSERT_EQ(QApplication::activeWindow() == nullptr, c.otherProgramActive);
        const BoxShows shows;
        boxtest::RecordingBoxWindowSystem windowSystem;
        std::optional<BoxSeen> seen;
        bool askedToBeRaised = true;
        bool mainWindowAlerted = false;
        int shownAgain = 0;
        RaiseBox(c.raised, "Setting OK.", [&](QDialog& box) {
            testsupport::PumpPending();
            askedToBeRaised = windowSystem.Names(windowSystem.raised, &box);
            mainWindowAlerted = windowSystem.Names(windowSystem.alerted, windows.mainWindow.get());
            // The operator clicks into the main window.
            const ShowsAndHides showsAndHides(box);
            controltest::Click(windows.mainWindow.get(), QPoint(40, 40));
            testsupport::PumpUntil([&] { return QApplication::activeWindow() == &box; });
            seen = Look(box);
            shownAgain = showsAndHides.count;
        });
        ASSERT_TRUE(shows.shown);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(shows.withoutActivating, c.otherProgramActive) << "the window system is told to leave the keyboard";
        EXPECT_EQ(shows.modal, !c.otherProgramActive) << "a modal box is given the keyboard as it shows";
        EXPECT_EQ(askedToBeRaised, !c.otherProgramActive) << "raised over the other program, or not";
        EXPECT_EQ(mainWindowAlerted, c.otherProgramActive) << "the main window asks for attention, or not";
        ExpectCentredOn(seen->geometry, kMainWindowPlace.center(), c.name);
        EXPECT_EQ(seen->transientParent, windows.mainWindow->windowHandle()) << "over its own window";
        // Once the operator turns to the program, its newest box is the
        // active window, as it was shown.
        EXPECT_TRUE(seen->active);
        EXPECT_TRUE(seen->activeModal);
        EXPECT_EQ(shownAgain, 0) << "never hidden and shown again";
        EXPECT_EQ(windowSystem.Names(windowSystem.cleared, windows.mainWindow.get()), c.otherProgramActive)
            << "once answered, nothing asks for attention";
    }
}

}  // namespace
