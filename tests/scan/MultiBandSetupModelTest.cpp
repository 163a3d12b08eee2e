// Multi Band Setup's behaviour without a window: its frames through a
// recording transport, its flags, the plot and slider it shows, its notices.

#include "tests/scan/MultiBandFixture.h"
#include "plan/PlanFormat.h"
#include "tests/support/RecordingTraceSink.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using scantest::OnlineReceiver;

// Bounds every wait for the background plan calculation in the Calculate tests.
constexpr auto kWait = std::chrono::seconds(60);

class MultiBandSetupModelTest : public scantest::MultiBandFixture {
protected:
    void SetUp() override {
        MultiBandFixture::SetUp();
        // With the link marked up, OnScan passes its connection check. ScanRefusals clears the
        // flag to get "Cannot connect!".
        g_linkUp = true;
    }

    std::vector<std::string> Frames() const { return m_transport.Frames(); }

    // Scan with its deferred sweep request sent; the recorded frames emptied.
    void ScanAndSendRequest() {
        // OnScan sends the stop-reports frame at once and queues the sweep request behind a 100 ms
        // gap. Advancing the manual clock by 100 ms lets the request out.
        m_model.OnScan();
        testsupport::RunLinkFor(m_clock, 100);
    }

    static bool Scanning() {
        SharedTablesLock lock;
        return g_linkData.scan.scanning != 0;
    }

    testsupport::ScopedManualClock m_clock;
    // Records each frame the link sends together with the pause that followed it.
    testsupport::RecordedCommands m_transport;
    // The shared command service, used directly to queue frames ahead of a scan.
    DeviceCommands& m_commands = TheCommandService();
    scantest::ScriptedHost m_host;
    MultiBandSetupModel m_model{m_host, TheLinkExchanges()};
};

TEST_F(MultiBandSetupModelTest, NoReceiverOnlineGivesAnEmptyListZeroRangeAndAScanRefusalThatEmptiesTheSweep) {
    // A kept point and a nonzero peak count, so the test can show that a refused scan still
    // empties both.
    g_sweepSnapshot.Append(99, 470.0);
    g_interferencePeakCount = 3;
    m_model.Initialize();
    EXPECT_TRUE(m_model.Receivers().empty());
    // With nobody online the range reads "0" to "0". Scan is still enabled and is refused only
    // when pressed.
    EXPECT_EQ(m_model.FromText(), "0");
    EXPECT_EQ(m_model.ToText(), "0");
    EXPECT_TRUE(m_model.ScanEnabled());
    EXPECT_FALSE(m_model.StopEnabled());
    EXPECT_FALSE(m_model.CalculateEnabled());
    EXPECT_FALSE(m_model.Slider().visible);

    m_model.OnScan();
    EXPECT_EQ(StandardBoxes(), std::vector<std::string>{"You donot connect device."});
    EXPECT_EQ(g_sweepSnapshot.count, 0);
    EXPECT_EQ(g_interferencePeakCount, 0);
    EXPECT_TRUE(Frames().empty());
    EXPECT_FALSE(Scanning());
}

TEST_F(MultiBandSetupModelTest, ReceiverRowsAndTheRangeOfTheOnlineReceiversBandsInWholeMHz) {
    AddBand(3, "C3", 500.5, 560.7);
    PutOnline({.rxid = 4, .bandNo = 3, .frequencyKhz = 512125.0f, .name = "VOCAL"});
    PutOnline({.rxid = 2, .bandNo = 1, .frequencyKhz = 470100.0f, .name = "GTR"});
    // The range covers band 1 (470 to 510) and band 3 (500.5 to 560.7), each truncated to whole
    // MHz, giving 470 to 560. Band 42 is not in the catalog, so its receiver is listed but adds
    // nothing to the range.
    PutOnline({.rxid = 9, .bandNo = 42, .frequencyKhz = 600000.0f, .name = "NOBAND"});  // no such band: not counted
    m_model.Initialize();
    const std::vector<MultiBandSetupModel::ReceiverRow> expected = {
        {"2", "GTR", "470.100"}, {"4", "VOCAL", "512.125"}, {"9", "NOBAND", "600.000"}};
    EXPECT_EQ(m_model.Receivers(), expected);
    EXPECT_EQ(m_model.FromText(), "470");
    EXPECT_EQ(m_model.ToText(), "560");
}

