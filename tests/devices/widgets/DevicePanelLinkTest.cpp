#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/DialogTable.h"
#include "app/PendingAction.h"
#include "devices/CDevicePanelDlg.h"
#include "link/LinkFlags.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"
#include "ui/PngButton.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

namespace {

class DevicePanelLinkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_file.OpenAsProgramDatabase());
        testsupport::DatabaseRows(m_file.path()).Devices({{1, 3, "R3"}, {2, 8, "R8"}});
        m_panel = std::make_unique<CDevicePanelDlg>(&m_host);
    }
    void TearDown() override { m_panel.reset(); }
    static void SetOnline(int rxid, bool online) {
        SharedTablesLock lock;
        g_linkData.status[rxid].online = online ? 1 : 0;
    }

    testsupport::SharedStateReset m_sharedState;
    testsupport::TempDatabase m_file;
    testsupport::MessageBoxRecorder m_boxes;
    QWidget m_host;
    std::unique_ptr<CDevicePanelDlg> m_panel;
};

TEST_F(DevicePanelLinkTest, ThePanelRunsThePendingActionAndOfflineTimersFromTheStart) {
    EXPECT_TRUE(m_panel->IsTimerRunning(LinkControl::TIMER_PENDING_ACTION));
    EXPECT_TRUE(m_panel->IsTimerRunning(LinkControl::TIMER_OFFLINE_CHECK));
    EXPECT_FALSE(m_panel->IsTimerRunning(LinkControl::TIMER_POLL_RETRY));
}

TEST_F(DevicePanelLinkTest, ThePollRetryTimerStartsFromAnyThreadAndStops) {
    std::thread([&] { m_panel->StartPollRetryTimer(); }).join();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_panel->IsTimerRunning(LinkControl::TIMER_POLL_RETRY); }));
    m_panel->StopPollRetryTimer();
    EXPECT_FALSE(m_panel->IsTimerRunning(LinkControl::TIMER_POLL_RETRY));
}

TEST_F(DevicePanelLinkTest, StatusCaptionFollowsTheConnectedState) {
    EXPECT_EQ(m_panel->StatusButton()->text(), QStringLiteral("已断开"));
    m_panel->m_statusConnected = 1;
    m_panel->SetLanguage();
    EXPECT_EQ(m_panel->StatusButton()->text(), QStringLiteral("已连接"));
    m_panel->ShowDisconnected();
    EXPECT_EQ(m_panel->m_statusConnected, 0);
    EXPECT_EQ(m_panel->StatusButton()->text(), QStringLiteral("已断开"));
}

TEST_F(DevicePanelLinkTest, IndicatorsFollowTheOnlineStateOfTheStripsReceiver) {
    g_linkUp = true;  // a receiver shows online only while the link is up
    SetOnline(8, true);
    EXPECT_TRUE(m_panel->RefreshIndicator(8));
    EXPECT_EQ(g_channelStrips[1]->OnlineIndicatorState(), 1);
    EXPECT_EQ(g_channelStrips[0]->OnlineIndicatorState(), 0);
    EXPECT_FALSE(m_panel->RefreshIndicator(40));  // no strip shows it

    m_panel->ResetStripsAfterDisconnect();
    EXPECT_EQ(g_channelStrips[1]->OnlineIndicatorState(), 1);  // still online in its record
    SetOnline(8, false);
    m_panel->ResetStripsAfterDisconnect();
    EXPECT_EQ(g_channelStrips[1]->OnlineIndicatorState(), 0);
}

TEST_F(DevicePanelLinkTest, APendingCodeOpensItsDialogFromTheTableOnTheNextTick) {
    QWidget* parent = nullptr;
    int runs = 0;
    ScopedDialogRunner scripted(ACTION_SPECTRUM_ANALYZER, [&](QWidget* owner) {
        parent = owner;
        ++runs;
        return IDCANCEL;
    });
    g_pendingAction = ACTION_SPECTRUM_ANALYZER;
    ASSERT_TRUE(testsupport::PumpUntil([&] { return runs > 0; }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(parent, m_panel.get());
    EXPECT_EQ(g_pendingAction, 0);
}

TEST_F(DevicePanelLinkTest, RefreshDeviceButtonWhileDownSaysCannotConnect) {
    m_panel->RefreshButton()->click();
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].kind, platform::MessageBoxKind::Skinned);
    EXPECT_EQ(m_boxes.Boxes()[0].text, "Cannot connect!");
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Warming");
}

}  // namespace
