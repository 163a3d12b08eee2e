// Single Band Setup without its window: the band-scan command and its pause,
// the points drawn tick by tick, and the receiver set back to its own setting
// when its scan ends or the dialog closes. Replies go through the real
// decoder; commands are recorded; timers are called directly.

#include "link/CommandFrames.h"
#include "link/LinkControl.h"
#include "link/LinkFlags.h"
#include "scan/SingleBandSetupModel.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/HeldOpenClose.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RecordingLinkHost.h"
#include "tests/support/TempDatabase.h"
#include "tests/support/ReplyTest.h"
#include "tests/scan/ScriptedHost.h"
#include "tests/scan/SweepTestHelpers.h"
#include "tools/testpeer/SimulatedReceivers.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using Model = SingleBandSetupModel;
using scantest::Bodies;
using testsupport::PrintTo;

// One reading pair for PointLevel, with the level it must give.
struct LevelCase {
    int a, b;
    float level;
};

// Lets gtest print a failing case as its two readings and the expected level.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.a << " and " << c.b << " -> " << c.level; }

class SingleBandPointLevel : public testing::TestWithParam<LevelCase> {};

// The larger of the two readings decides the level, so 40/90 and 90/40 both give 33.24. 30/30
// gives 0 and 200/0 gives the 100 cap; the tolerance is 0.01.
TEST_P(SingleBandPointLevel, UsesTheLargerReadingOnTheVoltScale) {
    EXPECT_NEAR(Model::PointLevel(GetParam().a, GetParam().b), GetParam().level, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Table, SingleBandPointLevel,
                         testing::Values(LevelCase{40, 90, 33.24f}, LevelCase{90, 40, 33.24f}, LevelCase{30, 30, 0.0f},
                                         LevelCase{200, 0, 100.0f}));

// Elapsed seconds are shown as mm:ss, so 187 s gives "03:07", and a negative count shows "00:00".
TEST(SingleBandElapsed, CountsWholeMinutesAndSeconds) {
    EXPECT_EQ(Model::ElapsedText(0), "00:00");
    EXPECT_EQ(Model::ElapsedText(30), "00:30");
    EXPECT_EQ(Model::ElapsedText(3 * 60 + 7), "03:07");
    EXPECT_EQ(Model::ElapsedText(-5), "00:00");
}

// Receivers 5 and 6 are put online before Initialize lists them as rows 0 and 1. The clock is
// fixed at 10:59:50, the start of the elapsed times checked below.
class SingleBandModel : public linktest::ReplyTest {
protected:
    static constexpr int kRxid = 5;

    SingleBandModel() {
        scantest::PutOnline(kRxid, 500000.0f, 0, "VOX5");
        scantest::PutOnline(6, 510000.0f, 1, "VOX6");
        manualClock.SetUtc({2026, 12, 14, 10, 59, 50});
        model.Initialize();
    }
    // The model closes after this body and before the shared state is reset:
    // with no setting pending it sends nothing.
    ~SingleBandModel() override { g_settingsBusy = false; }

    // Writes the receiver's own setting under the tables' lock. The restore frame sent when the
    // scan ends is built from these four values, as SingleBandRestore shows for each mode.
    void SetReceiverSetting(int mode, int channelOrKhz, int channel, int group) {
        SharedTablesLock lock;
        ChannelStatus& record = g_linkData.status[kRxid];
        record.mode = mode;
        record.channelOrKhz = channelOrKhz;
        record.channel = channel;
        record.group = group;
    }
    // Start, its one-second pause, and the receiver accepting the scan.
    void StartScan() {
        // Ticking row 0 selects receiver 5. After the pause the scan is accepted and a tick
        // applies the acceptance. mark then records the frames sent so far, so NewBodies shows
        // only what follows.
        model.SetTicked(0, true);
        model.OnStart();
        testsupport::RunLinkFor(manualClock, 1000);
        Dispatch(testpeer::ScanStartReply{kRxid, 1, 150});
        model.OnTimer(Model::TIMER_TICK);
        mark = Sent().size();
    }
    // Bodies sent after mark; the cast fits the iterator's signed difference type.
    std::vector<std::string> NewBodies() const {
        const std::vector<std::string> all = Bodies(Sent());
        return {all.begin() + static_cast<long>(mark), all.end()};
    }
    // A level reply marked as a scan point with its frequency. The live report in
    // NoPointIsLostWhenLiveReportsOfTheSameReceiverArriveBetween leaves scanPoint unset, and the
    // model must tell the two apart.
    void ScanPoint(int rxid, int a, int b, int khz) {
        testpeer::LevelReply point;
        point.rxid = rxid;
        point.rf1Level = a;
        point.rf2Level = b;
        point.mode = 1;
        point.channelOrKhz = khz;
        point.scanPoint = 1;
        Dispatch(point);
    }

    // Records message boxes, checked for "Setting OK.", for "Cannot connect!" and for their
    // absence.
    testsupport::MessageBoxRecorder boxes;
    // The band rows the model lists and ranges the plot from, opened as the program database.
    testsupport::TempDatabase bands{scantest::kSweepBandRows, testsupport::TempDatabase::Use::AsProgramDatabase};
    scantest::ScriptedHost host;
    PlotModel plot;
    // Declared after host and plot, so the model is built after them and destroyed before them.
    // Its close at destruction still finds them.
    Model model{host, TheLinkExchanges(), plot};
    std::size_t mark = 0;
};

// OnStart sends one frame at once, holds the reports stopped and greys Start while the link's
// runner is busy. Only after the one-second pause does the band-scan frame follow.
TEST_F(SingleBandModel, StartStopsReportsAndScansAfterThePause) {
    model.SetTicked(0, true);
    model.OnStart();
    EXPECT_EQ(Bodies(Sent()), (std::vector<std::string>{"%K0211"}));
    EXPECT_TRUE(g_settingsBusy);
    EXPECT_FALSE(model.StartEnabled());
    EXPECT_FALSE(TheLinkExchanges().Runner().Idle());
    testsupport::RunLinkFor(manualClock, 1000);
    EXPECT_EQ(Bodies(Sent()), (std::vector<std::string>{"%K0211", "%A070510960"}));
    EXPECT_EQ(model.Elapsed(), "00:00");
}

// With no row ticked, Start and Stop send nothing and leave Start enabled.
TEST_F(SingleBandModel, NoTickedReceiverSendsNothing) {
    model.OnStart();
    model.OnStop();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(model.StartEnabled());
}

// The bands come from the temporary database's rows; with no receiver ticked, the first band is
// selected.
TEST_F(SingleBandModel, ListsTheBandsAboveOneHundred) {
    EXPECT_EQ(model.Bands(), (std::vector<std::string>{"UHF-A", "UHF-B"}));
    EXPECT_EQ(model.SelectedBand(), 0);
    EXPECT_EQ(model.FromEntries(), std::vector<std::string>{"0"});
}

// Only one row can be ticked, and the band and its From/To entries follow the ticked receiver.
// Unticking it keeps the band shown.
TEST_F(SingleBandModel, TickingOneReceiverUnticksTheOtherAndShowsItsBand) {
    model.SetTicked(0, true);
    model.SetTicked(1, true);
    EXPECT_FALSE(model.Receivers()[0].ticked);
    EXPECT_TRUE(model.Receivers()[1].ticked);
    EXPECT_EQ(model.SelectedBand(), 1);
    EXPECT_EQ(model.FromEntries(), std::vector<std::string>{"510.0"});
    EXPECT_EQ(model.ToEntries(), std::vector<std::string>{"550.5"});
    model.SetTicked(1, false);
    EXPECT_FALSE(model.Receivers()[1].ticked);
    EXPECT_EQ(model.SelectedBand(), 1);
}

// With the receiver in band 101, the acceptance sets the plot's frequency range and band marks
// from that band's rows and enables Stop.
TEST_F(SingleBandModel, AcceptedScanRangesThePlotToTheBand) {
    {
        SharedTablesLock lock;
        g_linkData.status[kRxid].bandNo = 101;
    }
    StartScan();
    EXPECT_EQ(plot.m_freqMin, 470);
    EXPECT_EQ(plot.m_freqMax, 510);
    EXPECT_EQ(plot.m_bandLow, 480);
    EXPECT_EQ(plot.m_bandHigh, 500);
    EXPECT_TRUE(model.StopEnabled());
}

// With no known band, the plot keeps its range (maximum 16) and both Start and Stop stay greyed
// while the scan runs.
TEST_F(SingleBandModel, AcceptedScanOfAnUnknownBandKeepsTheRanges) {
    StartScan();
    EXPECT_TRUE(model.Scanning());
    EXPECT_EQ(plot.m_freqMax, 16);
    EXPECT_FALSE(model.StartEnabled());
    EXPECT_FALSE(model.StopEnabled());
}

// Stop sends the same band-scan frame as the start, and Stop greys until the exchange moves on.
TEST_F(SingleBandModel, StopSendsTheBandScanCommandAgain) {
    StartScan();
    EXPECT_TRUE(model.Scanning());
    model.OnStop();
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%A070510960"}));
    EXPECT_FALSE(model.StopEnabled());
}

// Points of every receiver are drawn, including receiver 6's. Traced: 40/90 gives 33.24 at 606250
// kHz, shown as 606.25 MHz; 200/0 gives 100. 10:59:50 to 11:00:20 shows "00:30". The drain resets
// receiver 5's count.
TEST_F(SingleBandModel, PointsOfEveryReceiverAreDrawnWithTheElapsedTime) {
    StartScan();
    manualClock.SetUtc({2026, 12, 14, 11, 0, 20});
    ScanPoint(kRxid, 40, 90, 606250);
    ScanPoint(6, 200, 0, 610000);
    model.OnTimer(Model::TIMER_TICK);
    ASSERT_EQ(plot.m_pointCount, 2);
    EXPECT_NEAR(plot.m_levels[0], 33.24, 0.01);
    EXPECT_FLOAT_EQ(plot.m_frequencies[0], 606.25f);
    EXPECT_FLOAT_EQ(plot.m_levels[1], 100.0f);
    EXPECT_EQ(model.Elapsed(), "00:30");
    // The lock is held to the end of the test so the count is read under it.
    SharedTablesLock lock;
    EXPECT_EQ(g_linkData.status[kRxid].historyCount, 0);
}

// The restore command per mode after the receiver reports the end.
struct RestoreCase {
    const char* name;
    int mode, channelOrKhz, channel, group;
    const char* restore;
};

// The restore test needs the model fixture and a parameter, so both are inherited.
class SingleBandRestore : public SingleBandModel, public testing::WithParamInterface<RestoreCase> {};

// After the receiver's end and a tick, only the restore frame goes out. After 100 ms the two
// report-list frames close the send log, the reports are no longer held, and the buttons return to
// idle.
TEST_P(SingleBandRestore, SetsTheReceiverBackWhenItsScanEnds) {
    const RestoreCase& c = GetParam();
    SetReceiverSetting(c.mode, c.channelOrKhz, c.channel, c.group);
    StartScan();
    Dispatch(testpeer::ScanEndReply{kRxid});
    model.OnTimer(Model::TIMER_TICK);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{c.restore}));
    testsupport::RunLinkFor(manualClock, 100);
    const std::vector<std::string> all = Bodies(Sent());
    EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()), (std::vector<std::string>{"%L0500105", "%L0510106"}));
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_TRUE(model.StartEnabled());
    EXPECT_FALSE(model.StopEnabled());
    EXPECT_FALSE(model.Scanning());
}

