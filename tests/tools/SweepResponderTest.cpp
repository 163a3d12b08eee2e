// The test peer's sweep answers a request as the unit does: the requests are
// built by the program's encoder and the sweeps read by its parser.
#include "link/CommandFrames.h"
#include "link/ReplyDispatcher.h"
#include "tools/testpeer/SweepResponder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The window runs from 564000 to 596000 kHz, the centre plus or minus half the span. Both of
// Peer's carriers, at 574000 and 582000 kHz, lie inside it.
constexpr int kCentreKHz = 580000;
constexpr int kSpanKHz = 32000;
constexpr int kStrongKHz = 582000;

// One peer shared by every test and built on first use. Its carrier at level 100 is stronger than
// the one at 80, so a peak marker belongs on kStrongKHz.
const testpeer::SweepResponder& Peer() {
    static const testpeer::SweepResponder peer({.carriers = {{574000, 80}, {kStrongKHz, 100}}});
    return peer;
}

// Sends a request built by the program's encoder and parses the first frame of the answer. On a
// wrong frame count the sweep is still returned, so the caller's own checks also fail.
SweepFrame OneSweep(int markerMode, int markerIndex) {
    const std::vector<std::string> frames = Peer().Answer(
        BuildSweepRequestFrame(1, 0, markerMode, markerIndex, kCentreKHz, kSpanKHz, 1));
    SweepFrame sweep;
    EXPECT_EQ(frames.size(), 2u) << "the program keeps every second frame";
    if (!frames.empty()) {
        EXPECT_TRUE(ReplyDispatcher::ParseSweepReply(frames.front(), sweep)) << frames.front();
    }
    return sweep;
}

struct MarkerCase {
    const char* name;
    int mode;
    int index;
    int expectedPoint;  // -1: the strong carrier's point
};

class SweepMarker : public testing::TestWithParam<MarkerCase> {};

TEST_P(SweepMarker, SitsWhereTheRequestPutsIt) {
    const MarkerCase& c = GetParam();
    const SweepFrame sweep = OneSweep(c.mode, c.index);
    ASSERT_EQ(sweep.count, SWEEP_POINTS);
    const int strongPoint = testpeer::SweepResponder::NearestPoint(kCentreKHz, kSpanKHz, kStrongKHz);
    // An expectedPoint of -1 stands for the strong carrier's point, which is only known once
    // NearestPoint is computed here.
    const int expected = c.expectedPoint >= 0 ? c.expectedPoint : strongPoint;
    EXPECT_EQ(sweep.markerIndex, expected);
    EXPECT_EQ(sweep.markerFrequencyKHz, sweep.frequenciesKHz[expected]);
    // The marker level is how far the point's level byte lies below LEVEL_BYTE_AT_0_DB, floored at
    // 0. In the next test a level of 80 reads as 30.
    EXPECT_EQ(sweep.markerLevel, std::max(0, testpeer::LEVEL_BYTE_AT_0_DB - sweep.levels[expected]));
}

// Mode 0 is the peak marker and ignores the index. Mode 1 places the marker on the requested
// point. An index of 600 lands on 429, the same point the last-point case expects.
INSTANTIATE_TEST_SUITE_P(
    Table, SweepMarker,
    testing::Values(MarkerCase{"PeakIgnoresTheIndex", 0, 200, -1}, MarkerCase{"ManualOnTheRequestedPoint", 1, 200, 200},
                    MarkerCase{"ManualOnTheFirstPoint", 1, 0, 0}, MarkerCase{"ManualOnTheLastPoint", 1, 429, 429},
                    MarkerCase{"ManualBeyondTheLastPoint", 1, 600, 429}),
    [](const testing::TestParamInfo<MarkerCase>& info) { return info.param.name; });

TEST(SweepResponderTest, ManualMarkerOnACarrierReadsItsLevelAndAStopGetsNoSweep) {
    const int weak = testpeer::SweepResponder::NearestPoint(kCentreKHz, kSpanKHz, 574000);
    const SweepFrame sweep = OneSweep(1, weak);
    EXPECT_EQ(sweep.levels[weak], 80);
    EXPECT_EQ(sweep.markerLevel, 30) << "30 dB below 0 dB";
    // The same request with its last argument 0 is a stop, and the peer answers it with no frames
    // at all.
    EXPECT_TRUE(Peer().Answer(BuildSweepRequestFrame(1, 0, 1, weak, kCentreKHz, kSpanKHz, 0)).empty());
}

// A carrier outside the window is not drawn at its edge, and the peak marker
// does not go to it.
TEST(SweepResponderTest, CarriersOutsideTheWindowAreNotInTheSweep) {
    // The window runs from 480 to 720 MHz. The carriers at 476000 and 730000 kHz lie outside it,
    // and only 493500 lies inside.
    const testpeer::SweepResponder peer({.carriers = {{476000, 110}, {493500, 110}, {730000, 110}}});
    const testpeer::SweepReply sweep = peer.BuildSweep(600000, 240000);  // 480 to 720 MHz
    const int inside = testpeer::SweepResponder::NearestPoint(600000, 240000, 493500);
    EXPECT_EQ(sweep.levels[inside], 110);
    // Both edge points stay below 100, so neither outside carrier of level 110 was drawn at an
    // edge.
    EXPECT_LT(sweep.levels.front(), 100);
    EXPECT_LT(sweep.levels.back(), 100);
    EXPECT_EQ(sweep.markerIndex, inside);
}

TEST(SweepResponderTest, PeakWithoutCarriersMarksTheStrongestPoint) {
    const testpeer::SweepResponder quiet({});
    const testpeer::SweepReply sweep = quiet.BuildSweep(kCentreKHz, kSpanKHz);
    // With no carriers the levels are only the peer's background. The peak marker must still land
    // on their maximum, found here as the first highest point.
    const int strongest = static_cast<int>(std::max_element(sweep.levels.begin(), sweep.levels.end()) -
                                           sweep.levels.begin());
    EXPECT_EQ(sweep.markerIndex, strongest);
    EXPECT_EQ(sweep.markerFrequencyKHz, testpeer::SweepPointKHz(kCentreKHz, kSpanKHz, strongest));
}

}  // namespace
