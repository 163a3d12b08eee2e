#pragma once
// A fixture with the real receive thread and the reply decoder linked to the
// test peer over loopback: every test starts from empty tables, the peer on
// this process's peer address, the program on its program address, and no
// send pauses. The shared state is reset before and after.

#include "link/DeviceReceiveThread.h"
#include "link/LinkGlobals.h"
#include "link/ReplyDispatcher.h"
#include "tests/support/AddDevice.h"
#include "tests/support/EventLoop.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/RecordingEffects.h"
#include "tests/support/SharedStateReset.h"
#include "tools/testpeer/TestPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace linktest {

class LoopbackLinkTest : public testing::Test {
protected:
    static constexpr int kWaitMs = testsupport::kFailSafeMs;  // a fail-safe for a wait on another thread

    void SetUp() override {
        testpeer::TestPeer::Options options;
        options.address = PeerAddress();
        options.port = 0;
        std::string error;
        ASSERT_TRUE(peer.Start(options, &error)) << error;
        g_udpPort = peer.Port();
        SetLinkBindAddress(ProgramAddress());
        SetTargetIp(PeerAddress());
        thread.Start();
        ASSERT_TRUE(thread.WaitUntilBound(kWaitMs));
        ASSERT_TRUE(peer.SetProgramEndpoint(ProgramAddress(), peer.Port()));
    }
    void TearDown() override {
        TheCommandService().WaitUntilSent(std::chrono::milliseconds(kWaitMs));
        thread.StopAndJoin();
        peer.Stop();
    }

    // Serves the UI queue meanwhile: the decoder hands the link's frames
    // (status polls, report lists) to the UI thread.
    bool WaitForEffects(std::size_t count) {
        return testsupport::PumpUntil([&] { return effects.Count() >= count; }, kWaitMs);
    }

    testsupport::SharedStateReset sharedState;
    RecordingEffects effects;
    ReplyDispatcher dispatcher{effects};
    DeviceReceiveThread thread{&dispatcher};
    testpeer::TestPeer peer;
};

}  // namespace linktest
