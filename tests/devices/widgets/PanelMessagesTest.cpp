// The panel effects of the reply decoder, posted as messages and carried out
// on the UI thread by the device panel.

#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "app/Language.h"
#include "devices/CDevicePanelDlg.h"
#include "devices/PanelEffectsPoster.h"
#include "devices/PanelMessageHandler.h"
#include "devices/StripRefreshQueue.h"
#include "link/LinkFlags.h"
#include "ui/PngButton.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

class PanelMessages : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(file.OpenAsProgramDatabase());
        // Strips 0..2 show RXIDs 3, 4 and 6.
        testsupport::DatabaseRows(file.path()).Devices({{1, 3, "A"}, {2, 4, "B"}, {3, 6, "C"}});
        panel = std::make_unique<CDevicePanelDlg>(&host);
    }
    static CChannelPanelDlg& Strip(int k) { return *g_channelStrips[k]; }

    testsupport::SharedStateReset sharedState;
    testsupport::TempDatabase file;
    testsupport::MessageBoxRecorder recorder;
    QWidget host;
    std::unique_ptr<CDevicePanelDlg> panel;
    // The effects the panel's own reply decoder posts to it.
    PanelEffectsPoster& Poster() { return panel->Effects(); }
};

TEST_F(PanelMessages, RefreshReadsTheTablesWhenItRuns) {
    g_linkUp = true;
    {
        SharedTablesLock lock;
        g_linkData.status[4].name = "OLD";
        g_linkData.status[4].frequencyKhz = 470125.0f;
        g_linkData.status[4].online = 1;
    }
    Poster().RefreshStrip(4);
    {
        SharedTablesLock lock;
        g_linkData.status[4].name = "NEW";  // a later reply before the refresh runs
    }
    EXPECT_EQ(Strip(1).View().name, "--");  // posted, not yet carried out
    testsupport::PumpPending();
    EXPECT_EQ(Strip(1).View().name, "NEW");
    EXPECT_EQ(Strip(1).View().frequency, "470.125");
    EXPECT_EQ(Strip(1).OnlineIndicatorState(), 1);
    EXPECT_EQ(Strip(0).View().name, "--");
}

TEST_F(PanelMessages, StripOperationsReachTheirStrips) {
    g_linkUp = true;
    Strip(2).HideSlot();
    Strip(2).m_deviceId = 3;  // a hidden strip with the same RXID after a shown one
    const StripView hiddenBefore = Strip(2).View();
    {
        SharedTablesLock lock;
        g_linkData.status[3].name = "LIVE";
        g_linkData.status[3].online = 1;
        g_linkData.status[3].afLevel = 200;  // thresholds 0: every cell
        g_linkData.status[6].online = 1;
    }
    Poster().RefreshLevels(3);
    Poster().RefreshIndicator(3);
    Poster().UpdateNameLabel(3);
    Poster().ResetMeters(6);
    Poster().RefreshStrip(9);  // no strip shows 9
    testsupport::PumpPending();
    EXPECT_EQ(Strip(0).View().name, "LIVE");
    EXPECT_EQ(Strip(0).View().afCells, 7);
    EXPECT_EQ(Strip(0).OnlineIndicatorState(), 1);
    EXPECT_EQ(Strip(1).View().afCells, 0);
    EXPECT_EQ(Strip(2).View(), hiddenBefore);  // hidden, and not the first strip of 3
}

TEST_F(PanelMessages, IdLabelMoveChangesEveryShownStripOfTheOldRxid) {
    Strip(2).ShowSlot(3);
    Poster().UpdateIdLabel(3, 9);
    testsupport::PumpPending();
    for (int k : {0, 2}) {
        EXPECT_EQ(Strip(k).m_deviceId, 9);
        EXPECT_EQ(Strip(k).View().id, "9");
    }
    EXPECT_EQ(Strip(1).m_deviceId, 4);
}

TEST_F(PanelMessages, StatusCaptionAndPollTimer) {
    ASSERT_EQ(g_language, 2);
    g_linkUp = true;
    Poster().SetStatusConnected(true);
    Poster().StartStatusPollTimer();
    testsupport::PumpPending();
    EXPECT_EQ(panel->m_statusConnected, 1);
    EXPECT_EQ(panel->StatusButton()->text(), QString("已连接"));
    EXPECT_EQ(panel->StatusButton()->m_checked, 1);  // the lit face
    EXPECT_TRUE(panel->IsTimerRunning(80));

    Poster().SetStatusConnected(false);
    testsupport::PumpPending();
    EXPECT_EQ(panel->m_statusConnected, 0);
    EXPECT_EQ(panel->StatusButton()->text(), QString("已断开"));
    EXPECT_EQ(panel->StatusButton()->m_checked, 0);
    panel->KillTimer(80);
}

TEST_F(PanelMessages, AHelloReplyArrivingAfterTheDisconnectChangesNothing) {
    g_linkUp = false;
    Poster().SetStatusConnected(true);
    Poster().StartStatusPollTimer();
    testsupport::PumpPending();
    EXPECT_EQ(panel->m_statusConnected, 0);
    EXPECT_EQ(panel->StatusButton()->text(), QString("已断开"));
    EXPECT_FALSE(panel->IsTimerRunning(80));
}

TEST_F(PanelMessages, CaptionTable) {
    EXPECT_EQ(StatusCaption(1, 1), "Connect");
    EXPECT_EQ(StatusCaption(0, 1), "Disconnect");
    EXPECT_EQ(StatusCaption(1, 2), "已连接");
    EXPECT_EQ(StatusCaption(0, 2), "已断开");
    EXPECT_EQ(StatusCaption(1, 3), std::nullopt);
}

TEST_F(PanelMessages, NoticeFromTheReceiveThreadIsShownWithoutTheThreadWaiting) {
    std::promise<void> returned;
    std::future<void> done = returned.get_future();
    std::thread receiver([&] {
        std::string text = "RXID is Out of range.";
        Poster().ShowNotice(text);
        text = "overwritten";  // the box keeps its own copy
        returned.set_value();
    });
    // Nobody serves the UI thread yet: the thread comes back all the same.
    const bool waited =
        done.wait_for(std::chrono::milliseconds(testsupport::kFailSafeMs)) != std::future_status::ready;
    // A thread that waits is let go before the checks, so that a failure never hangs.
    testsupport::PumpUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    receiver.join();
    EXPECT_FALSE(waited);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !recorder.Boxes().empty(); }));
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].kind, platform::MessageBoxKind::Standard);
    EXPECT_EQ(recorder.Boxes()[0].text, "RXID is Out of range.");
}

// The decoder and its effects belong to the panel that owns the link: a
// second panel coming and going does not take them away from the first.
TEST_F(PanelMessages, APanelKeepsItsOwnReceivePathWhenAnotherComesAndGoes) {
    auto other = std::make_unique<CDevicePanelDlg>(&host);
    EXPECT_NE(&other->Effects(), &Poster());
    other.reset();
    std::thread worker([&] { Poster().ShowNotice("RXID is Out of range."); });
    EXPECT_TRUE(testsupport::PumpUntil([&] { return !recorder.Boxes().empty(); }));
    worker.join();
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"RXID is Out of range."});
}

TEST_F(PanelMessages, MessagesToAGonePanelAreDropped) {
    const platform::WindowHandle handle = panel->Handle();
    panel.reset();
    StripRefreshQueue refreshes;
    PanelEffectsPoster late(refreshes, handle);
    late.RefreshStrip(3);
    late.ShowNotice("Rxid repeat.");
    testsupport::PumpPending();
    EXPECT_TRUE(recorder.Boxes().empty());
}

}  // namespace