// Each case is named after its mode through the lambda, so failures read as Channel or
// DirectFrequency.
INSTANTIATE_TEST_SUITE_P(Table, SingleBandRestore,
                         testing::Values(RestoreCase{"Channel", 0, 7, 7, 3, "%C0B05000007003"},
                                         RestoreCase{"DirectFrequency", 1, 606250, 0, 1, "%C0B0519402A001"}),
                         [](const testing::TestParamInfo<RestoreCase>& info) { return info.param.name; });

// The simulated receivers answer the band-scan frame with a start, 267 points and an end. All but
// the end leave the scan running. The last point is 470 + 266 × 0.15 = 509.9 MHz. The end then
// brings the restore. A truncated band-scan frame gets no answer.
TEST_F(SingleBandModel, TheSimulatedReceiversScanIsDrawnAndEnds) {
    SetReceiverSetting(1, 606250, 0, 1);
    model.SetTicked(0, true);
    model.OnStart();
    testsupport::RunLinkFor(manualClock, 1000);
    const std::vector<std::string> answer = testpeer::SimulatedReceivers::AnswerBandScan(Sent().back());
    ASSERT_EQ(answer.size(), 2u + 267u);  // 470 to 510 MHz in steps of 150 kHz, start and end
    for (std::size_t i = 0; i + 1 < answer.size(); ++i) dispatcher.DispatchReply(answer[i]);
    model.OnTimer(Model::TIMER_TICK);
    EXPECT_TRUE(model.Scanning());
    EXPECT_EQ(plot.m_pointCount, 267);
    EXPECT_FLOAT_EQ(plot.m_frequencies[266], 509.9f);
    mark = Sent().size();
    dispatcher.DispatchReply(answer.back());
    model.OnTimer(Model::TIMER_TICK);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%C0B0519402A001"}));
    EXPECT_TRUE(testpeer::SimulatedReceivers::AnswerBandScan("%A07").empty());
}

