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
    testpeer::BandScanResponder responder;
    constexpr double kAt = 50.0;
    constexpr double kStep = testpeer::BandScanResponder::POINT_SECONDS;
    EXPECT_EQ(responder.Answer(command, kAt), std::vector<std::string>{whole.front()});
    EXPECT_TRUE(responder.FramesDueAt(kAt).empty());

    // Half a step after each step time exactly one more frame is due.
    std::vector<std::string> sent{whole.front()};
    for (std::size_t step = 1; step < whole.size(); ++step) {
        const std::vector<std::string> due = responder.FramesDueAt(kAt + (static_cast<double>(step) + 0.5) * kStep);
        ASSERT_EQ(due.size(), 1u) << "step " << step;
        sent.push_back(due.front());
    }
    EXPECT_EQ(sent, whole) << "every point once, in order, the end last";
    EXPECT_TRUE(responder.FramesDueAt(kAt + 1000.0).empty());
}

TEST(BandScanResponderTest, LateLoopSendsWhatFellDueAndMalformedCommandsGetNothing) {
    testpeer::BandScanResponder responder;
    EXPECT_TRUE(responder.Answer("%A07", 0.0).empty());
    EXPECT_TRUE(responder.FramesDueAt(1000.0).empty());

    const std::string command = BandScanCommand(2, 500);
    const std::vector<std::string> whole = SimulatedReceivers::AnswerBandScan(command);
    ASSERT_EQ(responder.Answer(command, 0.0).size(), 1u);
    const std::vector<std::string> firstTen = responder.FramesDueAt(10.5 * testpeer::BandScanResponder::POINT_SECONDS);
    EXPECT_EQ(firstTen, std::vector<std::string>(whole.begin() + 1, whole.begin() + 11));
}

}  // namespace