TEST_F(MultiBandSetupModelTest, ARecordOnlineWithoutAnRxidIsNeitherListedNorCounted) {
    AddBand(3, "C3", 400.5, 460.7);
    PutOnline({.rxid = 2, .bandNo = 1, .frequencyKhz = 470100.0f, .name = "GTR"});
    {
        // Live levels took a record online that no status reply has given an RXID.
        SharedTablesLock lock;
        ChannelStatus& orphan = g_linkData.status[7];
        orphan.online = 1;
        // An RXID of -1 keeps this record out of both the list and the range, even though it is
        // online with band 3.
        orphan.rxid = -1;
        orphan.bandNo = 3;
        orphan.frequencyKhz = 512125.0f;
    }
    m_model.Initialize();
    EXPECT_EQ(m_model.Receivers(), (std::vector<MultiBandSetupModel::ReceiverRow>{{"2", "GTR", "470.100"}}));
    EXPECT_EQ(m_model.FromText(), "470");  // band 1 only; band 3 would give 400
}

TEST_F(MultiBandSetupModelTest, ABandWhoseLimitsNoIntHoldsIsLeftOutOfTheRange) {
    // An upper limit of 5e9 fits no int, so the band is skipped. With no other band left, the
    // range falls back to 0 to 0.
    AddBand(3, "C3", 500.5, 5.0e9);
    PutOnline({.rxid = 4, .bandNo = 3});
    m_model.Initialize();
    EXPECT_EQ(m_model.FromText(), "0");
    EXPECT_EQ(m_model.ToText(), "0");
}

TEST_F(MultiBandSetupModelTest, ScanRefusals) {
    PutOnline({.rxid = 1});
    m_model.Initialize();

    g_linkUp = false;
    m_model.OnScan();
    EXPECT_EQ(SkinnedBoxes(), std::vector<std::string>{"Cannot connect!"});
    EXPECT_EQ(m_boxes.Boxes().back().caption, "Warming");

    g_linkUp = true;
    ScanAndSendRequest();
    // The first scan has sent its request and is still running, so a second press is refused with
    // no new frame.
    m_model.OnScan();
    EXPECT_EQ(StandardBoxes(), std::vector<std::string>{"Already Scan."});
    EXPECT_EQ(Frames().size(), 2u);  // the first scan's two frames only
}

TEST_F(MultiBandSetupModelTest, ScanRecomputesTheRangeAndRefusesOneWhoseToIsNotAboveFrom) {
    m_model.Initialize();  // nobody online yet: "0" to "0"
    PutOnline({.rxid = 1, .bandNo = 2});
    // OnScan recomputes the range from the receivers online now. Band 2 gives 510 to 550, which
    // the request carries as centre 530000 kHz and span 40000 kHz.
    ScanAndSendRequest();
    EXPECT_EQ(m_model.FromText(), "510");
    EXPECT_EQ(m_model.ToText(), "550");
    EXPECT_EQ(Frames().back(), BuildSweepRequestFrame(1, 0, 0, 0, 530000, 40000, 1));
    m_model.OnStop();
    // Stop plus a tick ends the scan, so the next OnScan is judged on its range and not refused as
    // already running.
    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);

    AddBand(5, "E5", 600.2, 600.9);  // whole MHz: 600 to 600
    {
        SharedTablesLock lock;
        g_linkData.status[1].bandNo = 5;
    }
    const std::size_t sent = Frames().size();
    // 600 to 600 is not a rising range, so the scan is refused before any frame goes out and
    // neither flag is raised.
    m_model.OnScan();
    EXPECT_EQ(StandardBoxes(), std::vector<std::string>{"Invalid frequency range."});
    EXPECT_EQ(Frames().size(), sent);
    EXPECT_FALSE(Scanning());
    EXPECT_FALSE(g_settingsBusy);
}

