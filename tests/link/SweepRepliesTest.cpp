/*
 * Checks how the dispatcher writes sweep replies, scan points and the device-info reply into
 * g_linkData.scan, g_sweepSettings and g_deviceTable. Every sweep reply advances
 * sweepFrameCounter, which wraps after 100. A reply that finds the counter even is used: a new
 * window goes into g_sweepSettings and is flagged, and while scanning its levels are spread across
 * the window. Scan points are appended up to SCAN_BUFFER_POINTS. The device-info reply stores the
 * sweep settings and queries each device entry that has not answered.
 */
#include "link/CommandFrames.h"
#include "link/LinkFlags.h"
#include "tests/support/ReplyTest.h"

namespace {

using linktest::AddDevice;
using linktest::ReplyTest;
using namespace testpeer;

class SweepReplies : public ReplyTest {
protected:
    // Point i gets level i & 0xFF and the marker fixed values, so index and level checks can be
    // traced to the input.
    static SweepReply Sweep(int centre, int span) {
        SweepReply reply;
        reply.centreKHz = centre;
        reply.spanKHz = span;
        for (int i = 0; i < SWEEP_POINTS; ++i) reply.levels[i] = i & 0xFF;
        reply.markerIndex = 26;
        reply.markerFrequencyKHz = 600123;
        reply.markerLevel = 0x44;
        return reply;
    }
    // The settings window matches the one Sweep(600000, 240000) sends, so such a reply flags no
    // window change.
    static void StartScanning() {
        g_linkData.scan.scanning = 1;
        g_sweepSettings.centreKHz = 600000;
        g_sweepSettings.spanKHz = 240000;
    }
};

TEST_F(SweepReplies, PointFrequenciesAcrossTheWindow) {
    StartScanning();
    Dispatch(Sweep(600000, 240000));
    const ScanBuffer& scan = g_linkData.scan;
    EXPECT_EQ(scan.pointCount, SWEEP_POINTS);
    // The window 600000 ± 120000 kHz starts at 480000, and the points step by span / SWEEP_POINTS,
    // about 558.14 kHz, truncated to whole kHz. Point 429 lies at about 719441.9 and is stored as
    // 719441, then scaled to MHz.
    EXPECT_EQ(scan.pointFrequency[0], 480000 * 0.001);
    EXPECT_EQ(scan.pointFrequency[1], 480558 * 0.001);
    EXPECT_EQ(scan.pointFrequency[429], 719441 * 0.001);
    EXPECT_EQ(scan.pointLevel[429], 429 & 0xFF);
    EXPECT_EQ(scan.markerPointIndex, 26);
    EXPECT_EQ(scan.markerFrequencyKHz, 600123);
    EXPECT_EQ(scan.markerLevel, 0x44);
    EXPECT_EQ(scan.sweepWindowChanged, 0);
    EXPECT_TRUE(effects.Events().empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SweepReplies, EverySecondReplyIsUsed) {
    StartScanning();
    const int levels[] = {1, 2, 3};
    for (int level : levels) {
        SweepReply reply = Sweep(600000, 240000);
        reply.levels[0] = level;
        Dispatch(reply);
        if (level != 2) {
            EXPECT_EQ(g_linkData.scan.pointLevel[0], level);
        }
    }
    EXPECT_EQ(g_linkData.scan.pointLevel[0], 3);
    // The counter counts each reply, including the one skipped.
    EXPECT_EQ(g_linkData.scan.sweepFrameCounter, 3);
}

TEST_F(SweepReplies, CounterWrapsAfterOneHundred) {
    StartScanning();
    for (int i = 0; i < 100; ++i) Dispatch(Sweep(600000, 240000));
    EXPECT_EQ(g_linkData.scan.sweepFrameCounter, 100);
    // pointCount is cleared so that only a used reply can refill it.
    g_linkData.scan.pointCount = 0;
    Dispatch(Sweep(600000, 240000));  // finds 100: used
    EXPECT_EQ(g_linkData.scan.pointCount, SWEEP_POINTS);
    EXPECT_EQ(g_linkData.scan.sweepFrameCounter, 0);
    g_linkData.scan.pointCount = 0;
    Dispatch(Sweep(600000, 240000));  // finds 0: used too
    EXPECT_EQ(g_linkData.scan.pointCount, SWEEP_POINTS);
}

TEST_F(SweepReplies, WindowChangeWithoutScanningStoresNoPoints) {
    g_sweepSettings.centreKHz = 600000;
    g_sweepSettings.spanKHz = 240000;
    Dispatch(Sweep(650000, 240000));
    EXPECT_EQ(g_sweepSettings.centreKHz, 650000);
    EXPECT_EQ(g_linkData.scan.sweepWindowChanged, 1);
    EXPECT_EQ(g_linkData.scan.pointCount, 0);
    // An odd count drops the reply whole, window change included.
    g_linkData.scan.sweepWindowChanged = 0;
    // This reply finds the counter at 1, odd, so the new centre is neither stored nor flagged.
    Dispatch(Sweep(700000, 100000));
    EXPECT_EQ(g_sweepSettings.centreKHz, 650000);
    EXPECT_EQ(g_linkData.scan.sweepWindowChanged, 0);
}

TEST_F(SweepReplies, ShortSweepIsDropped) {
    StartScanning();
    const std::string body = ReplyBody(Sweep(600000, 240000));
    // One character short of a full sweep: nothing is stored and the counter does not move.
    DispatchBody(body.substr(0, body.size() - 1));
    EXPECT_EQ(g_linkData.scan.pointCount, 0);
    EXPECT_EQ(g_linkData.scan.sweepFrameCounter, 0);
}

TEST_F(SweepReplies, ScanPointTable) {
    const struct {
        const char* what;
        std::string body;
        int pointCount;
        double frequency;
        int level;
        int scanDone;
    } cases[] = {
        {"index 4 of 5", ReplyBody(ScanPointReply{4, 5, 470000, 0xABC}), 1, 470000.0, 0xABC, 0},
        {"index 5 of 5: done", ReplyBody(ScanPointReply{5, 5, 470000, 0x12}), 1, 470000.0, 0x12, 1},
        {"digits 0470000 stored unchanged", PatchBody(ReplyBody(ScanPointReply{1, 5, 0, 1}), 15, "0470000"), 1,
         470000.0, 1, 0},
        {"a non-digit ends the frequency", PatchBody(ReplyBody(ScanPointReply{1, 5, 0, 1}), 15, "47x0000"), 1, 47.0,
         1, 0},
        {"short: dropped", ReplyBody(ScanPointReply{5, 5, 470000, 1}).substr(0, 24), 0, 0.0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        DispatchBody(c.body);
        EXPECT_EQ(g_linkData.scan.pointCount, c.pointCount);
        EXPECT_EQ(g_linkData.scan.pointFrequency[0], c.frequency);
        EXPECT_EQ(g_linkData.scan.pointLevel[0], c.level);
        EXPECT_EQ(g_linkData.scan.scanDone, c.scanDone);
    }
}

TEST_F(SweepReplies, ScanPointsBeyondTheBufferAreDropped) {
    // The last five points overflow the buffer and are dropped, yet the closing index 2000 of 2000
    // still sets scanDone.
    for (int i = 0; i < SCAN_BUFFER_POINTS + 5; ++i) Dispatch(ScanPointReply{i, 2000, 470000 + i, 1});
    EXPECT_EQ(g_linkData.scan.pointCount, SCAN_BUFFER_POINTS);
    EXPECT_EQ(g_linkData.scan.pointFrequency[SCAN_BUFFER_POINTS - 1], 470000.0 + SCAN_BUFFER_POINTS - 1);
    Dispatch(ScanPointReply{2000, 2000, 1, 1});
    EXPECT_EQ(g_linkData.scan.scanDone, 1);  // the end still counts
}

TEST_F(SweepReplies, DeviceInfoStoresSettingsAndPollsUnansweredEntries) {
    AddDevice(3, 0);
    AddDevice(4, 1);
    AddDevice(6, 1);
    g_deviceTable[1].answered = 1;
    g_deviceTable[1].pollCount = 5;
    // The 20-digit field decodes as 0A level 10, 01 marker mode 1, 001A marker index 26, 0927C0
    // centre 600000 and 03A980 span 240000. Entries 0 and 2 are unanswered and get one query each,
    // while answered entry 1 keeps pollCount 5.
    dispatcher.DispatchReply(testpeer::FrameOf("X01,06,00,0A01001A0927C003A980,"));

    EXPECT_EQ(g_sweepSettings.levelSetting, 10);
    EXPECT_EQ(g_sweepSettings.markerMode, 1);
    EXPECT_EQ(g_sweepSettings.markerIndex, 26);
    EXPECT_EQ(g_sweepSettings.centreKHz, 600000);
    EXPECT_EQ(g_sweepSettings.spanKHz, 240000);
    EXPECT_EQ(g_sweepSettings.unitAnswered, 1);
    EXPECT_EQ(g_deviceTable[0].pollCount, 1);
    EXPECT_EQ(g_deviceTable[1].pollCount, 5);
    EXPECT_EQ(g_deviceTable[2].pollCount, 1);
    EXPECT_TRUE(g_pollInProgress.load());
    // Each query with the encoder's 10 ms gap and 50 ms more.
    EXPECT_EQ(transport.Sent(), (std::vector<testsupport::SentFrame>{{BuildStatusQueryFrame(3, 0), 60},
                                                                     {BuildStatusQueryFrame(6, 1), 60}}));
    EXPECT_EQ(effects.Events(), std::vector<std::string>({"Connected", "StartPollTimer"}));
}

TEST_F(SweepReplies, MalformedDeviceInfoChangesNothing) {
    // A 19-digit field, a missing field and a flipped CRC digit each leave settings, poll flag and
    // events untouched.
    const std::string frames[] = {
        testpeer::FrameOf("X01,06,00,0A01001A0927C003A98,"),  // 19 digits
        testpeer::FrameOf("X01,06,00"),                        // no settings field
        [] {
            std::string frame = testpeer::FrameOf("X01,06,00,0A01001A0927C003A980,");
            frame[frame.size() - 2] ^= 1;  // wrong CRC
            return frame;
        }(),
    };
    for (const std::string& frame : frames) {
        SCOPED_TRACE(frame);
        dispatcher.DispatchReply(frame);
    }
    EXPECT_EQ(g_sweepSettings.unitAnswered, 0);
    EXPECT_EQ(g_sweepSettings.centreKHz, 0);
    EXPECT_FALSE(g_pollInProgress.load());
    EXPECT_TRUE(effects.Events().empty());
}

}  // namespace
