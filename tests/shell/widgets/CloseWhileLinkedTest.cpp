#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/PendingAction.h"
#include "shell/CTolvaneApp.h"
#include "devices/CDevicePanelDlg.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "platform/ProfileSettings.h"
#include "platform/UdpSocket.h"
#include "platform/UiThread.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "shell/CMainFrame.h"
#include "shell/MainFrameFlagHandler.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <iterator>
#include <optional>
#include <string>

namespace {

// The stop signals as a program started from a terminal finds them: a test
// program that a script started in the background finds SIGINT ignored, and
// the program leaves an ignored signal so. Given back at the end.
class DefaultStopSignals {
public:
    DefaultStopSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) m_saved[i] = std::signal(kSignals[i], SIG_DFL);
    }
    ~DefaultStopSignals() {
        for (std::size_t i = 0; i < std::size(kSignals); ++i) std::signal(kSignals[i], m_saved[i]);
    }
    DefaultStopSignals(const DefaultStopSignals&) = delete;
    DefaultStopSignals& operator=(const DefaultStopSignals&) = delete;

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    void (*m_saved[std::size(kSignals)])(int) = {};
};

// Closing the main window while linked: link control disconnects on its next
// tick, and the frame closes once the receive thread has ended.
class CloseWhileLinked : public testing::Test {
protected:
    void SetUp() override {
        platform::SetProfilePath(m_profileDir.path().toStdString() + "/profile.ini");
        ASSERT_TRUE(platform::WriteProfileString("U_FONT_SECTION", "hostip", linktest::PeerAddress()));
        g_database.SetFilePath(m_file.path());
        testsupport::DatabaseRows(m_file.path()).Devices({{1, 4, "Four"}});
        SetLinkBindAddress(linktest::ProgramAddress());
        g_udpPort = FreePort();
    }
    void TearDown() override { m_app.ExitInstance(0); }
    // Up and linked, the receiver renamed since it was loaded, so that the
    // link's end has its row to write back.
    void StartLinked() {
        ASSERT_TRUE(m_app.InitInstance());
        ASSERT_EQ(TargetIp(), linktest::PeerAddress());  // a loopback target before anything is sent
        ASSERT_NE(g_devicePanel, nullptr);
        ASSERT_TRUE(g_devicePanel->Link().StartLink());
        g_linkUp = true;
        ASSERT_TRUE(g_receiveThreadRunning);
        SharedTablesLock lock;
        ASSERT_EQ(g_deviceCount, 1);
        g_deviceTable[0].name = "Renamed";
    }
    static int FreePort() {
        platform::UdpSocket probe;
        EXPECT_TRUE(probe.Open({linktest::ProgramAddress(), 0, false, false}));
        return probe.LocalEndpoint() ? probe.LocalEndpoint()->port : LINK_UDP_PORT;
    }

    testsupport::SharedStateReset m_sharedState;
    QTemporaryDir m_profileDir;
    testsupport::TempDatabase m_file;
    testsupport::MessageBoxRecorder m_boxes;
    DefaultStopSignals m_stopSignals;  // before the application takes them
    CTolvaneApp m_app;
};