TEST_F(MultiBandSetupModelTest, ScanStopsTheReportsThenRequestsTheSweepAfterItsGapWithTheFlagsAlreadyUp) {
    PutOnline({.rxid = 3, .bandNo = 1, .frequencyKhz = 480000.0f});
    PutOnline({.rxid = 6, .bandNo = 1, .frequencyKhz = 490500.0f});
    m_host.colours[6] = 0xFF112233;
    {
        SharedTablesLock lock;
        g_sweepSettings = SweepSettings{.levelSetting = 20, .markerIndex = 26, .markerMode = 1};
        // The counter is seeded with 5 to show that OnScan resets it to 0.
        g_linkData.scan.sweepFrameCounter = 5;
    }
    m_model.Initialize();
    m_model.OnScan();
    // Only the stop frame has left, and the runner is still busy with the request's gap. The
    // scanning flag, the busy flag and the centre and span are all set before the request goes
    // out.
    EXPECT_EQ(Frames(), std::vector<std::string>{BuildStopReportsFrame()});
    EXPECT_FALSE(TheLinkExchanges().Runner().Idle());
    {
        SharedTablesLock lock;
        EXPECT_EQ(g_linkData.scan.scanning, 1);
        EXPECT_EQ(g_linkData.scan.sweepFrameCounter, 0);
        EXPECT_EQ(g_sweepSettings.centreKHz, 490000);
        EXPECT_EQ(g_sweepSettings.spanKHz, 40000);
    }
    EXPECT_TRUE(g_settingsBusy);
    EXPECT_FALSE(m_model.ScanEnabled());
    EXPECT_TRUE(m_model.StopEnabled());

    testsupport::RunLinkFor(m_clock, 100);
    EXPECT_TRUE(TheLinkExchanges().Runner().Idle());
    EXPECT_EQ(Frames(), (std::vector<std::string>{BuildStopReportsFrame(),
                                                  BuildSweepRequestFrame(1, 20, 1, 26, 490000, 40000, 1)}));

    const MultiBandSetupModel::PlotView& plot = m_model.Plot();
    // Attenuation 20 moves the level scale down by 20 dB.
    EXPECT_FLOAT_EQ(plot.levelHigh, -10.0f);
    EXPECT_FLOAT_EQ(plot.levelLow, -100.0f);
    EXPECT_EQ(plot.frequencyLow, 470);
    EXPECT_EQ(plot.frequencyHigh, 510);
    ASSERT_EQ(plot.markers.size(), 2u);
    EXPECT_FLOAT_EQ(plot.markers[0].frequencyMHz, 480.0f);
    // The host has no colour for receiver 3, so its marker has none. Receiver 6's marker takes the
    // host's colour.
    EXPECT_FALSE(plot.markers[0].colour.has_value());
    EXPECT_FLOAT_EQ(plot.markers[1].frequencyMHz, 490.5f);
    EXPECT_EQ(plot.markers[1].colour, 0xFF112233u);
}

TEST_F(MultiBandSetupModelTest, TheFirstSweepEndsTheScanAndFillsPlotSnapshotAndSlider) {
    PutOnline({.rxid = 1, .port = 1});
    m_model.Initialize();
    ScanAndSendRequest();
    // A tick before any sweep is stored leaves the scan running.
    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);  // nothing stored yet
    EXPECT_TRUE(Scanning());

    std::vector<int> levels(430, 30);
    levels[0] = 61;
    levels[429] = 70;
    // 430 points from 470.137 MHz in 0.093 MHz steps. StoreSweep also sets marker index 7 at
    // 470700 kHz with level 95.
    StoreSweep(levels, 470.137, 0.093);
    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);

    const std::vector<std::string> frames = Frames();
    // The first stored sweep ends the scan: the request with last argument 0 goes out, then the
    // port-1 list holding RXID 1 resumes the reports.
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[2], BuildSweepRequestFrame(1, 0, 0, 0, 490000, 40000, 0));
    const int online[] = {1};
    EXPECT_EQ(frames[3], BuildPortListFrame(1, online));
    EXPECT_FALSE(Scanning());
    EXPECT_FALSE(g_settingsBusy);

    const MultiBandSetupModel::PlotView& plot = m_model.Plot();
    ASSERT_EQ(plot.points.size(), 430u);
    // A level shows as level − 110 dB, so 61 gives -49 and 70 gives -40.
    EXPECT_FLOAT_EQ(plot.points[0].levelDb, -49.0f);
    EXPECT_FLOAT_EQ(plot.points[0].frequencyMHz, 470.137f);  // the plot shows the point as received
    EXPECT_EQ(plot.peakIndex, 7);
    EXPECT_EQ(plot.peakFrequencyKHz, 470700);
    // The marker level of 95 is shown negated, as -95.
    EXPECT_FLOAT_EQ(plot.peakLevel, -95.0f);
    EXPECT_EQ(plot.windowStart, 0);
    EXPECT_EQ(plot.windowEnd, 430);

    ASSERT_EQ(g_sweepSnapshot.count, 430);
    // The plot keeps 470.137 as received, while the snapshot stores it on the raster as 470125
    // kHz.
    EXPECT_EQ(g_sweepSnapshot.frequenciesKHz[0], 470125);  // the snapshot keeps it on the raster
    EXPECT_EQ(g_sweepSnapshot.levels[429], 70u);

    const MultiBandSetupModel::SliderView& slider = m_model.Slider();
    EXPECT_TRUE(slider.visible);
    EXPECT_EQ(slider.min, 0.0);
    // The slider runs over point indices 0 to 429, with its right thumb at the last point.
    EXPECT_EQ(slider.max, 429.0);
    EXPECT_EQ(slider.right, 429.0);
    // After the first fill the readouts use "Left=" and "RIGHT=", and show each point's frequency
    // and level in dB.
    EXPECT_EQ(slider.leftReadout, "Left=470.137:-49.00");
    EXPECT_EQ(slider.rightReadout, "RIGHT=" + FormatFixed(static_cast<float>(470.137 + 0.093 * 429), 3) + ":-40.00");
    EXPECT_TRUE(m_model.ScanEnabled());
    EXPECT_FALSE(m_model.StopEnabled());
    EXPECT_TRUE(m_model.CalculateEnabled());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// One owner of "reports stopped": a setting nobody answers releases its
