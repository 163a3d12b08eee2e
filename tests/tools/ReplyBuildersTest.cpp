// The test peer's two ways to a hello reply, the reply builders' device
// information and the peer's own hello, give the same frame, and the
// program's frame check accepts it.

#include "link/DeviceFrame.h"
#include "tools/testpeer/ReplyBuilders.h"
#include "tools/testpeer/TestPeer.h"

#include <gtest/gtest.h>

namespace {

TEST(ReplyBuilders, DeviceInfoIsThePeersHello) {
    const std::string hello = testpeer::BuildHelloReply();
    EXPECT_EQ(testpeer::BuildFrame(testpeer::DeviceInfoReply{}), hello);
    EXPECT_TRUE(IsAcceptedFrame(hello));
    EXPECT_TRUE(PassesFrameCheck(hello));
}

}  // namespace
