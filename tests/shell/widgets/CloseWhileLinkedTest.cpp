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

#include <string>

namespace {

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

// Another program holds the database through the quit, so the link's end
// posts "Not stored in ..." as it ends, and the frame's close follows. The
// program runs its own loop, as it does: closing the last window would end it.
// The box is up while the frame's close comes and is tried again: the frame
// stays and the program does not quit until the box is answered, and quits
// after.
TEST_F(CloseWhileLinked, AQuitEndsTheProgramOnlyAfterTheBoxTheLinksEndPostedIsAnswered) {
    ASSERT_NO_FATAL_FAILURE(StartLinked());
    testsupport::HeldDatabaseLock otherProgram(m_file.path());
    ASSERT_NO_FATAL_FAILURE(otherProgram.Take());
    CMainFrame* frame = m_app.MainWindow();

    bool quit = false;
    const auto quitting = [&quit] { quit = true; };
    const QMetaObject::Connection lastClosed = QObject::connect(qApp, &QGuiApplication::lastWindowClosed, quitting);
    const QMetaObject::Connection aboutToQuit = QObject::connect(qApp, &QCoreApplication::aboutToQuit, quitting);

    bool boxUp = false;
    bool closeCame = false;
    bool frameShownWhileUp = false;
    bool quitWhileUp = true;
    m_boxes.WhileShown([&](const testsupport::RecordedBox& box) {
        if (!box.text.starts_with("Not stored in ")) return;
        boxUp = true;
        // The link has ended: the frame's pause runs out and it closes.
        closeCame = testsupport::PumpUntil(
            [&] { return quit || (!g_closePending && !frame->IsTimerRunning(CMainFrame::kCloseTimer)); },
            kQuitLimitMs);
        frame->OnTimer(CMainFrame::kFlagTimer);  // and tries again while the box is up
        testsupport::PumpPending();
        frameShownWhileUp = frame->isVisible();
        quitWhileUp = quit;
    });

    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] {
        ADD_FAILURE() << "the program did not quit";
        QCoreApplication::exit(1);
    });
    limit.start(kQuitLimitMs);
    // Closed from inside the program's loop.
    platform::PostToUiThread([frame] { frame->close(); });
    const int exitCode = QApplication::exec();
    limit.stop();
    QObject::disconnect(lastClosed);
    QObject::disconnect(aboutToQuit);
    m_boxes.WhileShown({});

    EXPECT_EQ(exitCode, 0);
    ASSERT_TRUE(boxUp) << "the link's end told nothing";
    EXPECT_TRUE(closeCame) << "the frame's close did not come while the box was up";
    EXPECT_TRUE(frameShownWhileUp) << "the frame closed under the box";
    EXPECT_FALSE(quitWhileUp) << "the program quit under the box";
    EXPECT_TRUE(quit);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(g_linkUp);
    EXPECT_FALSE(g_receiveThreadRunning);
}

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