// hold ten seconds after its frames left, but a sweep started meanwhile
// keeps the reports stopped (and the offline check off) until it ends.
TEST_F(MultiBandSetupModelTest, AnUnansweredSettingDoesNotLowerTheBusyFlagUnderASweep) {
    PutOnline({.rxid = 1});
    m_model.Initialize();
    // A setting that stops the reports and then, after a 10 ms pause, sets a frequency, waiting
    // for a SettingDone from RXID 1 that never comes.
    LinkExchanges::Exchange setting;
    setting.target = 1;
    setting.steps = {{[](DeviceCommands& commands) { commands.SendStopReports(1); }, 10},
                     {[](DeviceCommands& commands) { commands.SendSetFrequency(1, "72BF0", 1, 1, 0, 1); }, 0}};
    setting.awaited = Confirmation::SettingDone;
    setting.answering = {1};
    TheLinkExchanges().Run(std::move(setting));
    testsupport::RunLinkFor(m_clock, 100);
    ScanAndSendRequest();
    // 11 s passes the setting's ten-second wait. The setting releases its hold, but the running
    // sweep keeps g_settingsBusy up and holds back the "%L" report lists.
    testsupport::RunLinkFor(m_clock, 11000);
    EXPECT_TRUE(Scanning());
    EXPECT_TRUE(g_settingsBusy) << "the sweep still holds the reports";
    EXPECT_FALSE(Frames().back().starts_with("%L")) << "no lists mid-sweep";
    m_model.OnStop();
    testsupport::RunLinkFor(m_clock, 10);
    // Once OnStop ends the sweep, the busy flag drops and the port-0 list follows within 10 ms.
    EXPECT_FALSE(g_settingsBusy);
    const int online[] = {1};
    EXPECT_EQ(Frames().back(), BuildPortListFrame(0, online));
}

TEST_F(MultiBandSetupModelTest, StopBeforeAnySweepFrameLeavesTheSnapshotEmptyAndTheSliderHidden) {
    PutOnline({.rxid = 1});
    m_model.Initialize();
    m_model.OnScan();
    // Stopping inside the request's gap drops the pending start request. The stop request (last
    // argument 0) and the list go out instead.
    m_model.OnStop();  // before the request's gap ended: the start request must not follow
    EXPECT_TRUE(TheLinkExchanges().Runner().Idle());
    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);
    const int online[] = {1};
    EXPECT_EQ(Frames(), (std::vector<std::string>{BuildStopReportsFrame(),
                                                  BuildSweepRequestFrame(1, 0, 0, 0, 490000, 40000, 0),
                                                  BuildPortListFrame(0, online)}));
    EXPECT_EQ(g_sweepSnapshot.count, 0);
    EXPECT_FALSE(m_model.Slider().visible);
    EXPECT_EQ(m_model.Slider().leftReadout, "0");
    EXPECT_TRUE(m_model.CalculateEnabled());
    // No sweep was kept, so a slider change has no point to read and leaves the plot empty.
    m_model.OnRangeChanged(0.0, 429.0);  // no point to read: nothing happens
    EXPECT_TRUE(m_model.Plot().points.empty());

    m_model.OnStop();
    // No scan runs any more, so a second Stop is refused.
    EXPECT_EQ(StandardBoxes(), std::vector<std::string>{"Cannot Scan."});
}

