// The Spectrum Analyzer's settings, clamp and range steps, and its sweep
// control driven tick by tick: frames come through the real reply decoder,
// commands are recorded frame by frame, timers are called directly.

#include "app/PendingAction.h"
#include "link/CommandFrames.h"
#include "link/LinkControl.h"
#include "link/LinkFlags.h"
#include "scan/SpectrumAnalyzerModel.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/HeldOpenClose.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RecordingLinkHost.h"
#include "tests/support/TempDatabase.h"
#include "tests/scan/ScriptedHost.h"
#include "tests/scan/SweepTestHelpers.h"
#include "tests/support/ReplyTest.h"
#include "tools/testpeer/SweepResponder.h"

#include <gtest/gtest.h>

namespace {

using AnalyzerModel = SpectrumAnalyzerModel;
using scantest::Bodies;
using testsupport::PrintTo;

// The settings, clamp and range steps for one set of button values.
struct ClampCase {
    const char* name;
    AnalyzerModel::ButtonValues values;
    // The clamped centre expected after ClampedCentre, in the same units as the button centre:
    // 5800 becomes 580000 kHz, so one unit is 100 kHz.
    int clampedCentre;
    // The whole-MHz plot range that FrequencyRangeMHz is expected to return for the clamped
    // settings.
    int lowMHz, highMHz;
};

// Each ClampCase below runs through the same three steps: clamp, settings, then range.
class ClampSteps : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampSteps, KeepTheSweepInsideTheBand) {
    const ClampCase& c = GetParam();
    AnalyzerModel::ButtonValues values = c.values;
    // The clamped centre is written back before SettingsFor, so the sweep edges are worked out
    // from the clamped value, not the raw one.
    values.centre = AnalyzerModel::ClampedCentre(values);
    EXPECT_EQ(values.centre, c.clampedCentre);
    const AnalyzerModel::Settings settings = AnalyzerModel::SettingsFor(values, false);
    // The end is checked against HIGHEST_KHZ inclusively, while the start only has to stay above
    // LOWEST_KHZ minus 100 kHz. A narrow span at the lowest centre may dip just below the band, as
    // in NarrowSpanStaysBelow.
    EXPECT_LE(settings.endKHz, AnalyzerModel::HIGHEST_KHZ);
    EXPECT_GT(settings.startKHz, AnalyzerModel::LOWEST_KHZ - 100);
    // Worked case "Inside": centre 5800 gives 580000 kHz and span 1280 gives 32000 kHz, so the
    // edges are 580000 ± 16000 = 564000..596000 kHz, which is 564..596 MHz.
    EXPECT_EQ(AnalyzerModel::FrequencyRangeMHz(settings), std::make_pair(c.lowMHz, c.highMHz));
}

// The clamp keeps the sweep's edges at the band limits. 2500 becomes 2560, so 256000 − 16000 =
// 240000 kHz is the start. 9500 becomes 9440, so 944000 + 16000 = 960000 kHz is the end. The
// widest span, 28800 (720000 kHz), is forced to centre 6000: 600000 ± 360000 = 240..960 MHz.
INSTANTIATE_TEST_SUITE_P(
    Table, ClampSteps,
    testing::Values(ClampCase{"Inside", {5800, 1280, 0, 0}, 5800, 564, 596},
                    ClampCase{"BelowTheBand", {2500, 1280, 0, 0}, 2560, 240, 272},
                    ClampCase{"AboveTheBand", {9500, 1280, 0, 0}, 9440, 928, 960},
                    ClampCase{"NarrowSpanStaysBelow", {2400, 7, 0, 0}, 2400, 239, 240},
                    // Unsigned arithmetic would wrap the start and leave this unclamped.
                    ClampCase{"LowestCentreWidestSpan", {2400, 28800, 0, 0}, 6000, 240, 960},
                    ClampCase{"HighestCentreWidestSpan", {9600, 28800, 0, 0}, 6000, 240, 960},
                    ClampCase{"Global", {6000, 28800, 0, 0}, 6000, 240, 960},
                    // 175 kHz inside one whole MHz: the plot still gets a range.
                    ClampCase{"SpanInsideOneMHz", {5805, 7, 0, 0}, 5805, 580, 581}),
    [](const testing::TestParamInfo<ClampCase>& info) { return info.param.name; });

