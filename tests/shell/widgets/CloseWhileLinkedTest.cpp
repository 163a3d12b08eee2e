#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/PendingAction.h"
#include "shell/CTolvaneApp.h"
#include "devices/CDevicePanelDlg.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "platform/ProfileSettings.h"
#include "platform/UdpSocket.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "shell/CMainFrame.h"
#include "shell/MainFrameFlagHandler.h"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(m_app.InitInstance());
    ASSERT_EQ(TargetIp(), linktest::PeerAddress());  // a loopback target before anything is sent
    ASSERT_NE(g_devicePanel, nullptr);
    ASSERT_TRUE(g_devicePanel->Link().StartLink());
    g_linkUp = true;
    ASSERT_TRUE(g_receiveThreadRunning);
    {
        SharedTablesLock lock;
        ASSERT_EQ(g_deviceCount, 1);
        g_deviceTable[0].name = "Renamed";
    }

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

}  // namespace