TEST_F(MultiBandSetupModelTest, TheSliderChoosesTheWindowAndAWholeMHzRangeThatIsNeverEmpty) {
    PutOnline({.rxid = 1});
    m_model.Initialize();
    ScanAndSendRequest();
    StoreSweep(std::vector<int>(430, 40), 470.0, 0.093);
    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);

    struct Case {
        double left, right;
        int low, high, windowStart, windowEnd;
    };
    // Thumb positions are truncated to indices and clamped to 0..429. Crossed thumbs are swapped.
    // The low frequency is floored and the high one rounded up, so indices 10 and 20 read 470.93
    // and 471.86, giving 470 to 472. A single point still gets one MHz.
    const Case cases[] = {
        {0.0, 429.0, 470, 510, 0, 429},        // hi 509.897 rounds up to 510
        {10.7, 20.2, 470, 472, 10, 20},        // 470.93 .. 471.86
        {-5.0, 1000.0, 470, 510, 0, 429},      // thumbs past the ends read the end points
        {0.0, 0.0, 470, 471, 0, 0},            // one point at 470.000: one MHz, not none
        {300.0, 100.0, 479, 498, 100, 300},    // crossed thumbs
    };
    for (const Case& c : cases) {
        m_model.OnRangeChanged(c.left, c.right);
        const MultiBandSetupModel::PlotView& plot = m_model.Plot();
        EXPECT_EQ(plot.frequencyLow, c.low) << c.left << ".." << c.right;
        EXPECT_EQ(plot.frequencyHigh, c.high) << c.left << ".." << c.right;
        EXPECT_EQ(plot.windowStart, c.windowStart);
        EXPECT_EQ(plot.windowEnd, c.windowEnd);
    }
    m_model.OnRangeChanged(10.7, 20.2);
    // After a slider change the left label reads "LEFT=". Level 40 shows as -70 dB.
    EXPECT_EQ(m_model.Slider().leftReadout, "LEFT=470.930:-70.00");
    EXPECT_EQ(m_model.Slider().rightReadout, "RIGHT=471.860:-70.00");
}

TEST_F(MultiBandSetupModelTest, APlanRowGoesToTheChosenReceiverAfterTheReportsStopAndItsConfirmationIsShownOnce) {
    linktest::RecordingTraceSink trace;
    PutOnline({.rxid = 3, .port = 1});
    PutOnline({.rxid = 8, .port = 0});
    m_model.Initialize();
    m_host.choice = ChosenReceiver{3, 482300};
    // The host is asked with 482300, not the raw pick of 482312.
    m_model.OnPlotSetFrequency(482312);
    EXPECT_EQ(m_host.askedFrequencies, std::vector<int>{482300});
    EXPECT_EQ(Frames(), std::vector<std::string>{BuildStopReportsFrame()});
    {
        SharedTablesLock lock;
        // Both answers are raised before the set-frequency frame has left, so neither is claimed
        // and the trace logs each as unclaimed.
        RaiseConfirmation(Confirmation::SettingDone, 3);  // raised before the frame left: not its answer
        RaiseConfirmation(Confirmation::SettingDone, 8);  // another receiver's
    }
    testsupport::RunLinkFor(m_clock, 100);
    // The frame carries the chosen kHz as five hex digits: 482300 is 75BFC.
    EXPECT_EQ(Frames().back(), BuildSetFrequencyFrame(3, "75BFC", 1, 1, 1));

    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "an answer raised before the frame went out is not this one's";
    const std::vector<std::string> rows = trace.Rows();
    for (const char* unclaimed : {"Unclaimed confirmation 'H' from receiver 3", "Unclaimed confirmation 'H' from receiver 8"}) {
        EXPECT_NE(std::find(rows.begin(), rows.end(), unclaimed), rows.end()) << unclaimed;
    }

    // The receiver confirms while a scan runs; the box shown from that tick
    // lets the timer tick again, and that tick must not take the sweep.
    ScanAndSendRequest();
    std::vector<std::size_t> pointsSeenInTheBox;
    // While the "Setting OK." box is up, a sweep is stored and the timer ticks again inside it.
    // That nested tick must leave the sweep alone (0 points), and the outer tick takes it after
    // the box closes (430).
    m_boxes.WhileShown([&](const testsupport::RecordedBox&) {
        StoreSweep(std::vector<int>(430, 40), 470.0, 0.093);
        m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);
        pointsSeenInTheBox.push_back(m_model.Plot().points.size());
    });
    {
        SharedTablesLock lock;
        RaiseConfirmation(Confirmation::SettingDone, 3);
    }
    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);
    m_boxes.WhileShown(nullptr);
    EXPECT_EQ(pointsSeenInTheBox, std::vector<std::size_t>{0});
    EXPECT_EQ(m_model.Plot().points.size(), 430u) << "the tick goes on after its box";
    EXPECT_EQ(StandardBoxes(), std::vector<std::string>{"Setting OK."});
    const int online[] = {8};
    const int onlinePort1[] = {3};
    const std::vector<std::string> frames = Frames();
    // The sweep keeps the reports stopped: the lists follow only its stop.
    ASSERT_EQ(frames.size(), 7u);
    EXPECT_EQ(frames[3].substr(0, 4), "%Q18");
    EXPECT_EQ(frames[4].substr(0, 4), "%Q18");
    EXPECT_EQ(frames[5], BuildPortListFrame(0, online));
    EXPECT_EQ(frames[6], BuildPortListFrame(1, onlinePort1));

    // A second answer of the receiver is nobody's: no second box.
    {
        SharedTablesLock lock;
        // The pick's confirmation was already claimed, so a repeat answer has no owner and shows
        // no box.
        RaiseConfirmation(Confirmation::SettingDone, 3);
    }
    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);
    EXPECT_EQ(StandardBoxes(), std::vector<std::string>{"Setting OK."});
}