TEST_F(CloseWhileLinked, TheFrameClosesAfterTheDisconnectAndTheThreadsEnd) {
    ASSERT_NO_FATAL_FAILURE(StartLinked());

    CMainFrame* frame = m_app.MainWindow();
    frame->close();
    EXPECT_TRUE(frame->isVisible());  // deferred while linked
    EXPECT_TRUE(g_closeRequested);

    ASSERT_TRUE(testsupport::PumpUntil([&] { return !frame->isVisible(); }));
    EXPECT_FALSE(g_linkUp);
    EXPECT_FALSE(g_closeRequested);
    EXPECT_FALSE(g_receiveThreadRunning);
    RecordsetPtr rows = g_database.GetRecordSet("select Name from Device1 where SerialID=?", {1});
    EXPECT_EQ(rows->GetText("Name"), "Renamed");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// How long a quit may take before a test gives up on it: far beyond the
// link's end with a locked database (one busy timeout) and the frame's pause.
constexpr int kQuitLimitMs = 30000;

// How the program is asked to close: the window's close button, or a stop
// signal (kill, Ctrl+C in the terminal, the terminal closing).
struct CloseAsk {
    const char* name;
    int signal;  // 0: the window's close button
};
using testsupport::PrintTo;

const CloseAsk kWindowClose{"WindowClose", 0};
const CloseAsk kSigterm{"SIGTERM", SIGTERM};
const CloseAsk kSigint{"SIGINT", SIGINT};
const CloseAsk kSighup{"SIGHUP", SIGHUP};

// A signal the program does not catch would end the test program: it is
// raised only once the program has a handler for it.
bool CaughtByTheProgram(int signal) {
    struct sigaction current = {};
    if (::sigaction(signal, nullptr, &current) != 0) return false;
    return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
}

// False when it could not be asked (the program then quits).
bool AskToClose(const CloseAsk& ask, CMainFrame* frame) {
    if (ask.signal == 0) {
        frame->close();
        return true;
    }
    if (!CaughtByTheProgram(ask.signal)) {
        ADD_FAILURE() << ask.name << " is not caught: it would end the program at once";
        QCoreApplication::exit(1);
        return false;
    }
    EXPECT_EQ(::raise(ask.signal), 0);
    return true;
}

// Another program holds the database through the quit, so the link's end
// posts "Not stored in ..." as it ends, and the frame's close follows. The
// program runs its own loop, as it does: closing the last window would end it.
class QuitWithTheDatabaseLocked : public CloseWhileLinked {
protected:
    void SetUp() override {
        CloseWhileLinked::SetUp();
        m_lastClosed = QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [this] { m_quit = true; });
        m_aboutToQuit = QObject::connect(qApp, &QCoreApplication::aboutToQuit, [this] { m_quit = true; });
    }
    void TearDown() override {
        QObject::disconnect(m_lastClosed);
        QObject::disconnect(m_aboutToQuit);
        m_boxes.WhileShown({});
        m_otherProgram.reset();
        CloseWhileLinked::TearDown();
    }
    void StartLinkedWithTheDatabaseLocked() {
        ASSERT_NO_FATAL_FAILURE(StartLinked());
        ASSERT_NO_FATAL_FAILURE(m_otherProgram.emplace(m_file.path()).Take());
    }
    // Runs the program's loop, the given task posted to it, until the
    // program quits; returns the loop's exit code.
    int RunProgram(std::function<void()> task) {
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [] {
            ADD_FAILURE() << "the program did not quit";
            QCoreApplication::exit(1);
        });
        limit.start(kQuitLimitMs);
        platform::PostToUiThread(std::move(task));
        const int exitCode = QApplication::exec();
        limit.stop();
        return exitCode;
    }
    // The link's end has run: the receive thread has ended and the names
    // were tried in the database, which refused them.
    static bool LinksEndHasRun(const testsupport::RecordedBox& box) {
        return box.text.starts_with("Not stored in ") && !g_linkUp && !g_receiveThreadRunning;
    }

    std::optional<testsupport::HeldDatabaseLock> m_otherProgram;
    bool m_quit = false;
    QMetaObject::Connection m_lastClosed;
    QMetaObject::Connection m_aboutToQuit;
};

// The box is up while the frame's close comes and is tried again: the frame
// stays and the program does not quit until the box is answered, and quits
// after. A stop signal asks for the same close as the window's close button.
class AQuit : public QuitWithTheDatabaseLocked, public testing::WithParamInterface<CloseAsk> {};

