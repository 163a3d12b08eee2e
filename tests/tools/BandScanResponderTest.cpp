// The test peer's band scan reaches the program at a receiver's pace: the
// times are given, no clock runs.
#include "link/DeviceFrame.h"
#include "tools/testpeer/BandScanResponder.h"
#include "tools/testpeer/SimulatedReceivers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using testpeer::SimulatedReceivers;

std::string BandScanCommand(int rxid, int stepKHz) {
    char body[24];
    std::snprintf(body, sizeof body, "%%A07%02d1%03X0", rxid, stepKHz);
    return BuildDeviceFrame(body);
}

TEST(BandScanResponderTest, AcceptsAtOnceThenReportsOnePointPerStepTime) {
    const std::string command = BandScanCommand(6, 150);
    const std::vector<std::string> whole = SimulatedReceivers::AnswerBandScan(command);
    ASSERT_GT(whole.size(), 250u);  // start, some 270 points, end
    const SimulatedReceivers receivers;
    testpeer::BandScanResponder responder(receivers);
    constexpr double kAt = 50.0;
    constexpr double kStep = testpeer::BandScanResponder::POINT_SECONDS;
    responder.Take(command, kAt);
    std::vector<std::string> sent = responder.FramesDueAt(kAt);
    EXPECT_EQ(sent, std::vector<std::string>{whole.front()}) << "the acceptance at once";

    // Half a step after each step time exactly one more frame is due.
    for (std::size_t step = 1; step < whole.size(); ++step) {
        const std::vector<std::string> due = responder.FramesDueAt(kAt + (static_cast<double>(step) + 0.5) * kStep);
        ASSERT_EQ(due.size(), 1u) << "step " << step;
        sent.push_back(due.front());
    }
    EXPECT_EQ(sent, whole) << "every point once, in order, the end last";
    EXPECT_TRUE(responder.FramesDueAt(kAt + 1000.0).empty());
}

TEST(BandScanResponderTest, LateLoopSendsWhatFellDueAndMalformedCommandsGetNothing) {
    const SimulatedReceivers receivers;
    testpeer::BandScanResponder responder(receivers);
    responder.Take("%A07", 0.0);
    EXPECT_TRUE(responder.FramesDueAt(1000.0).empty());

    const std::string command = BandScanCommand(2, 500);
    const std::vector<std::string> whole = SimulatedReceivers::AnswerBandScan(command);
    responder.Take(command, 0.0);
    const std::vector<std::string> firstEleven = responder.FramesDueAt(10.5 * testpeer::BandScanResponder::POINT_SECONDS);
    EXPECT_EQ(firstEleven, std::vector<std::string>(whole.begin(), whole.begin() + 11)) << "the acceptance, ten points";
}

// The receiver treats the band-scan command as start and stop: sent again
// during the scan it ends the scan at once; sent after the end it starts a
// new one.
TEST(BandScanResponderTest, TheRepeatedCommandEndsTheRunningScan) {
    const SimulatedReceivers receivers;
    testpeer::BandScanResponder responder(receivers);
    constexpr double kStep = testpeer::BandScanResponder::POINT_SECONDS;
    const std::string command = BandScanCommand(6, 150);
    const std::vector<std::string> whole = SimulatedReceivers::AnswerBandScan(command);
    const std::string other = BandScanCommand(8, 150);
    const std::vector<std::string> otherWhole = SimulatedReceivers::AnswerBandScan(other);

    responder.Take(command, 0.0);
    responder.Take(other, 0.0);
    ASSERT_EQ(responder.FramesDueAt(10.5 * kStep).size(), 22u) << "the acceptance and ten points of each scan";

    responder.Take(command, 10.7 * kStep);
    EXPECT_EQ(responder.FramesDueAt(10.7 * kStep), std::vector<std::string>{whole.back()}) << "the end at once";
    const std::vector<std::string> rest = responder.FramesDueAt(1000.0);
    EXPECT_EQ(rest, std::vector<std::string>(otherWhole.begin() + 11, otherWhole.end()))
        << "receiver 6 sends nothing more; receiver 8 scans on to its end";

    // After its end the command starts a new scan.
    responder.Take(command, 2000.0);
    EXPECT_EQ(responder.FramesDueAt(3000.0), whole);
}

}  // namespace