TEST_F(MultiBandSetupModelTest, APickConfirmedWhileANewSweepRunsLeavesTheReportsStoppedUntilItEnds) {
    PutOnline({.rxid = 3, .port = 1});
    m_model.Initialize();
    m_host.choice = ChosenReceiver{3, 482300};
    m_model.OnPlotSetFrequency(482300);
    testsupport::RunLinkFor(m_clock, 100);
    ScanAndSendRequest();  // a new sweep of this dialog runs
    const std::size_t before = Frames().size();
    // The confirmation arrives while the dialog's own sweep runs. The box appears, but no list
    // frame follows and the busy flag stays up until the sweep ends.
    RaiseConfirmation(Confirmation::SettingDone, 3);
    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);
    testsupport::RunLinkFor(m_clock, 100);
    EXPECT_EQ(StandardBoxes(), std::vector<std::string>{"Setting OK."});
    EXPECT_EQ(Frames().size(), before) << "no report list mid-sweep";
    EXPECT_TRUE(g_settingsBusy);
}

TEST_F(MultiBandSetupModelTest, APickedFrequencyGoesNowhereWithoutAReceiverThatCanTakeIt) {
    PutOnline({.rxid = 3, .port = 1});
    {
        SharedTablesLock lock;
        // Record 12 names RXID 40, which has no device-table entry, so choosing 12 must fail.
        g_linkData.status[12].rxid = 40;  // a record whose receiver has no device-table entry
        g_deviceTable[0].port = 1;
    }
    m_model.Initialize();
    struct Case {
        std::optional<ChosenReceiver> choice;
        int boxes;
    };
    // Cancelling shows nothing. An RXID outside 0..63 or of -1, a record whose receiver has no
    // entry, and a frequency needing six hex digits each show one box.
    const Case cases[] = {
        {std::nullopt, 0},                    // cancelled
        {ChosenReceiver{64, 470000}, 1},        // RXID out of range
        {ChosenReceiver{-1, 470000}, 1},
        {ChosenReceiver{12, 470000}, 1},        // no entry for the record's receiver
        {ChosenReceiver{3, 0x100000}, 1},       // more than five hex digits
    };
    int expectedBoxes = 0;
    for (const Case& c : cases) {
        m_host.choice = c.choice;
        m_model.OnPlotSetFrequency(470000);
        expectedBoxes += c.boxes;
        // Boxes are counted cumulatively, so each case adds exactly its own 0 or 1.
        EXPECT_EQ(static_cast<int>(m_boxes.Count()), expectedBoxes);
    }
    {
        SharedTablesLock lock;
        // A port value outside 0 and 1 is refused the same way, making five "Cannot find device"
        // boxes and no frame in all.
        g_deviceTable[0].port = 2;  // a corrupt port
    }
    m_host.choice = ChosenReceiver{3, 470000};
    m_model.OnPlotSetFrequency(470000);
    EXPECT_EQ(StandardBoxes(), std::vector<std::string>(5, "Cannot find device"));
    EXPECT_TRUE(Frames().empty());
    EXPECT_TRUE(TheLinkExchanges().Runner().Idle());
}

TEST_F(MultiBandSetupModelTest, ClosingDuringASweepStopsItAndResumesTheReports) {
    PutOnline({.rxid = 2, .port = 0});
    m_model.Initialize();
    ScanAndSendRequest();
    // Closing mid-sweep sends the stop request and the port-0 list, and leaves scanning, busy and
    // scanDone all cleared.
    m_model.Close();
    const int online[] = {2};
    EXPECT_EQ(Frames(), (std::vector<std::string>{BuildStopReportsFrame(),
                                                  BuildSweepRequestFrame(1, 0, 0, 0, 490000, 40000, 1),
                                                  BuildSweepRequestFrame(1, 0, 0, 0, 490000, 40000, 0),
                                                  BuildPortListFrame(0, online)}));
    EXPECT_FALSE(Scanning());
    EXPECT_FALSE(g_settingsBusy);
    SharedTablesLock lock;
    EXPECT_EQ(g_linkData.scan.scanDone, 0);
}

