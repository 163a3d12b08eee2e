// Multi Band Setup against the test peer over loopback: two receivers answer,
// the unit sweeps a band with strong carriers, Calculate plans around them
// as the plan-search entry does on its own, and a planned frequency goes to
// a receiver, which confirms it.

#include "app/SweepSnapshot.h"
#include "plan/LoggingPlanSink.h"
#include "plan/PlanEntries.h"
#include "scan/MultiBandSetupModel.h"
#include "tests/scan/MultiBandFixture.h"
#include "tests/scan/PeerReceiveTimes.h"
#include "tests/support/ClockFollower.h"
#include "tests/support/PeerLinkFixture.h"
#include "tools/testpeer/SweepResponder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int kBandNo = 1;  // A1: 470 to 510 MHz
constexpr int kCentreKHz = 490000;
constexpr int kSpanKHz = 40000;
const std::vector<testpeer::SweepCarrier> kCarriers = {{476000, 120}, {493500, 110}, {502000, 90}};

class MultiBandEndToEndTest : public linktest::PeerLinkFixture {
protected:
    void SetUp() override {
        PeerLinkFixture::SetUp();
        m_peer.SetResponder('D', [](const std::string& query) {
            return std::vector<std::string>{StatusReply(std::atoi(query.substr(4, 2).c_str()))};
        });
        m_peer.SetResponder('C', [](const std::string& command) {
            // "%C0B" + RXID: the receiver confirms the setting.
            testpeer::SettingDoneReply done;
            done.rxid = std::atoi(command.substr(4, 2).c_str());
            return std::vector<std::string>{testpeer::BuildFrame(done)};
        });
        testpeer::SweepResponder({.carriers = kCarriers}).Install(m_peer);
    }

    void TearDown() override {
        EXPECT_TRUE(ThePlanCalculation().WaitUntilIdle(std::chrono::milliseconds(60000)));
        m_model.Close();
        testsupport::PumpPending();
        PeerLinkFixture::TearDown();
    }

    // A receiver of band A1 in direct-frequency mode.
    static std::string StatusReply(int rxid) {
        testpeer::StatusReply status;
        status.rxid = rxid;
        status.name = "MIC" + std::to_string(rxid) + "  ";
        status.bandNo = kBandNo;
        status.mode = 1;
        status.channelOrKhz = 480000 + 10000 * rxid;
        return testpeer::BuildFrame(status);
    }

    static bool Online(int rxid) {
        SharedTablesLock lock;
        return g_linkData.status[rxid].online != 0;
    }

    // Where the snapshot keeps a carrier: its sweep point, floored to the raster.
    static double KeptCarrierMHz(int frequencyKHz) {
        const int point = testpeer::SweepResponder::NearestPoint(kCentreKHz, kSpanKHz, frequencyKHz);
        return SnapshotRasterKHz(testpeer::SweepPointKHz(kCentreKHz, kSpanKHz, point) / 1000.0) / 1000.0;
    }

    // The link's sequences wait their gaps on the program's clock.
    bool FollowedUntil(const std::function<bool()>& condition) {
        return testsupport::PumpUntil([&] {
            m_follower.CatchUp();
            return condition();
        }, kWaitMs);
    }

    testsupport::ClockFollower m_follower{m_clock};
    scantest::PeerReceiveTimes m_times;  // stamps until the peer stops in TearDown
    scantest::ScriptedHost m_modelHost;
    MultiBandSetupModel m_model{m_modelHost, TheLinkExchanges()};
};

