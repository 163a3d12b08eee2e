// The main frame as a window: skin, toolbar, display bar, flags and closing,
// and renderings of the whole window for review.
#include "link/LinkFlags.h"
#include "plan/CDisplayDlg.h"
#include "plan/PlanFlags.h"
#include "platform/DialogUnits.h"
#include "tests/support/Artifacts.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/SharedStateReset.h"
#include "shell/CMainFrame.h"
#include "ui/CVisualManager.h"
#include "ui/MenuResources.h"
#include "ui/SkinSettings.h"

#include <QApplication>
#include <QMouseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTableWidget>
#include <QScreen>
#include <QWindow>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MainFrameWindowTest : public testing::Test {
protected:
    // Each test points the skin settings at a file in its own temporary folder and destroys any
    // visual manager left behind, so the frame the test builds creates and colorizes a fresh one,
    // as HasSkinToolbarAndNoMenuBar checks.
    void SetUp() override {
        ASSERT_TRUE(m_settingsDir.isValid());
        skin::SetSkinSettingsPath(m_settingsDir.filePath("skin.ini"));
        CVisualManager::DestroyInstance();
    }
    // Tear-down destroys the singleton again so the next test starts without one.
    void TearDown() override { CVisualManager::DestroyInstance(); }

    // Declared first, the shared-state reset is constructed before the temporary folder and
    // destroyed after it, bracketing the whole test.
    testsupport::SharedStateReset m_sharedState;
    QTemporaryDir m_settingsDir;
};

// A stand-in for the view: a pale panel with a label.
QWidget* MakeView() {
    auto* view = new QLabel("device panel");
    view->setAlignment(Qt::AlignCenter);
    // A QLabel paints its palette's Window colour only with auto-fill on; without it the colour
    // set below would not show.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(193, 210, 240));
    view->setPalette(palette);
    return view;
}