// Checks the unit scaling from buttons to kHz: centre ×100 (5800 → 580000) and span ×25 (1280 →
// 32000). The true argument shows up as markerMode 1.
TEST(SpectrumSettings, ButtonsGiveTheSweepFieldsInKHz) {
    const AnalyzerModel::Settings s = AnalyzerModel::SettingsFor({5800, 1280, 12, 200}, true);
    EXPECT_EQ(s.centreKHz, 580000);
    EXPECT_EQ(s.spanKHz, 32000);
    EXPECT_EQ(s.halfKHz, 16000);
    EXPECT_EQ(s.startKHz, 564000);
    EXPECT_EQ(s.endKHz, 596000);
    EXPECT_EQ(s.attenuation, 12);
    EXPECT_EQ(s.markerMode, 1);
    EXPECT_EQ(s.markerIndex, 200);
    // Span 7 is 175 kHz, and the half is truncated by integer division to 87.
    EXPECT_EQ(AnalyzerModel::SettingsFor({5800, 7, 0, 0}, false).halfKHz, 87);
}

// Only the first colon splits the text. Text with no colon comes back whole as the first part,
// with an empty second part.
TEST(SpectrumSettings, PointTextSplitsAtTheFirstColon) {
    EXPECT_EQ(AnalyzerModel::SplitPointText("-62.500dB:606.250MHz"), std::make_pair(std::string("-62.500dB"),
                                                                           std::string("606.250MHz")));
    EXPECT_EQ(AnalyzerModel::SplitPointText("no colon"), std::make_pair(std::string("no colon"), std::string()));
}

// Runs the real model against the shared link tables. Frames the model sends are read back with
// Sent(), and replies are fed in through Dispatch.
class SpectrumModel : public linktest::ReplyTest {
protected:
    // The link is marked up before any member is built, so the scan and global actions are not
    // refused with "Cannot connect!".
    SpectrumModel() { g_linkUp = true; }
    ~SpectrumModel() override {
        // The model closes after this body and before the shared state is
        // reset: with the link down and no setting pending it sends nothing.
        g_linkUp = false;
        g_settingsBusy = false;
    }

    // Starts a sweep and runs the link past the request gap, so the start request has left. The
    // mark is then set so later checks see only new frames.
    void StartScan() {
        model.OnScan();
        testsupport::RunLinkFor(manualClock, 100);
        transport_clear();
    }
    // Receiver 4 online, a sweep running, and 606.250 MHz picked for it;
    // the pick's frames have left and it waits for the receiver's answer.
    void PickWhileSweeping() {
        // Receiver 4 is put online with the extra argument 1; the fixture's other PutOnline calls
        // leave it out.
        scantest::PutOnline(4, 500000.0f, 1);
        StartScan();
        // The scripted host answers the receiver question with receiver 4 at 606250 kHz. Without
        // this choice the pick is cancelled, as in CancelledChoiceSendsNothing.
        host.choice = ChosenReceiver{4, 606250};
        model.OnPlotSetFrequency(606250);
        // 300 ms lets the stop frame, the report stop and the set-frequency frame all leave, as
        // SettingAFrequencyPausesTheSweepAndResumesItOnConfirmation shows.
        testsupport::RunLinkFor(manualClock, 300);
    }
    // Only records how many frames have been sent so far; nothing is cleared. NewBodies depends on
    // Sent() only ever growing.
    void transport_clear() { sentBefore = Sent().size(); }
    // Frames sent since the last mark, without CRCs.
    std::vector<std::string> NewBodies() const {
        // Everything sent since the fixture began is decoded to bodies and then sliced from the
        // mark. If the list shrank below sentBefore, the slice would be invalid.
        const std::vector<std::string> all = Bodies(Sent());
        return {all.begin() + static_cast<long>(sentBefore), all.end()};
    }
    // Two sweep frames: the decoder keeps every second one.
    void DeliverSweep(int centreKHz, int spanKHz, int level, int markerIndex = 7) {
        testpeer::SweepReply sweep;
        sweep.centreKHz = centreKHz;
        sweep.spanKHz = spanKHz;
        sweep.levels.fill(level);
        sweep.markerIndex = markerIndex;
        // The marker frequency equals the centre and the marker level is fixed at 40, so tests
        // vary only the window and the flat level.
        sweep.markerFrequencyKHz = centreKHz;
        sweep.markerLevel = 40;
        Dispatch(sweep);
        Dispatch(sweep);
    }
    // Copies the scan buffer while SharedTablesLock is held and returns it by value, so no check
    // reads the shared table after the lock is dropped.
    static ScanBuffer Scan() {
        SharedTablesLock lock;
        return g_linkData.scan;
    }