TEST_P(AQuit, EndsTheProgramOnlyAfterTheBoxTheLinksEndPostedIsAnswered) {
    ASSERT_NO_FATAL_FAILURE(StartLinkedWithTheDatabaseLocked());
    CMainFrame* frame = m_app.MainWindow();

    bool boxUp = false;
    bool linksEndRan = false;
    bool closeCame = false;
    bool frameShownWhileUp = false;
    bool quitWhileUp = true;
    m_boxes.WhileShown([&](const testsupport::RecordedBox& box) {
        if (!box.text.starts_with("Not stored in ")) return;
        boxUp = true;
        linksEndRan = LinksEndHasRun(box);
        // The link has ended: the frame's pause runs out and it closes.
        closeCame = testsupport::PumpUntil(
            [&] { return m_quit || (!g_closePending && !frame->IsTimerRunning(CMainFrame::kCloseTimer)); },
            kQuitLimitMs);
        frame->OnTimer(CMainFrame::kFlagTimer);  // and tries again while the box is up
        testsupport::PumpPending();
        frameShownWhileUp = frame->isVisible();
        quitWhileUp = m_quit;
    });

    // Asked from inside the program's loop.
    const int exitCode = RunProgram([this, frame] {
        if (!AskToClose(GetParam(), frame)) return;
        EXPECT_TRUE(testsupport::PumpUntil([] { return g_quitting.load(); }, kQuitLimitMs))
            << "the close was not asked for";
    });

    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(boxUp) << "the link's end told nothing";
    EXPECT_TRUE(linksEndRan);
    EXPECT_TRUE(closeCame) << "the frame's close did not come while the box was up";
    EXPECT_TRUE(frameShownWhileUp) << "the frame closed under the box";
    EXPECT_FALSE(quitWhileUp) << "the program quit under the box";
    EXPECT_TRUE(m_quit);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(g_linkUp);
    EXPECT_FALSE(g_receiveThreadRunning);
}

INSTANTIATE_TEST_SUITE_P(Asked, AQuit, testing::Values(kWindowClose, kSigterm, kSigint, kSighup),
                         [](const testing::TestParamInfo<CloseAsk>& info) { return info.param.name; });

// A stop signal while Device Setting is open, where the window's close
// button cannot be pressed: the dialog closes as its close button closes it,
// and then the window, once the link has ended whole.
TEST_F(CloseWhileLinked, AStopSignalClosesTheDialogOverTheWindowAndThenTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartLinked());
    CMainFrame* frame = m_app.MainWindow();

    bool closedBySignal = false;
    const testsupport::ModalDriver dialog([&](QDialog& open) {
        if (!AskToClose(kSigterm, frame)) return;
        closedBySignal = testsupport::PumpUntil([&open] { return !open.isVisible(); }, kQuitLimitMs);
    });
    g_devicePanel->OnDeviceSetting();

    EXPECT_TRUE(testsupport::PumpUntil([frame] { return !frame->isVisible(); }, kQuitLimitMs));
    EXPECT_TRUE(dialog.Opened());
    EXPECT_TRUE(closedBySignal) << "the dialog stayed open";
    EXPECT_FALSE(g_linkUp);
    EXPECT_FALSE(g_receiveThreadRunning);
}

// A stop signal while the program is already closing ends it as soon as the
// link's end has run, without waiting for the box that end posted: once the
// link's end is under way, or once only the box holds the close.
struct SecondAsk {
    const char* name;
    CloseAsk first;
    int second;
    bool whileTheLinkCloses;  // else while the box is up
};

class ASecondSignal : public QuitWithTheDatabaseLocked, public testing::WithParamInterface<SecondAsk> {};

