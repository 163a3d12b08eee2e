// The RF level recorder without a window, fed by the real reply decoder:
// level conversion, which receiver is recorded, the drain of its histories
// into the plot, the elapsed time, Stop and the automatic stop.

#include "scan/RfScanModel.h"
#include "tests/scan/RecorderTest.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// Each test gets a plot with three series in trends mode and the clock fixed at 10:59:50. The
// elapsed times checked below count from that instant, for example 10:59:50 to 11:00:10 giving 20
// s.
class RfScanTest : public scantest::RecorderTest {
protected:
    RfScanTest() {
        // The client width sets the history capacity: AFullPlotHistoryAsksForTheStop narrows it to
        // 17 to get 16384 samples.
        plot.SetClientSize(644, 400);
        plot.InitBuffers(1);
        // Each drained sample fills three series (RF A level, RF B level, squelch), so series 1 to
        // 3 must be enabled for the plot to take them.
        for (int s = 1; s <= 3; ++s) plot.EnableSeries(s, true);
        plot.SetRanges(-10.0f, 90.0f, 0, 16);
        plot.SetDisplayMode(PlotModel::kTrends);
        manualClock.SetUtc({2026, 12, 14, 10, 59, 50});
    }

    // The plot is declared before the recorder, so it is built first and destroyed last. The
    // recorder holds it from construction, and its destructor still clears the recording flag.
    PlotModel plot;
    RfScanModel recorder{plot};
};

// Out-of-range raw levels are clamped. Anything up to 38, and negatives, give 0 dBuV; 255 and
// above give 100. The values at 39 and 100 pin the curve between those ends.
TEST(RfScanConversion, RawLevelsAndSquelchSettings) {
    struct Case {
        int raw;
        float dbuv;
    };
    for (const Case c : {Case{0, 0.0f}, Case{38, 0.0f}, Case{39, 0.2353f}, Case{100, 39.706f}, Case{255, 100.0f},
                         Case{-3, 0.0f}, Case{400, 100.0f}}) {
        // The raw value is streamed so a failing case names its input.
        EXPECT_NEAR(RfScanModel::RfLevelDbuv(c.raw), c.dbuv, 1e-3) << c.raw;
    }
    // Squelch settings 0, 4 and 10 give five times the setting in dBuV: 0, 20 and 50.
    EXPECT_FLOAT_EQ(RfScanModel::SquelchValue(0, 33.0f), 0.0f);
    EXPECT_FLOAT_EQ(RfScanModel::SquelchValue(4, 33.0f), 20.0f);
    EXPECT_FLOAT_EQ(RfScanModel::SquelchValue(10, 33.0f), 50.0f);
    EXPECT_FLOAT_EQ(RfScanModel::SquelchValue(11, 33.0f), 33.0f);  // no squelch value: RF B stands in
}

// Receiver 5's flag is set before Start(3) to show that Start clears every other receiver's flag
// as well as setting its own. The value added beforehand shows that Start empties the plot while
// keeping trends mode.
TEST_F(RfScanTest, StartRecordsOnlyTheGivenReceiverAndEmptiesThePlot) {
    {
        SharedTablesLock lock;
        Record(5).recording = 1;
    }
    plot.AddValue(1, 50.0f, 0.0f);
    recorder.Start(3);
    EXPECT_EQ(Recording(3), 1);
    EXPECT_EQ(Recording(5), 0);
    EXPECT_EQ(recorder.RecordedRxid(), 3);
    EXPECT_EQ(plot.m_historyCount[0], 0);
    EXPECT_EQ(plot.m_displayMode, PlotModel::kTrends);

    // A fresh value, so the check after Start(std::nullopt) proves that this Start empties the
    // plot too.
    plot.AddValue(1, 50.0f, 0.0f);
    recorder.Start(std::nullopt);  // nothing ticked: recording ends, plot emptied
    EXPECT_EQ(Recording(3), 0);
    EXPECT_EQ(recorder.RecordedRxid(), std::nullopt);
    EXPECT_EQ(plot.m_historyCount[0], 0);
    Report(3, 100, 100);
    EXPECT_EQ(Pending(3), 0);  // the decoder keeps no samples of an unrecorded receiver
}