TEST_F(SingleBandModel, TwoScansInARowBothRestoreTheReceiversOwnFrequency) {
    // 470.063 MHz, and no live report between the scans.
    SetReceiverSetting(1, 470063, 0, 1);
    model.SetTicked(0, true);
    // The second scan must restore 470063 kHz again, so the scan's points must not overwrite the
    // receiver's saved frequency.
    for (const int scan : {1, 2}) {
        SCOPED_TRACE(scan);
        model.OnStart();
        testsupport::RunLinkFor(manualClock, 1000);
        const std::vector<std::string> answer = testpeer::SimulatedReceivers::AnswerBandScan(Sent().back());
        ASSERT_FALSE(answer.empty());
        for (const std::string& reply : answer) dispatcher.DispatchReply(reply);
        mark = Sent().size();
        model.OnTimer(Model::TIMER_TICK);
        EXPECT_EQ(plot.m_pointCount, 267);
        EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%C0B05172C2F001"}));
        testsupport::RunLinkFor(manualClock, 100);
        // The lock is the last thing in the loop body, so it is released before the next scan's
        // calls take it.
        SharedTablesLock lock;
        EXPECT_EQ(g_linkData.status[kRxid].channelOrKhz, 470063) << "the strip shows the receiver's own frequency";
    }
}