TEST_F(MainFrameWindowTest, HasSkinToolbarAndNoMenuBar) {
    CMainFrame frame;
    EXPECT_EQ(frame.windowTitle(), "Sorel 4.0");
    EXPECT_TRUE(frame.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(frame.findChildren<QMenuBar*>().isEmpty());
    EXPECT_EQ(frame.minimumSize(), QSize(300, 200));
    ASSERT_NE(CVisualManager::GetInstance(), nullptr);
    EXPECT_TRUE(CVisualManager::GetInstance()->HasBeenColorized());
    // The explorer bar is installed as the main window's menu widget, which is why no QMenuBar
    // exists yet a toolbar sits in its place.
    EXPECT_EQ(frame.menuWidget(), frame.ExplorerBar());
    // The flag timer runs from construction; the display-bar and close tests drive its handler by
    // calling OnTimer directly instead of waiting for it.
    EXPECT_TRUE(frame.IsTimerRunning(CMainFrame::kFlagTimer));
}

TEST_F(MainFrameWindowTest, ExplorerBarReadsSystemToolsSeparatorHelp) {
    // The argument 2 selects the bar with these captions; 1 gives the English ones and 3 a bar
    // with only the separator, as the next test shows.
    CMainFrame frame(2);
    frame.resize(800, 600);
    // The frame is sized and shown so that layout gives the buttons their real geometry before
    // widths are read.
    frame.show();
    const QList<QWidget*> buttons = frame.ExplorerBar()->Buttons();
    ASSERT_EQ(buttons.size(), 4);
    // nullptr marks the slot that must be the separator: a widget that is not a QToolButton, 17
    // pixels wide.
    const char* captions[] = {"系统", "工具", nullptr, "帮助"};
    for (int i = 0; i < 4; ++i) {
        auto* menuButton = qobject_cast<QToolButton*>(buttons[i]);
        if (captions[i] == nullptr) {
            EXPECT_EQ(menuButton, nullptr);
            EXPECT_EQ(buttons[i]->width(), 17);
        } else {
            ASSERT_NE(menuButton, nullptr) << i;
            EXPECT_EQ(menuButton->text(), QString::fromUtf8(captions[i]));
            EXPECT_EQ(menuButton->width(), 100);
            EXPECT_EQ(menuButton->height(), 36);
        }
    }
    EXPECT_EQ(frame.ExplorerBar()->height(), 36);
    // The first button starts at x = 4, just past the 4-pixel left border that
    // MaximisedFrameHasNoBordersNormalOneHas also expects for a normal window.
    EXPECT_EQ(buttons[0]->x(), 4);  // the bar's left border
}

TEST_F(MainFrameWindowTest, EnglishBarAndUnknownLanguage) {
    CMainFrame english(1);
    QStringList captions;
    // Widgets that are not tool buttons, such as the separator, are skipped, so only the three
    // menu captions are compared.
    for (QWidget* button : english.ExplorerBar()->Buttons()) {
        if (auto* menuButton = qobject_cast<QToolButton*>(button)) captions << menuButton->text();
    }
    // The ampersands mark Alt-key mnemonics and stay in the text that text() returns.
    EXPECT_EQ(captions, QStringList({"&System", "&Tools", "&Help"}));

    CMainFrame other(3);
    // An unknown language code still builds the bar, with the separator as its only widget.
    EXPECT_EQ(other.ExplorerBar()->Buttons().size(), 1);  // only the separator
}

TEST_F(MainFrameWindowTest, MenuItemsSendTheirCommandIds) {
    CMainFrame frame(2);
    std::vector<int> received;
    // The handler replaces command dispatch, so the test records every id a menu item sends.
    frame.SetCommandHandler([&](int id) { received.push_back(id); });
    auto* system = qobject_cast<QToolButton*>(frame.ExplorerBar()->Buttons()[0]);
    ASSERT_NE(system, nullptr);
    QStringList texts;
    for (QAction* action : system->menu()->actions()) {
        texts << (action->isSeparator() ? QString("-") : action->text());
        // Separators are recorded as "-" to check their position but are never triggered, so six
        // entries yield five ids.
        if (!action->isSeparator()) action->trigger();
    }
    EXPECT_EQ(texts, QStringList({"增加设备", "刷新设备", "设备设置", "-", "连接", "断开"}));
    // The ids arrive in menu order, and the separator contributes none.
    EXPECT_EQ(received, (std::vector<int>{ID_ADD_DEVICE, ID_REFRESH_DEVICE, ID_DEVICE_SETTING,
                                          ID_CONNECT, ID_DISCONNECT}));
}

TEST_F(MainFrameWindowTest, DisplayBarIsDockedAtTheBottomAndFollowsTheRequests) {
    CMainFrame frame;
    auto* list = new QListWidget;
    frame.SetView(MakeView());
    frame.SetDisplayBar(list);
    frame.resize(800, 600);
    frame.show();
    // The frame wraps the given widget in a dock with a fixed title, docked at the bottom and
    // hidden until a show request arrives.
    QDockWidget* dock = frame.DisplayDock();
    EXPECT_EQ(dock->windowTitle(), "Display");
    EXPECT_EQ(dock->widget(), list);
    EXPECT_EQ(frame.dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(dock->isVisible());

    // g_showDisplayBar is a shared request flag: the flag-timer tick reads it, shows the dock and
    // clears it, so one request gives one show.
    g_showDisplayBar = true;
    frame.OnTimer(CMainFrame::kFlagTimer);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(g_showDisplayBar);

    // Both requests in one tick: shown, then hidden two seconds later.
    testsupport::ScopedManualClock clock;
    // With both flags set in one tick, the show wins at once and both flags are cleared. The hide
    // is carried out only on a later tick, once two seconds have passed on the manual clock
    // installed just before.
    g_showDisplayBar = true;
    g_hideDisplayBar = true;
    frame.OnTimer(CMainFrame::kFlagTimer);
    EXPECT_TRUE(dock->isVisible());
    EXPECT_FALSE(g_showDisplayBar);
    EXPECT_FALSE(g_hideDisplayBar);
    // Advancing exactly 2000 ms is enough: the tick at that moment hides the dock.
    clock.AdvanceMs(2000);
    frame.OnTimer(CMainFrame::kFlagTimer);
    EXPECT_FALSE(dock->isVisible());
}

// The search's total time stays readable: after the calculation's hide
// request the bar stays about two seconds (the frame's 300 ms ticks), its
// text "Done in 2:31" whole inside the progress bar, then closes.
TEST_F(MainFrameWindowTest, DisplayBarShowsTheSearchsTotalTimeForTwoSecondsThenCloses) {
    // The manual clock is installed first, so the run clock's start and finish times and the
    // frame's two-second hide delay all read the same controlled time.
    testsupport::ScopedManualClock clock;
    PlanLogModel log;
    PlanRunClock runClock;
    CMainFrame frame;
    auto* bar = new CDisplayDlg(log, nullptr, runClock);
    frame.SetView(MakeView());
    frame.SetDisplayBar(bar);
    frame.resize(1600, 1000);
    frame.show();
    QDockWidget* dock = frame.DisplayDock();

    // Start and finish are 151 000 ms apart, which is 2 min 31 s, and that is why the progress
    // text must read "Done in 2:31".
    runClock.Started(clock.MonotonicMs());
    g_showDisplayBar = true;
    frame.OnTimer(CMainFrame::kFlagTimer);
    ASSERT_TRUE(dock->isVisible());
    clock.AdvanceMs(151'000);
    log.SetProgress(94);
    runClock.Finished(clock.MonotonicMs());
    // The hide request is raised at the same clock time as the finish, so the two-second period
    // that the loop below counts starts here.
    g_hideDisplayBar = true;  // the plan is listed

    // The loop ticks at 0, 300, … 1800 ms after the hide request, seven ticks one period apart,
    // and the dock must stay visible at each of them.
    for (int shownMs = 0; shownMs <= 1800; shownMs += static_cast<int>(CMainFrame::kFlagTimerPeriodMs)) {
        if (shownMs > 0) clock.AdvanceMs(CMainFrame::kFlagTimerPeriodMs);
        frame.OnTimer(CMainFrame::kFlagTimer);
        EXPECT_TRUE(dock->isVisible()) << shownMs << " ms after the plan was listed";
    }
    // 1.8 s after the plan was listed: what the operator reads.
    bar->RefreshFromModel();
    // Pending events are processed so that the layout and text set by RefreshFromModel are in
    // place before geometry and text are read.
    testsupport::PumpPending();
    QProgressBar* progress = bar->m_progress;
    EXPECT_EQ(progress->text(), "Done in 2:31");
    EXPECT_TRUE(progress->isTextVisible());
    EXPECT_TRUE(progress->isVisible());
    const QFontMetrics metrics(progress->font());
    // The text must take less than half the bar's width, so fitting with little room to spare
    // still fails.
    EXPECT_LT(metrics.horizontalAdvance(progress->text()), progress->width() / 2) << "the text fits its bar";
    EXPECT_LE(metrics.height(), progress->height()) << "the text is not cut";
    // A geometry whose intersection with the bar's rect equals itself lies wholly inside the bar.
    EXPECT_EQ(progress->geometry().intersected(bar->rect()), progress->geometry()) << "inside the bar";
    frame.grab().save(testsupport::ArtifactPath("main_frame_display_bar_done"));

    // One more tick brings the time to 2100 ms after the hide request, past two seconds, so this
    // tick hides the dock.
    clock.AdvanceMs(CMainFrame::kFlagTimerPeriodMs);
    frame.OnTimer(CMainFrame::kFlagTimer);  // 2.1 s after the plan was listed
    EXPECT_FALSE(dock->isVisible());
}

// The real bar in the real frame: shown by the calculation's request, it opens
// at its template's height with its list and progress bar visible, and the
// operator can make it taller.
TEST_F(MainFrameWindowTest, ShownDisplayBarHasItsTemplateHeightWithListAndProgressVisible) {
    CMainFrame frame;
    // This bar is default-constructed, unlike the previous test's, which was given a log model and
    // a run clock.
    auto* bar = new CDisplayDlg;
    frame.SetView(MakeView());
    frame.SetDisplayBar(bar);
    frame.resize(1600, 1000);
    frame.show();
    g_showDisplayBar = true;
    frame.OnTimer(CMainFrame::kFlagTimer);
    testsupport::PumpPending();

    // The template's 187 by 94 dialog units are converted to pixels; the shown bar must be at
    // least that tall but less than half the frame's height.
    const int templateHeight = platform::DialogUnitSize(187, 94).height();
    EXPECT_GE(bar->height(), templateHeight);
    EXPECT_LT(bar->height(), frame.height() / 2);
    for (QWidget* control : std::initializer_list<QWidget*>{bar->m_logList, bar->m_progress}) {
        EXPECT_TRUE(control->isVisible());
        const QRect shown = control->geometry().intersected(bar->rect());
        EXPECT_EQ(shown, control->geometry()) << "inside the bar";
    }
    // The progress bar keeps a fixed 20-pixel height, and the list takes the rest, at least the
    // template height less 40.
    EXPECT_EQ(bar->m_progress->height(), 20);
    EXPECT_GE(bar->m_logList->height(), templateHeight - 40);

    // resizeDocks acts as the operator dragging the dock's edge to 400 pixels.
    frame.resizeDocks({frame.DisplayDock()}, {400}, Qt::Vertical);
    testsupport::PumpPending();
    EXPECT_GT(bar->height(), templateHeight + 100) << "the operator can make it taller";
    // The progress bar stays anchored to the bottom: its top is 35 pixels above the bar's bottom
    // edge and, 20 pixels high, its last row is at top + 19.
    EXPECT_EQ(bar->m_progress->geometry().bottom(), bar->height() - 35 + 19);
    frame.grab().save(testsupport::ArtifactPath("main_frame_display_bar"));
}

TEST_F(MainFrameWindowTest, CloseWithoutLinkClosesAtOnceAfterStoppingTheThread) {
    CMainFrame frame;
    int stops = 0;
    // The hook replaces the real receive-thread stop; it counts calls and reports success, so
    // close can finish without waiting.
    frame.SetReceiveThreadStop([&](std::chrono::milliseconds) {
        ++stops;
        return true;
    });
    frame.show();
    EXPECT_TRUE(frame.close());
    // With the link down, close stops the thread exactly once and leaves the close request for
    // link control unset.
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(g_closeRequested);
}

TEST_F(MainFrameWindowTest, CloseWhileLinkedWaitsForDisconnectAndThreadEnd) {
    CMainFrame frame;
    bool threadStopped = false;
    frame.SetReceiveThreadStop([&](std::chrono::milliseconds) {
        threadStopped = true;
        return true;
    });
    frame.show();
    // With the link up and the receive thread marked running, close is refused. The frame stays
    // visible, sets g_closeRequested for link control and g_closePending for its own timer.
    g_linkUp = true;
    g_receiveThreadRunning = true;
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
    EXPECT_TRUE(g_closeRequested);
    EXPECT_TRUE(g_closePending);

    // While g_closeRequested is still set, the flag tick does nothing towards closing, so the
    // close timer stays off.
    frame.OnTimer(CMainFrame::kFlagTimer);  // link control has not acted yet
    EXPECT_FALSE(frame.IsTimerRunning(CMainFrame::kCloseTimer));

    // Link control disconnects; the receive thread ends.
    g_closeRequested = false;
    g_linkUp = false;
    frame.OnTimer(CMainFrame::kFlagTimer);
    EXPECT_FALSE(frame.IsTimerRunning(CMainFrame::kCloseTimer));  // thread still running
    // Only once the thread is also reported stopped does the tick clear the pending flag and start
    // the close timer. The window stays up until that timer fires.
    g_receiveThreadRunning = false;
    frame.OnTimer(CMainFrame::kFlagTimer);
    EXPECT_FALSE(g_closePending);
    EXPECT_TRUE(frame.IsTimerRunning(CMainFrame::kCloseTimer));
    EXPECT_TRUE(frame.isVisible());  // the pause runs on a timer

    // The close-timer tick stops the receive thread through the hook, hides the frame and stops
    // its own timer, so it fires once.
    frame.OnTimer(CMainFrame::kCloseTimer);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(threadStopped);
    EXPECT_FALSE(frame.IsTimerRunning(CMainFrame::kCloseTimer));
}

TEST_F(MainFrameWindowTest, AThreadThatWillNotStopKeepsTheWindowOpen) {
    CMainFrame frame;
    // A hook that reports failure makes close refuse, and the window stays visible.
    frame.SetReceiveThreadStop([](std::chrono::milliseconds) { return false; });
    frame.show();
    EXPECT_FALSE(frame.close());
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(MainFrameWindowTest, MaximisedFrameHasNoBordersNormalOneHas) {
    CMainFrame frame;
    frame.resize(640, 480);
    frame.show();
    // A normal window has 4-pixel borders on the left, right and bottom, 25 pixels at the top, and
    // a non-empty mask shaping it.
    EXPECT_EQ(frame.contentsMargins(), QMargins(4, 25, 4, 4));
    EXPECT_FALSE(frame.mask().isEmpty());
    frame.showMaximized();
    // Pending events are handled so that the state change and its resize are done before the
    // margins are read.
    testsupport::PumpPending();
    ASSERT_TRUE(frame.isMaximized());
    // Maximised, the side and bottom borders and the mask go, and the top margin shrinks from 25
    // to 21.
    EXPECT_EQ(frame.contentsMargins(), QMargins(0, 21, 0, 0));
    EXPECT_TRUE(frame.mask().isEmpty());
}

TEST_F(MainFrameWindowTest, RendersNormalAndMaximisedWindows) {
    struct Case {
        const char* file;
        QSize size;
        bool maximized;
        bool displayBar;
    };
    // The maximised case has an empty size because showMaximized decides it, and it is the only
    // case that shows the display bar.
    const Case cases[] = {
        {"main_frame_normal", {800, 560}, false, false},
        {"main_frame_narrow", {420, 300}, false, false},
        {"main_frame_maximised", {}, true, true},
    };
    for (const Case& c : cases) {
        CMainFrame frame;
        frame.SetView(MakeView());
        auto* list = new QListWidget;
        // One row of sample text keeps the display bar from being blank in the rendering.
        list->addItem("12  470.100+470.900+");
        frame.SetDisplayBar(list);
        if (c.maximized) {
            frame.showMaximized();
        } else {
            frame.resize(c.size);
            frame.show();
        }
        if (c.displayBar) {
            g_showDisplayBar = true;
            frame.OnTimer(CMainFrame::kFlagTimer);
        }
        testsupport::PumpPending();
        const QImage image = frame.grab().toImage();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(testsupport::ArtifactPath(c.file))) << c.file;
        // The caption is drawn by the skin, not left blank.
        EXPECT_NE(image.pixelColor(image.width() / 2, 10), frame.palette().color(QPalette::Window)) << c.file;
    }
}

TEST_F(MainFrameWindowTest, RendersHoveredButtonsForReview) {
    CMainFrame frame;
    frame.SetView(MakeView());
    frame.resize(640, 360);
    frame.show();
    testsupport::PumpPending();
    // The pointer over the close button and over the System menu button.
    const QPoint overClose = frame.CurrentLayout().buttons[0].center();
    // A plain mouse move with no button pressed is what the frame receives when the pointer hovers
    // its caption buttons.
    QMouseEvent move(QEvent::MouseMove, overClose, frame.mapToGlobal(overClose), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&frame, &move);
    auto* system = qobject_cast<CExplorerToolbarMenuButton*>(frame.ExplorerBar()->Buttons()[0]);
    ASSERT_NE(system, nullptr);
    // The old position (-1, -1) marks the pointer as coming from outside the button.
    QHoverEvent enter(QEvent::HoverEnter, QPointF(10, 10), system->mapToGlobal(QPointF(10, 10)), QPointF(-1, -1));
    QApplication::sendEvent(system, &enter);
    // Face frame 0 is expected right after the enter event, and the grab below captures that
    // state.
    EXPECT_EQ(system->CurrentFaceFrame(), 0);
    const QImage image = frame.grab().toImage();
    EXPECT_TRUE(image.save(testsupport::ArtifactPath("main_frame_hover")));
    // The close button shows its red face.
    const QColor face = image.pixelColor(overClose.x() - 15, overClose.y());
    EXPECT_GT(face.red(), face.blue());
}

}  // namespace

namespace {

// A double-click on the caption as the window system delivers it: press,
// release, double-click, release.
void DoubleClickCaption(CMainFrame& frame) {
    // The centre of the caption's text area is hit-tested first, asserting that the events land on
    // the caption and not on a button or border.
    const QPoint onCaption = frame.CurrentLayout().textArea.center();
    ASSERT_EQ(skin::HitTestFrame(frame.CurrentLayout(), onCaption).kind, skin::FrameHit::Kind::Caption);
    const QPointF global = frame.mapToGlobal(QPointF(onCaption));
    // A real double-click arrives as press, release, double-click, release. Releases carry
    // NoButton as the button state and the others LeftButton.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(onCaption), global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &event);
    }
}

// Without a window manager a maximise request changes nothing: the frame
// then fills the screen's work area itself, and a restore brings back its
// normal geometry. Only an X server without a window manager shows this
// (run under xvfb-run with QT_QPA_PLATFORM=xcb); the offscreen platform
// maximises by itself as a window manager would.
TEST_F(MainFrameWindowTest, FillsTheWorkAreaWhenTheWindowSystemDoesNotMaximise) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs a bare X server";
    CMainFrame frame;
    frame.setGeometry(30, 40, 640, 480);
    frame.show();
    // The test waits until the window is mapped and exposed, so the geometry it records is the one
    // the window system applied.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return frame.isVisible() && frame.windowHandle()->isExposed(); }));
    const QRect normal = frame.geometry();
    frame.showMaximized();
    // After showMaximized the frame runs a maximize-check timer; once that stops, the frame has
    // decided whether to fill the work area itself.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !frame.IsTimerRunning(CMainFrame::kMaximizeCheckTimer); }));
    testsupport::PumpPending();
    EXPECT_TRUE(frame.isMaximized());
    // The frame fills the screen's available geometry, the work area.
    EXPECT_EQ(frame.geometry(), frame.screen()->availableGeometry());

    DoubleClickCaption(frame);
    testsupport::PumpPending();
    EXPECT_FALSE(frame.isMaximized());
    // The restore brings back exactly the geometry recorded before maximising.
    EXPECT_EQ(frame.geometry(), normal);
}

// The offscreen platform maximises as a window manager does; the frame
// leaves that geometry alone.
TEST_F(MainFrameWindowTest, KeepsTheWindowSystemsMaximise) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "needs a maximising platform";
    CMainFrame frame;
    frame.setGeometry(30, 40, 640, 480);
    frame.show();
    testsupport::PumpPending();
    frame.showMaximized();
    testsupport::PumpPending();
    const QRect maximised = frame.geometry();
    // A changed geometry confirms that the platform maximised the window on its own.
    ASSERT_NE(maximised, QRect(30, 40, 640, 480));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !frame.IsTimerRunning(CMainFrame::kMaximizeCheckTimer); }));
    testsupport::PumpPending();
    // After the check timer stops, the geometry is unchanged, so the frame did not impose its own
    // fill.
    EXPECT_EQ(frame.geometry(), maximised);
}

// A double-click on the caption maximises the frame and a second one
// restores it; the press before it starts no move of its own.
TEST_F(MainFrameWindowTest, CaptionDoubleClickMaximisesAndRestores) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) GTEST_SKIP() << "needs a maximising platform";
    CMainFrame frame;
    frame.setGeometry(30, 40, 640, 480);
    frame.show();
    testsupport::PumpPending();
    // If the press started a window move, the geometry compared after the restore would be
    // shifted.
    DoubleClickCaption(frame);
    testsupport::PumpPending();
    EXPECT_TRUE(frame.isMaximized());
    DoubleClickCaption(frame);
    testsupport::PumpPending();
    EXPECT_FALSE(frame.isMaximized());
    EXPECT_EQ(frame.geometry(), QRect(30, 40, 640, 480));
}

}  // namespace