    // Declared before the model, so it outlives it and can record message boxes raised while the
    // model closes.
    testsupport::MessageBoxRecorder boxes;
    scantest::ScriptedHost host;
    PlotModel plot;
    // The model takes the host, the link exchanges and the plot, so it must be declared after host
    // and plot to be built after them.
    AnalyzerModel model{host, TheLinkExchanges(), plot};
    std::size_t sentBefore = 0;

    // The plot is put in scan display mode before each test body runs.
    void SetUp() override { plot.SetDisplayMode(PlotModel::kScan); }
};

TEST_F(SpectrumModel, ScanStopsReportsThenRequestsTheSweepAfterTheGap) {
    scantest::PutOnline(3, 606250.0f);
    host.colours[3] = 0x00123456;
    // With the default span of 1280, centre 2500 clamps to 2560: 256000 − 16000 kHz keeps the
    // start at the band's lower edge.
    model.OnValueChanged(AnalyzerModel::IDC_CENTRE, 2500);  // clamps to 256.0 MHz
    transport_clear();
    model.OnScan();
    // Pressing Scan first sends only the frame that stops the reports. The sweep request waits for
    // the gap run below.
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%K0211"}));
    EXPECT_EQ(Scan().scanning, 1);
    EXPECT_TRUE(g_settingsBusy);
    EXPECT_TRUE(model.StopEnabled());
    testsupport::RunLinkFor(manualClock, 100);
    // After 100 ms the request follows. The plot range 240..272 MHz is 256000 ± 16000 kHz in whole
    // MHz.
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%K0211", "%Q18010000000003E800007D0001"}));
    EXPECT_EQ(plot.m_freqMin, 240);
    EXPECT_EQ(plot.m_freqMax, 272);
    ASSERT_EQ(plot.m_markerCount, 1);
    EXPECT_FLOAT_EQ(plot.m_markerFreqs[0], 606.25);
    // The receiver colour 0x00123456 reaches the plot with its top byte set to 0xFF.
    EXPECT_EQ(plot.m_markerColors[0], 0xFF123456u);
    SharedTablesLock lock;
    EXPECT_EQ(g_sweepSettings.centreKHz, 256000);
    EXPECT_EQ(g_sweepSettings.spanKHz, 32000);
}

TEST_F(SpectrumModel, GlobalSweepsTheWholeRange) {
    model.OnGlobal();
    testsupport::RunLinkFor(manualClock, 100);
    EXPECT_EQ(model.Values().centre, 6000);
    EXPECT_EQ(model.Values().span, 28800);
    // Centre 6000 and span 28800 give 600000 ± 360000 kHz, which is the full 240..960 MHz band.
    EXPECT_EQ(Bodies(Sent()).back(), "%Q1801000000000927C00AFC8001");
    EXPECT_EQ(plot.m_freqMin, 240);
    EXPECT_EQ(plot.m_freqMax, 960);
}

// With the link down, each action only raises a warning box and leaves the buttons unchanged; 5800
// is the default centre.
TEST_F(SpectrumModel, LinkDownRefusesScanAndGlobal) {
    g_linkUp = false;
    model.OnScan();
    model.OnGlobal();
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot connect!");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Warming");
    EXPECT_EQ(model.Values().centre, 5800);
}