// Traced through one sample: raw 100 gives 39.706 dBuV, stored as 39; raw 255 gives 100; squelch
// setting 4 gives 20. Receiver 4's report must not add to receiver 3's count of 5.
TEST_F(RfScanTest, TickDrainsThePendingReportsIntoThreeSeries) {
    recorder.Start(3);
    SetSquelch(3, 4);
    for (int i = 0; i < 5; ++i) Report(3, 100, 255);
    Report(4, 200, 200);  // another receiver: not recorded
    ASSERT_EQ(Pending(3), 5);

    manualClock.SetUtc({2026, 12, 14, 11, 0, 10});
    const RfScanModel::TickResult tick = recorder.Tick();
    EXPECT_TRUE(tick.drained);
    EXPECT_FALSE(tick.full);
    // The drain resets the receiver's count, so the next tick starts from an empty queue.
    EXPECT_EQ(Pending(3), 0);
    ASSERT_EQ(plot.m_historyCount[0], 5);
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(plot.m_history[0][j], 39);   // 39.706 dBuV, truncated
        EXPECT_EQ(plot.m_history[1][j], 100);
        EXPECT_EQ(plot.m_history[2][j], 20);
    }
    EXPECT_EQ(recorder.ElapsedSeconds(), 20);  // 10:59:50 to 11:00:10

    // The clock moves on 20 s, but a tick that drains nothing leaves the elapsed time at 20.
    manualClock.SetUtc({2026, 12, 14, 11, 0, 30});
    EXPECT_FALSE(recorder.Tick().drained);  // nothing pending: nothing changes
    EXPECT_EQ(recorder.ElapsedSeconds(), 20);
    EXPECT_EQ(plot.m_historyCount[0], 5);
}

// The online flag is cleared directly, so the tick skips the receiver and its count stays at 2.
// The next report goes through the decoder, sets it online again, and all three samples drain in
// order.
TEST_F(RfScanTest, AnOfflineReceiverKeepsItsSamplesUntilItIsBack) {
    recorder.Start(3);
    Report(3, 100, 100);
    Report(3, 100, 100);
    {
        SharedTablesLock lock;
        Record(3).online = 0;
    }
    EXPECT_FALSE(recorder.Tick().drained);
    EXPECT_EQ(Pending(3), 2);
    Report(3, 100, 100);  // a report brings it back online
    EXPECT_TRUE(recorder.Tick().drained);
    EXPECT_EQ(plot.m_historyCount[0], 3);
}

// The device row lets the decoder follow the rxid change. The report before Start gives record 3
// its rxid. Two samples arrive under 3 and one under 9 after the change, and the recorder follows
// to 9, so 3 samples drain and Stop returns 3 with both flags cleared.
TEST_F(RfScanTest, AReceiverTheUnitMovesStaysRecordedUnderItsNewRxid) {
    testsupport::TempDatabase file;
    ASSERT_TRUE(file.OpenAsProgramDatabase());
    testsupport::DatabaseRows(file.path()).Devices({{103, 3, "R3"}});
    linktest::AddDevice(3, 0, 103);
    Report(3, 100, 100);
    recorder.Start(3);
    Report(3, 100, 100);
    Report(3, 100, 100);
    Dispatch(testpeer::RxidChangeReply{3, 9, 1});
    Report(9, 100, 100);

    EXPECT_TRUE(recorder.Tick().drained);
    EXPECT_EQ(recorder.RecordedRxid(), 9);
    EXPECT_EQ(plot.m_historyCount[0], 3);
    EXPECT_EQ(Pending(9), 0);
    ASSERT_EQ(recorder.Stop(), 3);
    EXPECT_EQ(Recording(9), 0);
    EXPECT_EQ(Recording(3), 0);
}

// The tick runs at 00:00:05 the next day: 10:59:50 to 00:00:05 is 13 h and 15 s, or 46815 s. Stop
// uses that as the time axis maximum and 0 to 7 as the sample range. A second Stop finds nothing
// recording.
TEST_F(RfScanTest, StopShowsTheRecordingOnATimeAxis) {
    recorder.Start(3);
    for (int i = 0; i < 7; ++i) Report(3, 100, 100);
    manualClock.SetUtc({2026, 12, 15, 0, 0, 5});  // over midnight: 10:59:50 to 00:00:05 next day
    recorder.Tick();
    EXPECT_EQ(recorder.Stop(), 7);
    EXPECT_EQ(Recording(3), 0);
    EXPECT_EQ(recorder.RecordedRxid(), std::nullopt);
    EXPECT_EQ(plot.m_displayMode, PlotModel::kHistory);
    EXPECT_TRUE(plot.m_historyAxis);
    EXPECT_EQ(plot.m_freqMin, 0);
    EXPECT_EQ(plot.m_freqMax, 13 * 3600 + 15);
    EXPECT_EQ(plot.m_historyFrom, 0);
    EXPECT_EQ(plot.m_historyTo, 7);
    EXPECT_EQ(recorder.Stop(), std::nullopt);  // nothing recording any more
}

// With no report and no tick, Stop returns a count of 0 and both axes end at 0.
TEST_F(RfScanTest, StopBeforeTheFirstReportGivesAnEmptyAxis) {
    recorder.Start(3);
    EXPECT_EQ(recorder.Stop(), 0);
    EXPECT_EQ(plot.m_freqMax, 0);
    EXPECT_EQ(plot.m_historyTo, 0);
}