TEST_F(SingleBandModel, NoPointIsLostWhenLiveReportsOfTheSameReceiverArriveBetween) {
    StartScan();
    testpeer::LevelReply live;
    live.rxid = kRxid;
    live.mode = 1;
    live.channelOrKhz = 500000;
    ScanPoint(kRxid, 40, 90, 470000);
    Dispatch(live);
    model.OnTimer(Model::TIMER_TICK);
    EXPECT_EQ(plot.m_pointCount, 1);
    ScanPoint(kRxid, 40, 90, 470150);
    ScanPoint(kRxid, 40, 90, 470300);
    Dispatch(live);
    Dispatch(testpeer::ScanEndReply{kRxid});
    model.OnTimer(Model::TIMER_TICK);
    ASSERT_EQ(plot.m_pointCount, 3);
    EXPECT_FLOAT_EQ(plot.m_frequencies[2], 470.3f);
}

// An end from receiver 6 sends nothing and leaves receiver 5's scan running.
TEST_F(SingleBandModel, EndOfAnotherReceiversScanIsIgnored) {
    StartScan();
    Dispatch(testpeer::ScanEndReply{6});
    model.OnTimer(Model::TIMER_TICK);
    EXPECT_TRUE(NewBodies().empty());
    EXPECT_TRUE(model.Scanning());
}

// An end dispatched before any Start sends nothing then, and a tick after the next scan's command
// does not restore, so the last frame is still the band-scan.
TEST_F(SingleBandModel, EndBeforeItsOwnStartIsIgnored) {
    Dispatch(testpeer::ScanEndReply{kRxid});
    model.OnTimer(Model::TIMER_TICK);
    EXPECT_TRUE(Sent().empty());
    model.SetTicked(0, true);
    model.OnStart();
    testsupport::RunLinkFor(manualClock, 1000);  // the old 'J' does not end this scan
    model.OnTimer(Model::TIMER_TICK);
    EXPECT_EQ(Bodies(Sent()).back(), "%A070510960");
}

