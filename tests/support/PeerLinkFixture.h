#pragma once
// Link control against the test peer over loopback: the program's socket on
// one 127.x.y.1 address, the peer on 127.x.y.2, both on the same port.

#include "link/CommandFrames.h"
#include "tests/support/LinkControlFixture.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ScopedManualClock.h"
#include "tools/testpeer/TestPeer.h"

#include <algorithm>

namespace linktest {

class PeerLinkFixture : public LinkControlFixture {
protected:
    static constexpr int kWaitMs = testsupport::kFailSafeMs;  // a fail-safe for a wait on another thread

    void SetUp() override {
        LinkControlFixture::SetUp();
        testpeer::TestPeer::Options options;
        options.address = PeerAddress();
        options.port = 0;
        std::string error;
        ASSERT_TRUE(m_peer.Start(options, &error)) << error;
        // The target is a loopback peer before anything can be sent.
        SetTargetIp(PeerAddress());
        g_udpPort = m_peer.Port();
        SetLinkBindAddress(ProgramAddress());
        m_host.searchAddress = PeerAddress();
        m_control.SetReplyDecoder(&m_decoder);
    }

    void TearDown() override {
        TheCommandService().WaitUntilSent(std::chrono::milliseconds(kWaitMs));
        EXPECT_TRUE(m_control.StopReceiveThread(std::chrono::milliseconds(kWaitMs)));
        // What the thread posted last (port lists after an answer) runs now
        // and leaves for this test's peer: in one process, the next test's
        // peer would get it otherwise.
        testsupport::PumpPending();
        TheCommandService().WaitUntilSent(std::chrono::milliseconds(kWaitMs));
        m_peer.Stop();
        LinkControlFixture::TearDown();
    }

    void Connect() {
        g_pendingAction = ACTION_CONNECT;
        m_control.OnPendingActionTimer();
    }

    // Timer 1 ticks until the link has closed: the stop frame has left and
    // the receive thread has ended. The tick that ends the close may be the
    // first, with no pass of the event loop after it: what the close and the
    // thread posted to the UI thread runs before this returns.
    bool TickUntilClosed() {
        const bool closed = testsupport::PumpUntil([this] {
            m_control.OnPendingActionTimer();
            return !m_control.Closing();
        }, kWaitMs);
        testsupport::DrainPostedWork();
        return closed;
    }

    // The program's sender has noted every frame handed to it as gone. The
    // peer may read a frame, and the program decode its answer, before the
    // sender's thread has noted it: until then the link's sequences count it
    // as on its way, however far a test moves the link's clock on.
    bool WaitUntilSent() { return TheCommandService().WaitUntilSent(std::chrono::milliseconds(kWaitMs)); }

    // The first device-table entry of the RXID has answered the status poll.
    static bool Answered(int rxid) {
        SharedTablesLock lock;
        for (int i = 0; i < g_deviceCount; ++i) {
            if (g_deviceTable[i].id == rxid) return g_deviceTable[i].answered != 0;
        }
        return false;
    }

    // How often the peer received the frame.
    int Received(const std::string& frame) {
        const auto texts = m_peer.ReceivedTexts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), frame));
    }

    // How often the peer received a frame that it answers, counted once it
    // has recorded the frame: the peer sends its answer first, so a wait that
    // ended on what the answer did may end before the record.
    int ReceivedOnceRecorded(const std::string& frame) {
        testsupport::PumpUntil([&] { return Received(frame) > 0; }, kWaitMs);
        return Received(frame);
    }

    testpeer::TestPeer m_peer;
    LinkControl m_control{m_host};
    HostPanelEffects m_effects{m_host};
    ReplyDispatcher m_decoder{m_effects};
    testsupport::ScopedManualClock m_clock;
};

}  // namespace linktest