TEST_P(ASecondSignal, EndsTheProgramOnceTheLinksEndHasRunWithoutTheBoxAnswered) {
    const SecondAsk& ask = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartLinkedWithTheDatabaseLocked());
    CMainFrame* frame = m_app.MainWindow();

    bool boxUp = false;
    bool linksEndRan = false;
    bool quitWhileUp = false;
    bool frameShownAtQuit = true;
    m_boxes.WhileShown([&](const testsupport::RecordedBox& box) {
        if (!box.text.starts_with("Not stored in ")) return;
        boxUp = true;
        linksEndRan = LinksEndHasRun(box);
        if (!ask.whileTheLinkCloses) {
            // Only the box holds the close now.
            testsupport::PumpUntil(
                [&] { return m_quit || (!g_closePending && !frame->IsTimerRunning(CMainFrame::kCloseTimer)); },
                kQuitLimitMs);
            frame->OnTimer(CMainFrame::kFlagTimer);
            EXPECT_FALSE(m_quit) << "the program quit before the second signal";
            AskToClose({"second", ask.second}, frame);
        }
        quitWhileUp = testsupport::PumpUntil([&] { return m_quit; }, kQuitLimitMs);
        frameShownAtQuit = frame->isVisible();
    });

    const int exitCode = RunProgram([&] {
        if (!AskToClose(ask.first, frame) || !ask.whileTheLinkCloses) return;
        ASSERT_TRUE(testsupport::PumpUntil([] { return g_devicePanel->Link().Closing(); }, kQuitLimitMs));
        AskToClose({"second", ask.second}, frame);
    });

    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(boxUp) << "the link's end told nothing";
    EXPECT_TRUE(linksEndRan) << "the program quit before the link's end had run";
    EXPECT_TRUE(quitWhileUp) << "the program waited for the box";
    EXPECT_FALSE(frameShownAtQuit);
    EXPECT_FALSE(g_linkUp);
    EXPECT_FALSE(g_receiveThreadRunning);
}

INSTANTIATE_TEST_SUITE_P(
    During, ASecondSignal,
    testing::Values(SecondAsk{"SigtermWhileTheLinkCloses", kSigterm, SIGTERM, true},
                    SecondAsk{"SigintWhileTheBoxIsUp", kSigint, SIGINT, false},
                    SecondAsk{"SighupAfterTheWindowsCloseWhileTheBoxIsUp", kWindowClose, SIGHUP, false}),
    [](const testing::TestParamInfo<SecondAsk>& info) { return info.param.name; });

// The panel's Device Setting pressed while the program quits, while the link
// closes or after it has ended and before the frame has closed: nothing
// opens on the way out, and the program quits.
enum class Pressed { WhileTheLinkCloses, AfterTheLinksEnd };

class QuitWithAnActionPressed : public CloseWhileLinked, public testing::WithParamInterface<Pressed> {};

TEST_P(QuitWithAnActionPressed, OpensNoDialogAndQuits) {
    ASSERT_NO_FATAL_FAILURE(StartLinked());
    // Held, the database keeps the link's end open for one busy timeout.
    testsupport::HeldDatabaseLock otherProgram(m_file.path());
    ASSERT_NO_FATAL_FAILURE(otherProgram.Take());
    CMainFrame* frame = m_app.MainWindow();

    const testsupport::ModalDriver dialog([](QDialog&) {}, testsupport::ModalDriver::Opening::Optional);
    frame->close();
    if (GetParam() == Pressed::WhileTheLinkCloses) {
        ASSERT_TRUE(testsupport::PumpUntil([] { return g_devicePanel->Link().Closing(); }, kQuitLimitMs));
    } else {
        ASSERT_TRUE(testsupport::PumpUntil([] { return !g_closeRequested; }, kQuitLimitMs));
        ASSERT_TRUE(frame->isVisible()) << "the frame pauses before it closes";
    }
    g_devicePanel->OnDeviceSetting();

    EXPECT_TRUE(testsupport::PumpUntil([frame] { return !frame->isVisible(); }, kQuitLimitMs));
    EXPECT_FALSE(dialog.Opened()) << "a dialog opened on the way out";
    EXPECT_EQ(g_pendingAction, ACTION_NONE);
}

INSTANTIATE_TEST_SUITE_P(Pressed, QuitWithAnActionPressed,
                         testing::Values(Pressed::WhileTheLinkCloses, Pressed::AfterTheLinksEnd),
                         [](const testing::TestParamInfo<Pressed>& info) {
                             return info.param == Pressed::WhileTheLinkCloses ? "WhileTheLinkCloses"
                                                                               : "AfterTheLinksEnd";
                         });

}  // namespace