// Close mid-scan sends the band-scan frame again to end the scan, then the restore, then the two
// report lists, all within 300 ms, and releases the reports.
TEST_F(SingleBandModel, CloseDuringTheScanRestoresTheReceiver) {
    SetReceiverSetting(1, 606250, 0, 1);
    StartScan();
    model.Close();
    testsupport::RunLinkFor(manualClock, 300);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%A070510960", "%C0B0519402A001", "%L0500105", "%L0510106"}));
    EXPECT_FALSE(g_settingsBusy);
}

// Close during the pause sends no band-scan frame: the reports resume with the two lists and the
// runner goes idle.
TEST_F(SingleBandModel, CloseDuringThePauseResumesReportsWithoutAScan) {
    model.SetTicked(0, true);
    model.OnStart();
    model.Close();
    testsupport::RunLinkFor(manualClock, 1000);
    EXPECT_EQ(Bodies(Sent()), (std::vector<std::string>{"%K0211", "%L0500105", "%L0510106"}));
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_TRUE(TheLinkExchanges().Runner().Idle());
}

// A frequency picked on the plot is handed to the host, which chooses receiver 6 at 606250 kHz.
// The setting goes to receiver 6 after the reports are stopped, and its confirmation shows
// "Setting OK.".
TEST_F(SingleBandModel, PickedFrequencyGoesToTheChosenReceiver) {
    host.choice = ChosenReceiver{6, 606250};
    model.OnPlotSetFrequency(606262);
    EXPECT_EQ(host.askedFrequencies, (std::vector<int>{606262}));
    testsupport::RunLinkFor(manualClock, 100);
    EXPECT_EQ(Bodies(Sent()), (std::vector<std::string>{"%K0211", "%C0B0619402A101"}));
    Dispatch(testpeer::SettingDoneReply{6, 0, 0});
    model.OnTimer(Model::TIMER_TICK);
    EXPECT_EQ(boxes.Boxes().back().text, "Setting OK.");
}

// Changing the row's device id leaves the listed receiver without a device entry, so Start sends
// nothing and holds no reports.
TEST_F(SingleBandModel, ReceiverWithoutDeviceEntryIsNotScanned) {
    {
        SharedTablesLock lock;
        g_deviceTable[0].id = 40;  // the listed row no longer has an entry
    }
    model.SetTicked(0, true);
    model.OnStart();
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(g_settingsBusy);
}

// A Start while the link closes is refused as Scan is elsewhere: it says so,
// sends nothing, keeps no hold, and leaves Start to be pressed again, also
// once the close has ended.
TEST_F(SingleBandModel, StartDuringTheLinksCloseSaysCannotConnectAndLeavesStartEnabled) {
    // The close is held open by an unanswered setting, and mark and the hold count are taken after
    // it has begun.
    g_linkUp = true;
    linktest::RecordingLinkHost linkHost;
    LinkControl control(linkHost);
    ASSERT_NO_FATAL_FAILURE(testsupport::HoldTheCloseOpenWithAnUnansweredSet(control, manualClock));
    mark = Sent().size();
    const int holds = TheLinkExchanges().Holds();

    model.SetTicked(0, true);
    model.OnStart();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Cannot connect!"});
    EXPECT_TRUE(model.StartEnabled()) << "a refused Start greyed Start";
    EXPECT_FALSE(model.StopEnabled());
    EXPECT_EQ(TheLinkExchanges().Holds(), holds) << "a refused Start kept a hold";
    // The ticks advance 100 ms at a time, for up to 200 of them, until the close ends. In that
    // time only the stop-reports frame may be sent, and Start must stay usable.
    for (int ticks = 0; ticks < 200 && control.Closing(); ++ticks) {
        manualClock.AdvanceMs(100);
        control.OnPendingActionTimer();
        model.OnTimer(Model::TIMER_TICK);
    }
    EXPECT_FALSE(control.Closing());
    EXPECT_EQ(NewBodies(), Bodies({BuildStopReportsFrame()})) << "a scan frame went out after the close had begun";
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_TRUE(model.StartEnabled());
    EXPECT_EQ(model.ScanState(), BandScanExchange::State::Idle);
}

}  // namespace

