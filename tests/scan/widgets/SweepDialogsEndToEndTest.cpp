// The Spectrum Analyzer and Single Band Setup against the test peer over
// loopback: the real receive thread decodes the peer's sweeps, scan points
// and confirmations, and the dialogs' own timers take them. After each
// dialog closes the receivers report live again.

#include "app/BandCatalog.h"
#include "devices/SelectDeviceModel.h"
#include "link/LinkFlags.h"
#include "scan/CPlotCtrl.h"
#include "scan/CSingleBandSetupDlg.h"
#include "scan/CSpectrumAnalyzerDlg.h"
#include "scan/PlotMessages.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/LoopbackLinkTest.h"
#include "tests/scan/ScriptedHost.h"
#include "tests/scan/SweepTestHelpers.h"
#include "tests/support/EventLoop.h"
#include "tests/support/LinkTicks.h"
#include "tools/testpeer/SimulatedReceivers.h"
#include "tools/testpeer/SweepResponder.h"
#include "ui/CSkinButton.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kRxid = 4;

int HexField(const std::string& text, std::size_t at, std::size_t length) {
    return static_cast<int>(std::strtol(text.substr(at, length).c_str(), nullptr, 16));
}

class SweepDialogsEndToEnd : public linktest::LoopbackLinkTest {
protected:
    void SetUp() override {
        LoopbackLinkTest::SetUp();
        scantest::PutOnline(kRxid, 580000.0f, 0, "MIC4");
        {
            SharedTablesLock lock;
            ChannelStatus& record = g_linkData.status[kRxid];
            record.mode = 1;
            record.channelOrKhz = 580000;
            record.bandNo = 101;
            record.group = 1;
        }
        g_linkUp = true;
        // Set-frequency commands are confirmed.
        peer.SetResponder('C', [](const std::string& command) {
            return std::vector<std::string>{testpeer::BuildFrame(testpeer::SettingDoneReply{HexField(command, 4, 2), 0, 0})};
        });
    }
    // Commands the peer received since the index, as text.
    std::vector<std::string> ReceivedFrom(std::size_t from) const {
        const std::vector<std::string> all = peer.ReceivedTexts();
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
    bool Received(const std::string& prefix, std::size_t from = 0) const {
        const std::vector<std::string> texts = ReceivedFrom(from);
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& text) { return text.rfind(prefix, 0) == 0; });
    }
    bool BoxShown(const std::string& text) const {
        const std::vector<testsupport::RecordedBox> shown = boxes.Boxes();
        return std::any_of(shown.begin(), shown.end(),
                           [&](const testsupport::RecordedBox& box) { return box.text == text; });
    }

    testsupport::MessageBoxRecorder boxes;
    testsupport::TempDatabase bands{scantest::kSweepBandRows, testsupport::TempDatabase::Use::AsProgramDatabase};
    // The peer's own receivers, for the tests that install them; they
    // outlive the peer's thread, which TearDown ends.
    testpeer::SimulatedReceivers receivers;
};

TEST_F(SweepDialogsEndToEnd, SpectrumSweepsSetsAReceiverAndResumesReportsOnClose) {
    // The unit answers every sweep start with sweep frames carrying one carrier.
    constexpr int kCarrierKHz = 585000;
    testpeer::SweepResponder({.carriers = {{kCarrierKHz, 90}}}).Install(peer);
    CSpectrumAnalyzerDlg dialog(nullptr, {.chooseReceiver = [](QWidget*, int frequencyKHz) {
                                     return std::optional<ChosenReceiver>(ChosenReceiver{kRxid, frequencyKHz});
                                 }});
    dialog.show();
    const PlotModel& plot = dialog.Plot()->Model();
    dialog.ScanButton()->click();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return plot.m_pointCount == SWEEP_POINTS; }, kWaitMs));
    EXPECT_FLOAT_EQ(plot.m_levels[testpeer::SweepResponder::NearestPoint(580000, 32000, kCarrierKHz)], -20.0f);
    EXPECT_EQ(plot.m_markerCount, 1);

    // A picked frequency: the sweep pauses, the receiver is set, its
    // confirmation resumes the sweep. The peer records the sweep's start
    // after it has sent the sweep: the frames after the mark are the pick's.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Received("%Q"); }, kWaitMs));
    const std::size_t mark = peer.ReceivedTexts().size();
    dialog.OnMessage(WM_PLOT_SETFREQUENCY, 0, 606250);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return BoxShown("Setting OK."); }, kWaitMs));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return peer.ReceivedTexts().size() >= mark + 4; }, kWaitMs));
    const std::vector<std::string> sent = ReceivedFrom(mark);
    EXPECT_EQ(sent[0].substr(26, 2), "00");  // paused
    EXPECT_EQ(sent[1].substr(0, 6), "%K0211");
    EXPECT_EQ(sent[2].substr(0, 15), "%C0B0419402A001");
    EXPECT_EQ(sent[3].substr(0, 4), "%Q18");
    EXPECT_EQ(sent[3].substr(26, 2), "01");  // resumed
    EXPECT_TRUE(dialog.Model().OwnsSweep());

    const std::size_t beforeClose = peer.ReceivedTexts().size();
    dialog.reject();
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        testsupport::TickLink();
        return Received("%L", beforeClose);
    }, kWaitMs));
    EXPECT_EQ(ReceivedFrom(beforeClose).front().substr(26, 2), "00");
    EXPECT_FALSE(g_settingsBusy);
}