TEST_F(MultiBandSetupModelTest, ClosingBeforeAPickedFrequencyWentOutLeavesThePickToTheLink) {
    PutOnline({.rxid = 2, .port = 0});
    m_model.Initialize();
    m_host.choice = ChosenReceiver{2, 470000};
    m_model.OnPlotSetFrequency(470000);
    m_model.Close();
    // The pick was already handed to the link. Its set-frequency frame still leaves after the gap,
    // and the busy flag holds until the receiver answers.
    testsupport::RunLinkFor(m_clock, 100);
    const int online[] = {2};
    // The pick completes after the window has gone and waits for its answer.
    EXPECT_EQ(Frames(), (std::vector<std::string>{BuildStopReportsFrame(), BuildSetFrequencyFrame(2, "72BF0", 1, 1, 0)}));
    EXPECT_TRUE(g_settingsBusy);
    RaiseConfirmation(Confirmation::SettingDone, 2);
    testsupport::RunLinkFor(m_clock, 10);
    // Then the reports resume, and no box is left to show it.
    EXPECT_EQ(Frames().back(), BuildPortListFrame(0, online));
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(MultiBandSetupModelTest, ClosingWhenNothingRunsSendsNothing) {
    PutOnline({.rxid = 2});
    m_model.Initialize();
    ScanAndSendRequest();
    StoreSweep(std::vector<int>(430, 40), 470.0, 0.093);
    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);
    const std::size_t sent = Frames().size();
    m_model.Close();
    // The sweep has already ended, so Close has nothing to stop and sends no frame.
    EXPECT_EQ(Frames().size(), sent);
}

class CalculateTest : public MultiBandSetupModelTest {
protected:
    void TearDown() override {
        // Waits for the background search, then pumps pending posts so no result arrives after the
        // fixture is torn down.
        EXPECT_TRUE(ThePlanCalculation().WaitUntilIdle(kWait));
        testsupport::PumpPending();
        MultiBandSetupModelTest::TearDown();
    }
};

TEST_F(CalculateTest, RefusalsTellTheOperatorAndStartNothing) {
    m_model.Initialize();
    m_model.OnCalculate();  // nobody answered
    EXPECT_EQ(SkinnedBoxes(), std::vector<std::string>{"No Connected Device"});
    EXPECT_EQ(m_boxes.Boxes().back().caption, "Warming");

    for (int rxid = 0; rxid < 15; ++rxid) PutOnline({.rxid = rxid});
    // Fifteen receivers are online, and no plan search exists for that count.
    m_model.OnCalculate();  // 15 receivers: no search for that count
    EXPECT_EQ(SkinnedBoxes().back(), "Cannot calculate a plan for 15 devices.");

    // A calculation already marked busy refuses a new one before the display bar is shown.
    g_planBusy = true;
    m_model.OnCalculate();
    EXPECT_EQ(StandardBoxes(), std::vector<std::string>{"Already calculate."});
    EXPECT_FALSE(g_showDisplayBar);
}

TEST_F(CalculateTest, ThePlanOfTheSearchIsListedFromTheFirstSearchedFrequencyOn) {
    PutOnline({.rxid = 1});
    PutOnline({.rxid = 2});
    // A kept sweep with one carrier at point 2 (476.000 MHz).
    for (const auto& [level, mhz] : std::vector<std::pair<std::uint32_t, double>>{
             {30, 475.9}, {90, 475.95}, {120, 476.0}, {30, 476.05}}) {
        g_sweepSnapshot.Append(level, mhz);
    }
    m_model.Initialize();
    ASSERT_EQ(m_model.FromText(), "470");
    m_model.OnCalculate();
    ASSERT_TRUE(ThePlanCalculation().WaitUntilIdle(kWait));
    testsupport::PumpPending();

    EXPECT_FALSE(g_planBusy);
    EXPECT_TRUE(g_showDisplayBar);
    // Both flags are set: the display bar was shown for the search and hidden when it ended.
    EXPECT_TRUE(g_hideDisplayBar);
    EXPECT_EQ(g_interferencePeakCount, 1);
    EXPECT_EQ(g_interferencePeaks[0], 476.0);
    // The plan's first frequency is the carrier itself, 476.0.
    EXPECT_DOUBLE_EQ(g_planResult[0], 476.0);
    const std::vector<PlanListRow> rows = m_model.PlanRows();
    EXPECT_EQ(rows, ListPlanResult(g_planResult, 1));
    // The list holds the receiver count plus six rows. With one receiver it is 7, as in the next
    // test.
    ASSERT_EQ(rows.size(), 8u);  // n + 6
    EXPECT_EQ(rows.front().number, "1");
    EXPECT_EQ(rows.back().number, "8");
}