// Row 1 is ticked during the scan, yet Stop's frame is still the band-scan for receiver 5.
TEST_F(SingleBandModel, StopActsOnTheScannedReceiverWhateverRowIsTickedNow) {
    StartScan();
    model.SetTicked(1, true);  // another receiver ticked during the scan
    model.OnStop();
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%A070510960"}));
}

// Close with another row ticked still ends receiver 5's scan and restores its channel setting.
// Exactly four frames follow mark. The band-scan frame and the restore each carry the 10 + 100 ms
// gap after them.
TEST_F(SingleBandModel, ClosingMidScanEndsTheScanThenRestoresWaitsAndSendsTheReportLists) {
    SetReceiverSetting(0, 7, 7, 3);
    StartScan();
    model.SetTicked(1, true);
    model.Close();
    EXPECT_TRUE(g_settingsBusy) << "the reports stay stopped until the lists have left";
    testsupport::RunLinkFor(manualClock, 300);
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%A070510960", "%C0B05000007003", "%L0500105", "%L0510106"}));
    const std::vector<testsupport::SentFrame> sent = transport.Sent();
    ASSERT_EQ(sent.size(), mark + 4);
    EXPECT_EQ(sent[mark].gapAfterMs, 10 + 100) << "the scan has ended before the restore";
    EXPECT_EQ(sent[mark + 1].gapAfterMs, 10 + 100) << "the gap before the report lists";
}

// Close 500 ms into the pause still sends no band-scan frame: only the start's stop-reports and
// the two lists.
TEST_F(SingleBandModel, ClosingDuringTheStartPauseSendsNoScanAndResumesTheReports) {
    model.SetTicked(0, true);
    model.OnStart();
    testsupport::RunLinkFor(manualClock, 500);
    model.Close();
    testsupport::RunLinkFor(manualClock, 1000);
    EXPECT_EQ(Bodies(Sent()), (std::vector<std::string>{"%K0211", "%L0500105", "%L0510106"}));
}

// Setting-done confirmations for receiver 5's restore and for receiver 6 arrive after the restore.
// Neither belongs to a setting the dialog made, so the tick shows no box.
TEST_F(SingleBandModel, TheRestoresConfirmationIsNobodysAndShowsNoBox) {
    StartScan();
    Dispatch(testpeer::ScanEndReply{kRxid});
    model.OnTimer(Model::TIMER_TICK);
    testsupport::RunLinkFor(manualClock, 100);
    {
        SharedTablesLock lock;
        RaiseConfirmation(Confirmation::SettingDone, kRxid);  // the restore confirmed
        RaiseConfirmation(Confirmation::SettingDone, 6);      // another receiver
    }
    model.OnTimer(Model::TIMER_TICK);
    EXPECT_TRUE(boxes.Boxes().empty());
}

namespace {

// The scan's exchange, event by event: whatever the order of Stop, Close and
// the unit's answers, one band-scan command starts the scan and at most one
// ends it, the restore follows the end, and the report lists follow the
// restore after the gap; an answer from before the scan changes nothing.
class SingleBandScanStates : public SingleBandModel {
protected:
    using State = BandScanExchange::State;
    // The five frames the rows expect, for receiver 5 restored to 470063 kHz.
    static constexpr const char* kScan = "%A070510960";
    static constexpr const char* kRestore = "%C0B05172C2F001";
    static constexpr const char* kStop = "%K0211";
    static constexpr const char* kLists0 = "%L0500105";
    static constexpr const char* kLists1 = "%L0510106";

