// Multi Band Setup against the test peer over loopback: two receivers answer,
// the unit sweeps a band with strong carriers, Calculate plans around them
// as the plan-search entry does on its own, and a planned frequency goes to
// a receiver, which confirms it.

#include "app/SweepSnapshot.h"
#include "plan/LoggingPlanSink.h"
#include "plan/PlanEntries.h"
#include "scan/MultiBandSetupModel.h"
#include "tests/support/PeerLinkFixture.h"
#include "tests/scan/MultiBandFixture.h"
#include "tools/testpeer/SweepResponder.h"

#include <gtest/gtest.h>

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

    scantest::ScriptedHost m_modelHost;
    MultiBandSetupModel m_model{m_modelHost, TheCommandService()};
};

TEST_F(MultiBandEndToEndTest, SweepCalculateAndSendAPlannedFrequency) {
    AddRows({{1, 1, "One", "A1", 0}, {2, 2, "Two", "A1", 1}});
    Connect();
    ASSERT_TRUE(testsupport::PumpUntil([] { return Online(1) && Online(2) && CountAnsweredDevices() == 2; }));

    const int port0[] = {1};
    const int port1[] = {2};
    // Each status reply resumes the reports: three lists in all, whichever answers first.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Received(BuildPortListFrame(1, port1)) +
                                                        Received(BuildPortListFrame(0, port0)) == 3; }));

    m_model.Initialize();
    ASSERT_EQ(m_model.Receivers().size(), 2u);
    EXPECT_EQ(m_model.Receivers()[1].frequency, "500.000");
    EXPECT_EQ(m_model.FromText(), "470");
    EXPECT_EQ(m_model.ToText(), "510");

    m_peer.ClearReceived();
    m_model.OnScan();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_model.CalculateEnabled(); }, kWaitMs));
    ASSERT_TRUE(m_peer.WaitForReceived(5, kWaitMs));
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
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !BoxTexts(platform::MessageBoxKind::Standard).empty(); }, kWaitMs));
    EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard), std::vector<std::string>{"Setting OK."});
    EXPECT_EQ(m_modelHost.askedFrequencies, std::vector<int>{plannedKHz});
    char value[8];
    std::snprintf(value, sizeof value, "%05X", static_cast<unsigned>(plannedKHz));
    ASSERT_TRUE(m_peer.WaitForReceived(4, kWaitMs));
    EXPECT_EQ(m_peer.ReceivedTexts(),
              (std::vector<std::string>{BuildStopReportsFrame(), BuildSetFrequencyFrame(2, value, 1, 1, 1),
                                        BuildPortListFrame(0, port0), BuildPortListFrame(1, port1)}));
}

}  // namespace