// Scan and GLOBAL pressed while a setting nobody answers holds the link's
// close open start nothing: no frame of theirs goes out before the stop
// frame, and after the close no hold is left and nothing says it scans.
TEST_F(SpectrumModel, ScanDuringTheLinksCloseSendsNothingAndLeavesNoHold) {
    // A recording link host lets LinkControl begin a close without a real connection.
    linktest::RecordingLinkHost linkHost;
    LinkControl control(linkHost);
    // The helper leaves the close held open by a set that gets no answer. The scan and global
    // presses below land inside that close.
    ASSERT_NO_FATAL_FAILURE(testsupport::HoldTheCloseOpenWithAnUnansweredSet(control, manualClock));
    transport_clear();

    model.OnScan();
    model.OnGlobal();
    EXPECT_FALSE(model.StopEnabled());
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Cannot connect!", "Cannot connect!"}));
    // Advances at most 200 ticks of 100 ms, so a close that never ends fails the test instead of
    // looping forever.
    for (int ticks = 0; ticks < 200 && control.Closing(); ++ticks) {
        manualClock.AdvanceMs(100);
        control.OnPendingActionTimer();
    }
    EXPECT_FALSE(control.Closing());
    // The only frame after the mark must be the stop-reports frame that the close itself sends.
    EXPECT_EQ(NewBodies(), Bodies({BuildStopReportsFrame()})) << "a sweep frame went out after the close had begun";
    EXPECT_FALSE(g_settingsBusy) << "a hold was left after the close";
    EXPECT_EQ(TheLinkExchanges().Holds(), 0);
    EXPECT_EQ(Scan().scanning, 0) << "the dialog says it scans on a link that is down";
}

// For each raw level, the peak that the plot reports must equal the carrier's level less 110. For
// example, raw 80 is drawn at −30 dB.
TEST_F(SpectrumModel, TestPeersMarkerReadsTheLevelItsCarrierIsDrawnAt) {
    StartScan();
    // Raw level bytes of a carrier at 0, -30 and -80 dB.
    for (int level : {110, 80, 30}) {
        SCOPED_TRACE(level);
        // A responder with one carrier at 582000 kHz builds a 32000 kHz sweep centred on 580000,
        // so the carrier falls inside the window.
        const testpeer::SweepResponder peer({.carriers = {{582000, level}}});
        const testpeer::SweepReply sweep = peer.BuildSweep(580000, 32000);
        Dispatch(sweep);  // the decoder keeps every second frame
        Dispatch(sweep);
        model.OnTimer(AnalyzerModel::TIMER_TICK);
        ASSERT_EQ(plot.m_pointCount, SWEEP_POINTS);
        EXPECT_FLOAT_EQ(plot.m_peakLevel, plot.m_levels[plot.m_peakIndex]);
        // The peak has to match both the level drawn at the peak index and the carrier's own
        // level.
        EXPECT_FLOAT_EQ(plot.m_peakLevel, static_cast<float>(level - 110));
    }
}

// Raw level 60 is drawn at −50 dB (60 − 110), and the first point sits at the window start of 564
// MHz. Once the tick has read the frame, the shared pointCount is back to 0.
TEST_F(SpectrumModel, TickDrawsEachFrameAndFollowsANewRange) {
    StartScan();
    DeliverSweep(580000, 32000, 60);
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    ASSERT_EQ(plot.m_pointCount, SWEEP_POINTS);
    EXPECT_FLOAT_EQ(plot.m_levels[0], -50.0f);
    EXPECT_FLOAT_EQ(plot.m_frequencies[0], 564.0f);
    EXPECT_EQ(plot.m_peakIndex, 7);
    EXPECT_FLOAT_EQ(plot.m_peakLevel, -40.0f);
    EXPECT_EQ(plot.m_windowEnd, SWEEP_POINTS);
    EXPECT_EQ(Scan().pointCount, 0);

    // The unit reports another window: the buttons and the plot follow it.
    DeliverSweep(600000, 100000, 70);
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    EXPECT_EQ(model.Values().centre, 6000);
    EXPECT_EQ(model.Values().span, 4000);
    EXPECT_EQ(plot.m_freqMin, 550);
    EXPECT_EQ(plot.m_freqMax, 650);
    EXPECT_FLOAT_EQ(plot.m_levels[0], -40.0f);
    EXPECT_EQ(Scan().sweepWindowChanged, 0);
}

TEST_F(SpectrumModel, StopEndsTheSweepAndShowsTheSliderOverTheLastFrame) {
    StartScan();
    DeliverSweep(580000, 32000, 60);
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    transport_clear();
    model.OnStopScan();
    // The stop frame matches the running request except for its last character: 0 here, 1 in the
    // start request.
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%Q18010000000008D9A0007D0000"}));
    // The stop takes effect only on the next tick. That tick releases the hold, disables Stop and
    // shows the slider over the frame last drawn.
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_FALSE(model.StopEnabled());
    EXPECT_FALSE(model.OwnsSweep());
    const AnalyzerModel::SliderView& slider = model.Slider();
    EXPECT_TRUE(slider.visible);
    EXPECT_EQ(slider.max, SWEEP_POINTS - 1);
    // The left readout shows the first point: 564.000 MHz at −50.00 dB.
    EXPECT_EQ(slider.leftReadout, "Left=564.000:-50.00");
    EXPECT_EQ(slider.rightReadout.rfind("RIGHT=595.", 0), 0u) << slider.rightReadout;
    // The live reports resume (the port list of the receivers online: none here).
    EXPECT_EQ(Scan().scanDone, 0);
}