    // A named step of a row, applied to the fixture; the name labels failures through
    // SCOPED_TRACE.
    struct Event {
        const char* name;
        std::function<void(SingleBandScanStates&)> act;
    };
    static Event StartIt() {
        return {"Start", [](SingleBandScanStates& t) {
                    t.model.SetTicked(0, true);
                    t.model.OnStart();
                }};
    }
    static Event Wait(int ms) {
        return {"wait", [ms](SingleBandScanStates& t) { testsupport::RunLinkFor(t.manualClock, ms); }};
    }
    static Event Accepted() {
        return {"'F'", [](SingleBandScanStates& t) { t.Dispatch(testpeer::ScanStartReply{kRxid, 1, 150}); }};
    }
    static Event Ended() {
        return {"'J'", [](SingleBandScanStates& t) { t.Dispatch(testpeer::ScanEndReply{kRxid}); }};
    }
    static Event Tick() {
        return {"tick", [](SingleBandScanStates& t) { t.model.OnTimer(Model::TIMER_TICK); }};
    }
    static Event StopIt() {
        return {"Stop", [](SingleBandScanStates& t) { t.model.OnStop(); }};
    }
    static Event CloseIt() {
        return {"Close", [](SingleBandScanStates& t) { t.model.Close(); }};
    }
    // A state check placed among the events, so a row asserts the exchange's state at that point.
    static Event Expect(State state) {
        return {"state", [state](SingleBandScanStates& t) { EXPECT_EQ(t.model.ScanState(), state); }};
    }
};

// In each row, after its events and one more second, the send log must equal frames exactly.
// Comparing rows: a second kScan goes out only when the unit has accepted the scan and its end has
// not yet arrived. Without the acceptance, a close sends one kScan.
TEST_F(SingleBandScanStates, TransitionTable) {
    using S = State;
    const struct {
        const char* what;
        std::vector<Event> events;
        std::vector<std::string> frames;  // after the events and a second more
    } rows[] = {
        {"the unit ends the scan",
         {Expect(S::Idle), StartIt(), Expect(S::Pausing), Wait(1000), Expect(S::Scanning), Accepted(), Tick(),
          Expect(S::Scanning), Ended(), Tick(), Expect(S::Restoring)},
         {kStop, kScan, kRestore, kLists0, kLists1}},
        {"Stop, then the unit's end",
         {StartIt(), Wait(1000), Accepted(), Tick(), StopIt(), Expect(S::Stopping), Wait(100), Ended(), Tick(),
          Expect(S::Restoring)},
         {kStop, kScan, kScan, kRestore, kLists0, kLists1}},
        {"Stop, then Close before the end arrives",
         {StartIt(), Wait(1000), Accepted(), Tick(), StopIt(), CloseIt()},
         {kStop, kScan, kScan, kRestore, kLists0, kLists1}},
        {"Stop, the end arrives, Close before the next tick",
         {StartIt(), Wait(1000), Accepted(), Tick(), StopIt(), Wait(50), Ended(), CloseIt()},
         {kStop, kScan, kScan, kRestore, kLists0, kLists1}},
        {"the end arrives, Close before the next tick",
         {StartIt(), Wait(1000), Accepted(), Tick(), Ended(), CloseIt()},
         {kStop, kScan, kRestore, kLists0, kLists1}},
        {"Close while scanning",
         {StartIt(), Wait(1000), Accepted(), Tick(), CloseIt()},
         {kStop, kScan, kScan, kRestore, kLists0, kLists1}},
        // Without the unit's 'F' the command may have been lost: sent again
        // it would start a scan that nobody ends.
        {"Close before the receiver accepted",
         {StartIt(), Wait(1000), CloseIt()},
         {kStop, kScan, kRestore, kLists0, kLists1}},
        {"Stop and Close before the receiver accepted",
         {StartIt(), Wait(1000), Tick(), StopIt(), Wait(100), CloseIt()},
         {kStop, kScan, kRestore, kLists0, kLists1}},
        {"the acceptance arrives, Close before the next tick",
         {StartIt(), Wait(1000), Accepted(), CloseIt()},
         {kStop, kScan, kScan, kRestore, kLists0, kLists1}},
        // The unit's 'J' is in before Stop: the scan is over, and the command
        // again would start another one.
        {"the end arrives, Stop before the next tick",
         {StartIt(), Wait(1000), Accepted(), Tick(), Wait(500), Ended(), StopIt(), Expect(S::Restoring), Tick()},
         {kStop, kScan, kRestore, kLists0, kLists1}},
        {"the end arrives, Stop and Close before the next tick",
         {StartIt(), Wait(1000), Accepted(), Tick(), Ended(), StopIt(), CloseIt()},
         {kStop, kScan, kRestore, kLists0, kLists1}},
        {"Close during the pause", {StartIt(), Wait(500), Expect(S::Pausing), CloseIt()}, {kStop, kLists0, kLists1}},
        {"Close after the scan ended",
         {StartIt(), Wait(1000), Accepted(), Tick(), Ended(), Tick(), Wait(200), Expect(S::Idle), CloseIt()},
         {kStop, kScan, kRestore, kLists0, kLists1}},
        {"Stop twice",
         {StartIt(), Wait(1000), Accepted(), Tick(), StopIt(), StopIt(), Wait(100), Ended(), Tick()},
         {kStop, kScan, kScan, kRestore, kLists0, kLists1}},
        {"answers left from an earlier scan before the command left",
         {Accepted(), Ended(), StartIt(), Wait(500), Accepted(), Ended(), Tick(), Expect(S::Pausing), Wait(500),
          Tick(), Expect(S::Scanning), Accepted(), Tick(), Expect(S::Scanning), Ended(), Tick(),
          Expect(S::Restoring)},
         {kStop, kScan, kRestore, kLists0, kLists1}},
    };
    // Each row resets the receiver's setting, clears the transport and re-initializes the model.
    // It then runs the events, gives the link a second, and checks the frames, the released
    // reports and an idle runner. The closing Close leaves no scan for the next row, and that
    // row's Clear drops whatever it sends.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts where the last one left: every exchange over.
        ASSERT_TRUE(TheLinkExchanges().Runner().Idle());
        SetReceiverSetting(1, 470063, 0, 1);
        transport.Clear();
        model.Initialize();
        for (const Event& event : row.events) {
            SCOPED_TRACE(event.name);
            event.act(*this);
        }
        testsupport::RunLinkFor(manualClock, 1000);
        EXPECT_EQ(Bodies(Sent()), row.frames);
        EXPECT_FALSE(g_settingsBusy) << "the reports resume with the lists";
        EXPECT_TRUE(TheLinkExchanges().Runner().Idle());
        model.Close();
    }
}

