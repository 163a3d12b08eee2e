// The link's exchanges: holds on the reports and the busy flag derived from
// them, report lists that wait for the last hold, steps woken by the link's
// own single-shot timer, and actions that wait for a receiver's exchanges.

#include "app/DeviceTables.h"
#include "link/CommandFrames.h"
#include "link/LinkExchanges.h"
#include "link/LinkFlags.h"
#include "tests/support/EventLoop.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/SharedStateReset.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class LinkExchangesTest : public testing::Test {
protected:
    void SetUp() override {
        SharedTablesLock lock;
        for (int rxid : {3, 7}) {
            DeviceEntry& entry = g_deviceTable[g_deviceCount++];
            entry = DeviceEntry{};
            entry.id = rxid;
            entry.answered = 1;
            g_onlineReceivers.Append(rxid);
        }
    }

    static std::vector<std::string> Lists() {
        const int online[] = {3, 7};
        return {BuildPortListFrame(0, online)};
    }

    testsupport::SharedStateReset m_sharedState;
    testsupport::RecordedCommands m_sent;
};

TEST_F(LinkExchangesTest, TheBusyFlagFollowsTheHoldsAndTheLastOneToDropResumesTheReports) {
    LinkExchanges& exchanges = TheLinkExchanges();
    LinkExchanges::Hold setting = exchanges.HoldReports();
    LinkExchanges::Hold sweep = exchanges.HoldReports();
    EXPECT_EQ(exchanges.Holds(), 2);
    EXPECT_TRUE(g_settingsBusy);
    exchanges.RequestReportLists();  // asked for meanwhile: waits for the last hold
    setting.reset();
    EXPECT_TRUE(g_settingsBusy) << "the sweep still holds the reports";
    EXPECT_TRUE(m_sent.Frames().empty());
    LinkExchanges::Hold copy = sweep;
    sweep.reset();
    EXPECT_TRUE(g_settingsBusy) << "a copy of a hold holds";
    EXPECT_TRUE(m_sent.Frames().empty());
    copy.reset();
    EXPECT_EQ(exchanges.Holds(), 0);
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_EQ(m_sent.Frames(), Lists()) << "once, when the last hold dropped";
}

TEST_F(LinkExchangesTest, ListsAskedForOnAnotherThreadGoThroughTheRunnerOnTheUiThread) {
    std::thread receiver([] { TheLinkExchanges().RequestReportLists(); });
    receiver.join();
    EXPECT_TRUE(m_sent.Frames().empty()) << "nothing leaves from the other thread";
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !m_sent.Frames().empty(); }));
    EXPECT_EQ(m_sent.Frames(), Lists());
}

// No tick of the link's 100 ms timer here: the single-shot timer armed for
// the next due step alone takes the sequence through its gaps.
TEST_F(LinkExchangesTest, StepsLeaveWhenDueWithoutTheLinksTick) {
    LinkExchanges& exchanges = TheLinkExchanges();
    bool done = false;
    exchanges.Start(3,
                    {{[](DeviceCommands& commands) { commands.SendStatusQuery(1, 0, 1); }, 30},
                     {[](DeviceCommands& commands) { commands.SendStatusQuery(2, 0, 1); }, 30},
                     {[](DeviceCommands& commands) { commands.SendStatusQuery(3, 0, 1); }, 0}},
                    [&done] { done = true; });
    EXPECT_EQ(m_sent.Frames().size(), 1u);
    EXPECT_TRUE(exchanges.IsTimerRunning(LinkExchanges::TIMER_NEXT_STEP));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return done; }));
    EXPECT_EQ(m_sent.Frames().size(), 3u);
    EXPECT_FALSE(exchanges.IsTimerRunning(LinkExchanges::TIMER_NEXT_STEP)) << "nothing left to wake for";
}

TEST_F(LinkExchangesTest, AnActionWaitsForTheReceiversExchangeToEndItsConfirmationIncluded) {
    testsupport::ScopedManualClock clock;
    LinkExchanges& exchanges = TheLinkExchanges();
    LinkExchanges::Exchange setting;
    setting.target = 3;
    setting.steps = {{[](DeviceCommands& commands) { commands.SendStopReports(1); }, 100},
                     {[](DeviceCommands& commands) { commands.SendSetRxid(3, 9, 0, 1); }, 0}};
    setting.awaited = Confirmation::SettingDone;
    setting.answering = {3, 9};
    exchanges.Run(std::move(setting));
    std::vector<std::string> ran;
    exchanges.AfterExchangesOf(3, [&ran] { ran.push_back("after 3"); });
    exchanges.AfterExchangesOf(7, [&ran] { ran.push_back("after 7"); });
    EXPECT_EQ(ran, std::vector<std::string>{"after 7"}) << "nothing runs for 7";
    testsupport::RunLinkFor(clock, 200);
    EXPECT_EQ(ran.size(), 1u) << "its frames are out; it waits for the answer";
    RaiseConfirmation(Confirmation::SettingDone, 9);
    testsupport::RunLinkFor(clock, 10);
    EXPECT_EQ(ran, (std::vector<std::string>{"after 7", "after 3"}));
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_EQ(m_sent.Frames().back(), Lists().back());
}

}  // namespace