// A carrier in the band of the receiver online: Set Frequency offers that
// receiver, and the peer's receiver itself takes the frequency and confirms.
TEST_F(SweepDialogsEndToEnd, ACarrierInTheReceiversBandIsOfferedAndTheReceiverConfirmsIt) {
    receivers.Install(peer, [] { return 0.0; });
    constexpr int kCarrierKHz = 485200;
    testpeer::SweepResponder({.carriers = {{kCarrierKHz, 90}}}).Install(peer);
    std::vector<std::string> offered;
    const auto offerFromTheBand = [&](QWidget*, int frequencyKHz) -> std::optional<ChosenReceiver> {
        const int onGrid = RoundToChannelGrid(frequencyKHz);
        offered = SelectableDeviceItems(onGrid);
        const std::optional<int> id = DeviceIdOfItem(offered.front());
        if (!id) return std::nullopt;
        return ChosenReceiver{*id, onGrid};
    };
    CSpectrumAnalyzerDlg dialog(nullptr, {.chooseReceiver = offerFromTheBand});
    dialog.show();
    dialog.ScanButton()->click();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return dialog.Plot()->Model().m_pointCount == SWEEP_POINTS; }, kWaitMs));

    dialog.OnMessage(WM_PLOT_SETFREQUENCY, 0, kCarrierKHz);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return BoxShown("Setting OK."); }, kWaitMs));
    EXPECT_EQ(offered, (std::vector<std::string>{"4:MIC4"}));
    const std::optional<testpeer::StatusReply> status = receivers.CurrentStatus(kRxid);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->mode, 1);
    EXPECT_EQ(status->channelOrKhz, kCarrierKHz);

    dialog.reject();
    EXPECT_TRUE(testsupport::PumpUntil([] {
        testsupport::TickLink();
        return !g_settingsBusy;
    }, kWaitMs));
}

TEST_F(SweepDialogsEndToEnd, SingleBandScansAndPutsTheReceiverBack) {
    {
        SharedTablesLock lock;
        g_deviceTable[FindDeviceEntry(kRxid)].answered = 1;
    }
    constexpr int kPoints = 40;
    // The receiver accepts, reports its points, then the end.
    peer.SetResponder('A', [](const std::string&) {
        std::vector<std::string> frames{testpeer::BuildFrame(testpeer::ScanStartReply{kRxid, 1, 150})};
        for (int i = 0; i < kPoints; ++i) {
            testpeer::LevelReply point;
            point.rxid = kRxid;
            point.rf1Level = 40 + 4 * i;
            point.rf2Level = 60;
            point.mode = 1;
            point.channelOrKhz = 470000 + i * 1000;
            point.bandNo = 101;
            point.scanPoint = 1;
            frames.push_back(testpeer::BuildFrame(point));
        }
        return frames;
    });
    CSingleBandSetupDlg dialog(nullptr, {});
    dialog.show();
    ASSERT_EQ(dialog.ReceiverList()->topLevelItemCount(), 1);
    dialog.ReceiverList()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    dialog.StartButton()->click();
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    const PlotModel& plot = dialog.Plot()->Model();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return plot.m_pointCount == kPoints; }, kWaitMs)) << plot.m_pointCount;
    EXPECT_EQ(plot.m_freqMin, 470);
    EXPECT_EQ(plot.m_freqMax, 510);
    EXPECT_TRUE(dialog.StopButton()->isEnabled());
    // Recorded after the peer has sent its answer, the points.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return Received("%A070410960"); }, kWaitMs));

    const std::size_t mark = peer.ReceivedTexts().size();
    ASSERT_TRUE(peer.SendRaw(testpeer::BuildFrame(testpeer::ScanEndReply{kRxid})));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Received("%L", mark); }, kWaitMs));
    EXPECT_EQ(ReceivedFrom(mark).front().substr(0, 15), "%C0B0418D9A0001");
    EXPECT_TRUE(dialog.StartButton()->isEnabled());
    // The reports stay stopped until the lists have left; the dialog's timer sees them out.
    EXPECT_TRUE(testsupport::PumpUntil([] { return !g_settingsBusy; }, kWaitMs));
    dialog.reject();
}

}  // namespace