// The unit's 'J' came in before Stop and before the dialog's next tick: Stop
// sends the restore at once and no band-scan command, and the next tick
// shows the scan ended.
TEST_F(SingleBandScanStates, StopAfterTheUnitsEndHasArrivedSendsOnlyTheRestore) {
    // The end arrives after the band-scan has left and before the next tick. Stop then sends the
    // restore alone within 10 ms. The tick shows the scan over, and the lists follow within the
    // next second.
    SetReceiverSetting(1, 470063, 0, 1);
    StartScan();  // the band scan left at 1000
    testsupport::RunLinkFor(manualClock, 490);
    Dispatch(testpeer::ScanEndReply{kRxid});
    model.OnStop();  // at 1500, before the 30 ms tick
    testsupport::RunLinkFor(manualClock, 10);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{kRestore})) << "the restore goes at once, alone";
    model.OnTimer(Model::TIMER_TICK);
    EXPECT_FALSE(model.Scanning());
    EXPECT_TRUE(model.StartEnabled());
    EXPECT_FALSE(model.StopEnabled());
    testsupport::RunLinkFor(manualClock, 1000);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{kRestore, kLists0, kLists1}));
    EXPECT_FALSE(g_settingsBusy);
}

// The lists keep their gap after the restore, and nothing of the exchange
// follows them.
TEST_F(SingleBandScanStates, TheListsLeaveAHundredMillisecondsAfterTheRestore) {
    // Stop then Close mid-scan gives the full six frames. The second kScan (index 2) and the
    // restore (index 3) each carry the 10 + 100 ms gap after them.
    SetReceiverSetting(1, 470063, 0, 1);
    StartScan();
    model.OnStop();
    model.Close();
    testsupport::RunLinkFor(manualClock, 1000);
    const std::vector<testsupport::SentFrame> sent = transport.Sent();
    ASSERT_EQ(Bodies(Sent()), (std::vector<std::string>{kStop, kScan, kScan, kRestore, kLists0, kLists1}));
    EXPECT_EQ(sent[2].gapAfterMs, 10 + 100) << "the scan has ended before the restore";
    EXPECT_EQ(sent[3].gapAfterMs, 10 + 100) << "the gap before the report lists";
}

}  // namespace