TEST_F(SpectrumModel, StopBeforeTheFirstFrameShowsNoPoint) {
    StartScan();
    model.OnStopScan();
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    EXPECT_FALSE(model.Slider().visible);
    // With no frame drawn there is nothing to read, so the readout stays "0".
    model.OnRangeChanged(0, 100);  // nothing to read
    EXPECT_EQ(model.Slider().leftReadout, "0");
}

// Stop without a running sweep only raises a warning and sends nothing.
TEST_F(SpectrumModel, StopWhileNotSweepingSaysSo) {
    model.OnStopScan();
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Cannot Scan.");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SpectrumModel, StopBeforeTheRequestGapCancelsTheStart) {
    scantest::PutOnline(3, 606250.0f);
    model.OnScan();
    model.OnStopScan();
    // Stop issued before the request gap ends leaves the link runner idle at once, so the pending
    // start request is dropped.
    EXPECT_TRUE(TheLinkExchanges().Runner().Idle());
    testsupport::RunLinkFor(manualClock, 500);
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    // The final report frame ends in 03, the number of the receiver put online.
    EXPECT_EQ(Bodies(Sent()), (std::vector<std::string>{"%K0211", "%Q18010000000008D9A0007D0000", "%L0500103"}))
        << "no start request after the stop, and the reports resume behind it";
}

// Which changes go out while sweeping, and what they send.
struct ChangeCase {
    const char* name;
    // The control whose value changes: centre, span, level or marker.
    int controlId;
    int value;
    const char* request;  // the sweep request body sent while sweeping
};

// Builds on the same fixture so each change case runs against a sweep that is already going.
class SpectrumValueChanges : public SpectrumModel, public testing::WithParamInterface<ChangeCase> {};

// Each change made during a sweep sends exactly one new request, with no stop frame before it.
TEST_P(SpectrumValueChanges, AreSentWhileSweeping) {
    const ChangeCase& c = GetParam();
    StartScan();
    model.OnValueChanged(c.controlId, c.value);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{c.request}));
}