// The clock goes back before the start time, and the elapsed time clamps at 0 instead of going
// negative.
TEST_F(RfScanTest, AClockSetBackGivesNoNegativeTime) {
    recorder.Start(3);
    Report(3, 100, 100);
    manualClock.SetUtc({2026, 12, 14, 10, 0, 0});
    recorder.Tick();
    EXPECT_EQ(recorder.ElapsedSeconds(), 0);
}

// The second report carries the end bit in its scan point. The decoder clears the recording flag,
// and the following tick drains nothing.
TEST_F(RfScanTest, TheEndBitEndsTheRecording) {
    recorder.Start(3);
    Report(3, 100, 100);
    Report(3, 100, 100, 1);
    EXPECT_EQ(Recording(3), 0);
    EXPECT_FALSE(recorder.Tick().drained);
}

TEST_F(RfScanTest, ClosingTheRecorderClearsItsRecordingFlag) {
    {
        // Only this recorder's destructor, at the end of the block, can clear receiver 9's flag.
        RfScanModel closing(plot);
        closing.Start(9);
        EXPECT_EQ(Recording(9), 1);
    }
    EXPECT_EQ(Recording(9), 0);
}

// Each round queues HISTORY_LENGTH reports and one tick drains them, so the plot fills after 16384
// / HISTORY_LENGTH rounds. The cap of 100 ends the loop if the full result never comes.
TEST_F(RfScanTest, AFullPlotHistoryAsksForTheStop) {
    plot.SetClientSize(17, 400);  // 16 x 1024 samples
    recorder.Start(3);
    ASSERT_EQ(plot.m_historyCapacity, 16384);
    int ticks = 0;
    RfScanModel::TickResult tick;
    while (!tick.full && ticks < 100) {
        for (int i = 0; i < HISTORY_LENGTH; ++i) Report(3, 100, 100);
        tick = recorder.Tick();
        ++ticks;
    }
    EXPECT_TRUE(tick.full);
    EXPECT_EQ(ticks, 16384 / HISTORY_LENGTH);
    EXPECT_EQ(recorder.Stop(), 16384);
}

// Level reports every 50 ms and the drain every 20 ms, for ten seconds of a
// stepped clock: every report reaches the plot once.
TEST_F(RfScanTest, ReportsAtTheRealRateAllReachThePlot) {
    // Reports go out every 50 ms from 0 to 10000, making 201, and ticks every 20 ms, making 501.
    // At 10000 the report comes before the tick in the same pass, so the last one is drained too.
    // Raw levels cycle through 39 to 238, so each stored value shows its position. The clock
    // follows whole seconds from 10:59:50, ten in all.
    recorder.Start(3);
    int sent = 0;
    for (int ms = 0; ms <= 10'000; ms += 10) {
        if (ms % 50 == 0) Report(3, 39 + sent++ % 200, 100);
        if (ms % 20 == 0) {
            manualClock.SetUtc({2026, 12, 14, 10, 59 + (50 + ms / 1000) / 60, (50 + ms / 1000) % 60});
            recorder.Tick();
        }
    }
    ASSERT_EQ(plot.m_historyCount[0], sent);
    for (int i = 0; i < sent; ++i) {
        // The cast truncates as the plot does, so a lost, repeated or reordered sample fails at
        // its index.
        ASSERT_EQ(plot.m_history[0][i], static_cast<int>(RfScanModel::RfLevelDbuv(39 + i % 200))) << i;
    }
    EXPECT_EQ(recorder.ElapsedSeconds(), 10);
}

// The decoder on its own thread while the drain runs: no sample is lost or
// read twice between the read and the reset of the count.
TEST_F(RfScanTest, DrainAndDecoderOnTwoThreadsLoseNothing) {
    // The decoder thread holds the pending count at no more than half of HISTORY_LENGTH. The main
    // thread ticks until the decoder is done and nothing is pending, so every report passes one
    // drain.
    recorder.Start(3);
    constexpr int kReports = 3000;
    std::atomic<bool> done{false};
    std::thread decoder([&] {
        for (int i = 0; i < kReports; ++i) {
            while (Pending(3) > HISTORY_LENGTH / 2) std::this_thread::yield();  // stay below the ring's size
            Report(3, 39 + i % 200, 100);
        }
        done = true;
    });
    while (!done || Pending(3) > 0) recorder.Tick();
    // The thread is joined before the plot is read, so no report is still in flight.
    decoder.join();
    ASSERT_EQ(plot.m_historyCount[0], kReports);
    for (int i = 0; i < kReports; ++i) {
        ASSERT_EQ(plot.m_history[0][i], static_cast<int>(RfScanModel::RfLevelDbuv(39 + i % 200))) << i;
    }
}

}  // namespace