TEST_F(MultiBandEndToEndTest, SweepCalculateAndSendAPlannedFrequency) {
    AddRows({{1, 1, "One", "A1", 0}, {2, 2, "Two", "A1", 1}});
    Connect();
    ASSERT_TRUE(testsupport::PumpUntil([] { return Online(1) && Online(2) && CountAnsweredDevices() == 2; }));

    const int port0[] = {1};
    const int port1[] = {2};
    // Each status reply asks for the report lists; the link sends them in
    // turn, each pair carrying both receivers once both have answered. Once
    // the link is idle and the peer has the last one, none is on its way.
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        const std::vector<std::string> texts = m_peer.ReceivedTexts();
        return TheLinkExchanges().Runner().Idle() && Received(BuildPortListFrame(0, port0)) >= 1 &&
               !texts.empty() && texts.back() == BuildPortListFrame(1, port1);
    }));

    m_model.Initialize();
    ASSERT_EQ(m_model.Receivers().size(), 2u);
    EXPECT_EQ(m_model.Receivers()[1].frequency, "500.000");
    EXPECT_EQ(m_model.FromText(), "470");
    EXPECT_EQ(m_model.ToText(), "510");

    m_peer.ClearReceived();
    m_model.OnScan();
    ASSERT_TRUE(FollowedUntil([&] { return m_model.CalculateEnabled(); }));
    // The report lists go on the link's next tick: wait pumping, not blocked.
    ASSERT_TRUE(FollowedUntil([&] { return m_peer.ReceivedTexts().size() >= 5; }));
    EXPECT_EQ(m_peer.ReceivedTexts(),
              (std::vector<std::string>{BuildStopReportsFrame(),
                                        BuildSweepRequestFrame(1, 10, 1, 26, kCentreKHz, kSpanKHz, 1),
                                        BuildSweepRequestFrame(1, 10, 1, 26, kCentreKHz, kSpanKHz, 0),
                                        BuildPortListFrame(0, port0), BuildPortListFrame(1, port1)}));
    EXPECT_EQ(m_model.Plot().points.size(), 430u);
    EXPECT_EQ(g_sweepSnapshot.count, 430);
    EXPECT_FALSE(g_settingsBusy);

    m_model.OnCalculate();
    ASSERT_TRUE(ThePlanCalculation().WaitUntilIdle(std::chrono::milliseconds(60000)));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !m_model.PlanRows().empty(); }));
    const std::vector<PlanListRow> listed = m_model.PlanRows();

    std::vector<double> carriers;
    for (const testpeer::SweepCarrier& carrier : kCarriers) carriers.push_back(KeptCarrierMHz(carrier.frequencyKHz));
    ASSERT_EQ(g_interferencePeakCount, 3);
    EXPECT_EQ(std::vector<double>(g_interferencePeaks, g_interferencePeaks + 3), carriers);

    // The same search as the plan benchmark runs it.
    PlanSearchRequest request;
    request.a = 470;
    request.b = 510;
    request.n = 2;
    request.carriers = carriers;
    LoggingPlanSink sink;
    EXPECT_EQ(RunPlanEntry(request, sink).exit, PlanExit::Found);
    EXPECT_EQ(listed, ListPlanResult(g_planResult, 3));
    EXPECT_EQ(listed.size(), 8u);

    // The first planned frequency goes to receiver 2 (port 1).
    const int plannedKHz = static_cast<int>(std::lround(std::stod(listed[0].frequency) * 1000));
    m_modelHost.choice = ChosenReceiver{2, plannedKHz};
    m_peer.ClearReceived();
    m_model.OnResultDblClk(0);
    ASSERT_TRUE(FollowedUntil([&] { return !BoxTexts(platform::MessageBoxKind::Standard).empty(); }));
    EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard), std::vector<std::string>{"Setting OK."});
    EXPECT_EQ(m_modelHost.askedFrequencies, std::vector<int>{plannedKHz});
    char value[8];
    std::snprintf(value, sizeof value, "%05X", static_cast<unsigned>(plannedKHz));
    ASSERT_TRUE(FollowedUntil([&] { return m_peer.ReceivedTexts().size() >= 4; }));
    EXPECT_EQ(m_peer.ReceivedTexts(),
              (std::vector<std::string>{BuildStopReportsFrame(), BuildSetFrequencyFrame(2, value, 1, 1, 1),
                                        BuildPortListFrame(0, port0), BuildPortListFrame(1, port1)}));
}

TEST_F(MultiBandEndToEndTest, AScanBehindABusyPollKeepsTheSweepRequestAHundredMillisecondsAfterTheStopFrame) {
    // One receiver answers, thirty-three stay silent: the first poll round
    // queues 34 queries 60 ms apart on the wire.
    constexpr int kReceivers = 34;
    std::vector<linktest::DeviceRow> rows{{1, 1, "One", "A1", 0}};
    for (int rxid = 30; rxid < 30 + kReceivers - 1; ++rxid) rows.push_back({rxid, rxid, "Mute", "A1", 0});
    m_peer.SetResponder('D', [](const std::string& query) {
        const int rxid = std::atoi(query.substr(4, 2).c_str());
        return rxid == 1 ? std::vector<std::string>{StatusReply(1)} : std::vector<std::string>{};
    });
    m_times.Install(m_peer);
    AddRows(rows);
    Connect();
    ASSERT_TRUE(testsupport::PumpUntil([] { return Online(1); }, kWaitMs));
    const auto queriesRead = [&] {
        const std::vector<std::string> texts = m_peer.ReceivedTexts();
        return std::count_if(texts.begin(), texts.end(), [](const std::string& text) { return text.starts_with("%D"); });
    };
    ASSERT_LT(queriesRead(), kReceivers) << "the poll round is still queued when Scan is pressed";

    m_model.Initialize();
    m_model.OnScan();
    const std::string stop = BuildStopReportsFrame();
    const std::string request = BuildSweepRequestFrame(1, 10, 1, 26, kCentreKHz, kSpanKHz, 1);
    ASSERT_TRUE(FollowedUntil([&] { return Received(request) == 1; }));
    EXPECT_EQ(queriesRead(), kReceivers) << "the stop frame went behind the whole round";
    const std::optional<double> gap = m_times.GapMs(stop, request);
    ASSERT_TRUE(gap.has_value());
    EXPECT_GE(*gap, scantest::kHundredMsGapFloorMs) << "the gap after the stop frame holds on the wire; read: " << testing::PrintToString(m_peer.ReceivedTexts());
    ASSERT_TRUE(FollowedUntil([&] { return m_model.CalculateEnabled(); }));
}

}  // namespace