// Centre 2400 clamps and sends the same request as the 2500 case earlier, since both land on the
// lowest allowed centre.
INSTANTIATE_TEST_SUITE_P(Table, SpectrumValueChanges,
                         testing::Values(ChangeCase{"Centre", AnalyzerModel::IDC_CENTRE, 6000, "%Q1801000000000927C0007D0001"},
                                         ChangeCase{"CentreClamped", AnalyzerModel::IDC_CENTRE, 2400,
                                                    "%Q18010000000003E800007D0001"},
                                         ChangeCase{"Span", AnalyzerModel::IDC_SPAN, 4000, "%Q18010000000008D9A00186A001"},
                                         ChangeCase{"Level", AnalyzerModel::IDC_LEVEL, 30, "%Q18011E00000008D9A0007D0001"},
                                         ChangeCase{"Marker", AnalyzerModel::IDC_MARKER, 200,
                                                    "%Q1801000000C808D9A0007D0001"}),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// In manual mode an idle change only updates the plot's level bounds and the shared sweep
// settings; nothing goes on the wire.
TEST_F(SpectrumModel, ChangesWhileIdleAreStoredNotSent) {
    model.OnManual();
    model.OnValueChanged(AnalyzerModel::IDC_LEVEL, 30);
    EXPECT_TRUE(Sent().empty());
    EXPECT_FLOAT_EQ(plot.m_levelMax, -20.0f);
    EXPECT_FLOAT_EQ(plot.m_levelMin, -110.0f);
    SharedTablesLock lock;
    EXPECT_EQ(g_sweepSettings.markerMode, 1);
    EXPECT_EQ(g_sweepSettings.levelSetting, 30);
}

// While the sweep runs, a click only fills the readouts. Once OnManual has been called, it also
// moves the marker and sends a request at once.
TEST_F(SpectrumModel, ClickMovesTheMarkerOnlyInManualMode) {
    StartScan();
    model.OnPlotClick(200, "-62.500dB:606.250MHz");
    EXPECT_TRUE(NewBodies().empty());
    EXPECT_EQ(model.Values().marker, 0);
    EXPECT_EQ(model.LevelReadout(), "-62.500dB");
    EXPECT_EQ(model.FrequencyReadout(), "606.250MHz");
    model.OnManual();
    transport_clear();
    model.OnPlotClick(200, "-62.500dB:606.250MHz");
    EXPECT_EQ(model.Values().marker, 200);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%Q18010001" "00C808D9A0007D0001"}));
    model.OnPlotClick(430, "x:y");  // past the points: the marker stays
    EXPECT_EQ(model.Values().marker, 200);
}

TEST_F(SpectrumModel, UnitSettingsAtOpeningSetTheButtons) {
    {
        SharedTablesLock lock;
        // Centre 606200 kHz and span 240000 kHz are read back into buttons as 6062 (÷100) and 9600
        // (÷25).
        g_sweepSettings = {12, 26, 1, 606200, 240000, 1};
    }
    model.Initialize();
    EXPECT_EQ(model.Values(), (AnalyzerModel::ButtonValues{6062, 9600, 12, 26}));
    EXPECT_TRUE(model.Manual());
    EXPECT_TRUE(model.IsTimerRunning(AnalyzerModel::TIMER_TICK));
}

// Picking a frequency first stops the sweep and marks it paused. Once the receiver confirms, the
// sweep request goes out again and "Setting OK." is shown.
TEST_F(SpectrumModel, SettingAFrequencyPausesTheSweepAndResumesItOnConfirmation) {
    scantest::PutOnline(4, 500000.0f, 1);
    StartScan();
    host.choice = ChosenReceiver{4, 606250};
    model.OnPlotSetFrequency(606250);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%Q18010000000008D9A0007D0000"}));
    EXPECT_TRUE(model.PausedForSetting());
    testsupport::RunLinkFor(manualClock, 300);
    // After the stop, the reports are halted and the set-frequency frame for receiver 4 leaves.
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%Q18010000000008D9A0007D0000", "%K0211", "%C0B0419402A101"}));

    transport_clear();
    Dispatch(testpeer::SettingDoneReply{4, 0, 0});
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%Q18010000000008D9A0007D0001"}));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Setting OK.");
    EXPECT_EQ(Scan().scanning, 1);
    // A second tick with no new reply must not raise another box.
    model.OnTimer(AnalyzerModel::TIMER_TICK);  // the confirmation counts once
    EXPECT_EQ(boxes.Count(), 1u);
}

// The resume after a pick carries the settings of the moment the receiver
// answered: a level changed while the pick waited stays on the wire.
TEST_F(SpectrumModel, TheResumeAfterAPickSendsTheSettingsOfItsMoment) {
    // The pick has left and waits; the level change made now must appear in the resumed request.
    PickWhileSweeping();
    model.OnValueChanged(AnalyzerModel::IDC_LEVEL, 30);  // while the pick waits for its answer
    transport_clear();
    Dispatch(testpeer::SettingDoneReply{4, 0, 0});
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    ASSERT_FALSE(NewBodies().empty());
    EXPECT_EQ(NewBodies().back(), "%Q18011E00000008D9A0007D0001")
        << "the resume went out with the settings of the pick, not of its answer";
}

// Without a sweep, the confirmation resumes the reports instead. The final 04 is the online
// receiver's number.
TEST_F(SpectrumModel, ConfirmationWithoutASweepDoesNotStartOne) {
    scantest::PutOnline(4, 500000.0f);
    host.choice = ChosenReceiver{4, 606250};
    model.OnPlotSetFrequency(606250);
    testsupport::RunLinkFor(manualClock, 300);
    transport_clear();
    Dispatch(testpeer::SettingDoneReply{4, 0, 0});
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    EXPECT_EQ(Scan().scanning, 0);
    // Not a sweep request: the live reports of the online receiver resume.
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%L05001" "04"}));
    EXPECT_EQ(boxes.Boxes().back().text, "Setting OK.");
}

// A confirmation raised directly, with no pick made by this model, sends nothing, shows nothing
// and starts no sweep.
TEST_F(SpectrumModel, StaleConfirmationIsIgnored) {
    scantest::PutOnline(4, 500000.0f);
    {
        SharedTablesLock lock;
        RaiseConfirmation(Confirmation::SettingDone, 4);
    }
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Scan().scanning, 0);
}

