// Single Band Setup against the test peer over loopback: a receiver scans
// its band and the dialog closes mid-scan. The scan is ended first, the
// receiver goes back to its own setting, and the report lists follow after
// the gap.

#include "scan/SingleBandSetupModel.h"
#include "tests/scan/PeerReceiveTimes.h"
#include "tests/scan/ScriptedHost.h"
#include "tests/scan/SweepTestHelpers.h"
#include "tests/support/ClockFollower.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/PeerLinkFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>

namespace {

constexpr int kRxid = 5;

class SingleBandEndToEndTest : public linktest::PeerLinkFixture {
protected:
    void SetUp() override {
        PeerLinkFixture::SetUp();
        m_peer.SetResponder('D', [](const std::string&) {
            testpeer::StatusReply status;
            status.rxid = kRxid;
            status.name = "VOX5  ";
            status.mode = 1;
            status.channelOrKhz = 480000;
            status.group = 2;
            return std::vector<std::string>{testpeer::BuildFrame(status)};
        });
        // The band-scan command starts the scan, and sent again ends it.
        m_peer.SetResponder('A', [this](const std::string&) {
            if (m_bandScans++ % 2 == 0) return std::vector<std::string>{testpeer::BuildFrame(testpeer::ScanStartReply{kRxid, 1, 150})};
            return std::vector<std::string>{testpeer::BuildFrame(testpeer::ScanEndReply{kRxid})};
        });
        m_peer.SetResponder('C', [](const std::string&) {
            return std::vector<std::string>{testpeer::BuildFrame(testpeer::SettingDoneReply{kRxid, 0, 0})};
        });
        m_times.Install(m_peer);
    }

    bool FollowedUntil(const std::function<bool()>& condition) {
        return testsupport::PumpUntil([&] {
            m_follower.CatchUp();
            return condition();
        }, kWaitMs);
    }

    std::atomic<int> m_bandScans{0};
    scantest::PeerReceiveTimes m_times;
    testsupport::ClockFollower m_follower{m_clock};
    // The receiver is in Device1, linked and answered. The answer resumes the
    // reports: those lists are not the ones under test.
    void LinkTheReceiver(const std::string& lists) {
        AddRows({{1, kRxid, "VOX5", "A1", 0}});
        Connect();
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Answered(kRxid) && Received(lists) == 1; }, kWaitMs));
    }

    // The receiver ticked and its scan under way, the peer's record emptied.
    void StartScanning(SingleBandSetupModel& model) {
        model.Initialize();
        ASSERT_EQ(model.Receivers().size(), 1u);
        model.SetTicked(0, true);
        m_peer.ClearReceived();
        model.OnStart();
        ASSERT_TRUE(FollowedUntil([&] { return model.Scanning(); }));
    }

    scantest::ScriptedHost m_modelHost;
    PlotModel m_plot;
};

TEST_F(SingleBandEndToEndTest, ClosedMidScanTheReceiverEndsItsScanIsRestoredAndTheReportListsFollowAfterTheGap) {
    const std::string lists = BuildPortListFrame(0, std::vector<int>{kRxid});
    ASSERT_NO_FATAL_FAILURE(LinkTheReceiver(lists));
    {
        SingleBandSetupModel model(m_modelHost, TheLinkExchanges(), m_plot);
        ASSERT_NO_FATAL_FAILURE(StartScanning(model));
        model.Close();
    }  // the window has gone; the link completes what Close started

    const std::string bandScan = BuildBandScanFrame(kRxid, 1, 150, 0);
    const std::string restore = BuildSetFrequencyFrame(kRxid, "75300", 1, 2, 0);
    std::vector<std::string> texts;
    const auto listsAfterTheRestore = [&] {
        m_control.OnPendingActionTimer();  // only the link's own timer ticks now
        texts = m_peer.ReceivedTexts();
        const auto restored = std::find(texts.begin(), texts.end(), restore);
        return std::any_of(restored, texts.end(), [](const std::string& text) { return text.starts_with("%L"); });
    };
    ASSERT_TRUE(FollowedUntil(listsAfterTheRestore));

    std::vector<std::string> scanFrames;
    std::copy_if(texts.begin(), texts.end(), std::back_inserter(scanFrames),
                 [](const std::string& text) { return !text.starts_with("%D"); });
    ASSERT_GE(scanFrames.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(scanFrames.begin(), scanFrames.begin() + 5),
              (std::vector<std::string>{BuildStopReportsFrame(), bandScan, bandScan, restore,
                                        lists}))
        << "the scan ends before the restore, and the lists come after it";
    const std::optional<double> gap = m_times.GapMs(restore, lists);
    ASSERT_TRUE(gap.has_value());
    EXPECT_GE(*gap, scantest::kHundredMsGapFloorMs) << "the gap before the report lists holds on the wire";
    EXPECT_EQ(m_bandScans, 2);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "the restore's confirmation is nobody's";
    EXPECT_TRUE(FollowedUntil([] { return !g_settingsBusy; })) << "the reports resume with the lists";
}

TEST_F(SingleBandEndToEndTest, StopThenCloseBeforeTheScanEndsSendsTheCommandTwiceThenTheRestoreThenTheLists) {
    const std::string lists = BuildPortListFrame(0, std::vector<int>{kRxid});
    ASSERT_NO_FATAL_FAILURE(LinkTheReceiver(lists));
    {
        SingleBandSetupModel model(m_modelHost, TheLinkExchanges(), m_plot);
        ASSERT_NO_FATAL_FAILURE(StartScanning(model));
        model.OnStop();
        // Within the same 100 ms, before the dialog's tick takes the unit's 'J'.
        model.Close();
        EXPECT_TRUE(g_settingsBusy) << "the reports stay stopped until the lists";
    }

    const std::string bandScan = BuildBandScanFrame(kRxid, 1, 150, 0);
    const std::string restore = BuildSetFrequencyFrame(kRxid, "75300", 1, 2, 0);
    std::vector<std::string> texts;
    ASSERT_TRUE(FollowedUntil([&] {
        m_control.OnPendingActionTimer();  // only the link's own timer ticks now
        texts = m_peer.ReceivedTexts();
        const auto restored = std::find(texts.begin(), texts.end(), restore);
        return std::any_of(restored, texts.end(), [](const std::string& text) { return text.starts_with("%L"); });
    }));
    // The exchange is over: nothing of it can follow.
    EXPECT_TRUE(FollowedUntil([] {
        testsupport::TickLink();
        return TheLinkExchanges().Runner().Idle();
    }));
    texts = m_peer.ReceivedTexts();

    std::vector<std::string> scanFrames;
    std::copy_if(texts.begin(), texts.end(), std::back_inserter(scanFrames),
                 [](const std::string& text) { return !text.starts_with("%D"); });
    ASSERT_GE(scanFrames.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(scanFrames.begin(), scanFrames.begin() + 5),
              (std::vector<std::string>{BuildStopReportsFrame(), bandScan, bandScan, restore, lists}));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), bandScan), 2);
    EXPECT_EQ(m_bandScans, 2);
    const std::optional<double> gap = m_times.GapMs(restore, lists);
    ASSERT_TRUE(gap.has_value());
    EXPECT_GE(*gap, scantest::kHundredMsGapFloorMs) << "the gap before the report lists holds on the wire";
    EXPECT_TRUE(FollowedUntil([] { return !g_settingsBusy; }));
}

}  // namespace