TEST_F(CalculateTest, ADoubleClickedPlanRowGoesToTheReceiverAsWholeKHz) {
    PutOnline({.rxid = 1, .port = 1});
    m_model.Initialize();
    m_model.OnResultDblClk(0);  // no plan listed: nothing asked
    EXPECT_TRUE(m_host.askedFrequencies.empty());
    m_model.OnCalculate();
    ASSERT_TRUE(ThePlanCalculation().WaitUntilIdle(kWait));
    testsupport::PumpPending();
    const std::vector<PlanListRow> rows = m_model.PlanRows();
    ASSERT_EQ(rows.size(), 7u);

    m_host.choice = ChosenReceiver{1, 477500};
    // Only index 1 names a listed row. -1 and 7 fall outside the seven rows and ask nothing, so
    // one frequency is asked in all.
    m_model.OnResultDblClk(1);
    m_model.OnResultDblClk(-1);
    m_model.OnResultDblClk(7);
    ASSERT_EQ(m_host.askedFrequencies.size(), 1u);
    EXPECT_EQ(FormatMhz(m_host.askedFrequencies[0] / 1000.0), rows[1].frequency);
    testsupport::RunLinkFor(m_clock, 100);
    // 477500 kHz is sent as 7493C.
    EXPECT_EQ(Frames(), (std::vector<std::string>{BuildStopReportsFrame(), BuildSetFrequencyFrame(1, "7493C", 1, 1, 1)}));
}

TEST_F(CalculateTest, ADialogClosedDuringTheCalculationIsNotTold) {
    PutOnline({.rxid = 1});
    {
        scantest::ScriptedHost host;
        MultiBandSetupModel model(host, TheLinkExchanges());
        model.Initialize();
        // The model is destroyed while the search may still run. Its result must reach no dialog,
        // yet the calculation still keeps its listed plan.
        model.OnCalculate();
        // The search may end before the model goes: its plan is posted then,
        // and the post finds no dialog either way.
    }
    ASSERT_TRUE(ThePlanCalculation().WaitUntilIdle(kWait));
    testsupport::PumpPending();
    EXPECT_FALSE(g_planBusy);
    EXPECT_EQ(ThePlanCalculation().ListedPlan().size(), 7u);
    // The fixture's own model never calculated, so it lists nothing from the other model's search.
    EXPECT_TRUE(m_model.PlanRows().empty());
}

TEST_F(MultiBandSetupModelTest, TheSweepRequestKeepsItsGapAfterTheStopFrameBehindABusyQueue) {
    PutOnline({.rxid = 1, .port = 1});
    m_model.Initialize();
    // A poll round still queued in front.
    constexpr int kQueued = 34;
    for (int rxid = 0; rxid < kQueued; ++rxid) {
        m_commands.SendStatusQuery(rxid, 0, 1);
        // 34 status queries, each followed by a 100 ms pause, are queued ahead of the scan.
        m_commands.PauseAfterLast(100);
    }
    m_model.OnScan();
    testsupport::RunLinkFor(m_clock, 100);
    const std::vector<testsupport::SentFrame> sent = m_transport.Sent();
    ASSERT_EQ(sent.size(), kQueued + 2u);
    // Each SentFrame pairs a frame with its pause. The stop frame's 100 ms gap is held from when
    // it leaves, behind all 34 queries.
    EXPECT_EQ(sent[kQueued], (testsupport::SentFrame{BuildStopReportsFrame(), 100}))
        << "the queue holds the gap from when the stop frame leaves";
    EXPECT_EQ(sent[kQueued + 1].frame, BuildSweepRequestFrame(1, 0, 0, 0, 490000, 40000, 1));
}

TEST_F(MultiBandSetupModelTest, TheReadoutsShowTheLevelsAsThePlotHoldsThem) {
    PutOnline({.rxid = 1, .port = 1});
    m_model.Initialize();
    ScanAndSendRequest();
    std::vector<int> levels(430, 30);
    // Level 0 is -110 dB, below the plot's floor, and 250 is 140 dB, above its top.
    levels[0] = 0;     // -110 dB: below the plot's -90
    levels[429] = 250; // 140 dB: above its 10
    StoreSweep(levels, 470.0, 0.093);
    m_model.OnTimer(MultiBandSetupModel::TIMER_TICK);
    const MultiBandSetupModel::PlotView& plot = m_model.Plot();
    EXPECT_EQ(m_model.Slider().leftReadout, "Left=470.000:" + FormatFixed(plot.levelLow, 2));
    // The right readout is compared from its colon on, showing the level clamped to the plot's top
    // just as the left one is clamped to its floor.
    EXPECT_EQ(m_model.Slider().rightReadout.substr(m_model.Slider().rightReadout.find(':')),
              ":" + FormatFixed(plot.levelHigh, 2));
}

}  // namespace