// No choice is set on the host, so the pick ends after the question: the asked frequency is
// recorded and no frame is queued.
TEST_F(SpectrumModel, CancelledChoiceSendsNothing) {
    StartScan();
    model.OnPlotSetFrequency(606250);
    EXPECT_EQ(host.askedFrequencies, (std::vector<int>{606250}));
    EXPECT_TRUE(NewBodies().empty());
    EXPECT_TRUE(TheLinkExchanges().Runner().Idle());
}

// Receiver 9 has no device table entry, so the pick is refused with a box before any frame is
// built.
TEST_F(SpectrumModel, UnknownReceiverGetsNoMalformedFrame) {
    StartScan();
    host.choice = ChosenReceiver{9, 606250};  // no device table entry
    model.OnPlotSetFrequency(606250);
    EXPECT_TRUE(NewBodies().empty());
    EXPECT_EQ(boxes.Boxes().back().text, "Cannot find device");
}

// Closing sends the stop frame, then the reports for receiver 2, and releases the hold. A second
// close finds nothing left to stop.
TEST_F(SpectrumModel, CloseWhileSweepingStopsTheSweepAndResumesReports) {
    scantest::PutOnline(2, 500000.0f);
    StartScan();
    model.Close();
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%Q18010000000008D9A0007D0000", "%L05001" "02"}));
    EXPECT_EQ(Scan().scanning, 0);
    EXPECT_FALSE(g_settingsBusy);
    transport_clear();
    model.Close();  // a second close sends nothing more
    EXPECT_TRUE(NewBodies().empty());
}

// A pick still queued when the window closes is finished by the link. The hold stays until the
// answer comes or the wait runs out.
TEST_F(SpectrumModel, CloseWithASettingStillWaitingLeavesItToTheLinkWhichResumesReportsWhenItEnds) {
    scantest::PutOnline(2, 500000.0f);
    host.choice = ChosenReceiver{2, 606250};
    model.OnPlotSetFrequency(606250);
    testsupport::RunLinkFor(manualClock, 200);
    transport_clear();
    model.Close();
    testsupport::RunLinkFor(manualClock, 100);
    // The pick completes after the window has gone and waits for its answer.
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%C0B0219402A001"}));
    EXPECT_TRUE(g_settingsBusy);
    // Nobody answers: ten seconds after the frame left the reports resume.
    testsupport::RunLinkFor(manualClock, 10000);
    EXPECT_EQ(NewBodies(), (std::vector<std::string>{"%C0B0219402A001", "%L05001" "02"}));
    EXPECT_FALSE(g_settingsBusy);
}

// The range thumbs pick point indices 100..200. The plot's minimum frequency is the whole-MHz
// value of point 100.
TEST_F(SpectrumModel, RangeChangeZoomsThePlotToTheThumbs) {
    StartScan();
    DeliverSweep(580000, 32000, 60);
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    model.OnStopScan();
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    model.OnRangeChanged(100, 200);
    EXPECT_EQ(plot.m_windowStart, 100);
    EXPECT_EQ(plot.m_windowEnd, 200);
    EXPECT_EQ(plot.m_freqMin, static_cast<int>(plot.m_frequencies[100]));
    EXPECT_GT(plot.m_freqMax, plot.m_freqMin);
    EXPECT_EQ(model.Slider().leftReadout.rfind("LEFT=", 0), 0u);
}


// Scan is pressed again while the pick waits. The late confirmation must not send a report list in
// the middle of the new sweep, yet it still shows "Setting OK.".
TEST_F(SpectrumModel, APickConfirmedAfterScanWasPressedAgainLeavesTheReportsStopped) {
    PickWhileSweeping();
    model.OnScan();  // a new sweep of this dialog's runs
    testsupport::RunLinkFor(manualClock, 100);
    transport_clear();
    Dispatch(testpeer::SettingDoneReply{4, 0, 0});
    model.OnTimer(AnalyzerModel::TIMER_TICK);
    // Every new body is checked, so a report frame anywhere among them fails the test.
    for (const std::string& body : NewBodies()) EXPECT_NE(body.substr(0, 2), "%L") << "no report list mid-sweep";
    EXPECT_EQ(boxes.Boxes().back().text, "Setting OK.");
}

}  // namespace
