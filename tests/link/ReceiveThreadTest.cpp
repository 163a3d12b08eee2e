#include "app/DeviceTables.h"
#include "link/CommandFrames.h"
#include "link/DeviceCommands.h"
#include "link/DeviceReceiveThread.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "platform/MessageBoxes.h"
#include "platform/UiThread.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tools/testpeer/TestPeer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kWaitMs = testsupport::kFailSafeMs;  // a fail-safe for a wait on another thread

class RecordingDecoder : public IReplyDecoder {
public:
    void DecodeFrame(const std::string& frame) override {
        {
            std::lock_guard lock(m_mutex);
            m_frames.push_back(frame);
        }
        m_changed.notify_all();
    }
    bool WaitForCount(std::size_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return m_frames.size() >= count; });
    }
    std::vector<std::string> Frames() {
        std::lock_guard lock(m_mutex);
        return m_frames;
    }

protected:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_frames;
};

// Holds the receive thread inside its first frame until released, so that
// what arrives meanwhile can only wait in the socket's receive buffer.
class GatedDecoder : public RecordingDecoder {
public:
    void DecodeFrame(const std::string& frame) override {
        RecordingDecoder::DecodeFrame(frame);
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_open; });
    }
    void Open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_changed.notify_all();
    }

private:
    bool m_open = false;
};

class ReceiveThreadTest : public testing::Test {
protected:
    void SetUp() override {
        testpeer::TestPeer::Options options;
        options.address = linktest::PeerAddress();
        options.port = 0;
        std::string error;
        ASSERT_TRUE(m_peer.Start(options, &error)) << error;
        // The program and the peer share the link port, each on its own address.
        g_udpPort = m_peer.Port();
        SetLinkBindAddress(linktest::ProgramAddress());
        SetTargetIp(linktest::PeerAddress());
    }

    void TearDown() override {
        // Nothing of this test is left to leave on a later test's socket.
        TheCommandService().WaitUntilSent(std::chrono::milliseconds(kWaitMs));
        m_thread.StopAndJoin();
        m_peer.Stop();
        testsupport::PumpPending();
    }

    void StartBound() {
        m_thread.Start();
        ASSERT_TRUE(m_thread.WaitUntilBound(kWaitMs));
        ASSERT_TRUE(m_peer.SetProgramEndpoint(linktest::ProgramAddress(), m_peer.Port()));
    }

    std::vector<testsupport::RecordedBox> Boxes() const { return m_boxes.Boxes(); }

    testsupport::SharedStateReset m_sharedState;
    testsupport::MessageBoxRecorder m_boxes;
    testpeer::TestPeer m_peer;
    RecordingDecoder m_decoder;
    DeviceReceiveThread m_thread{&m_decoder};
};

TEST_F(ReceiveThreadTest, HelloRoundTripThroughThePeer) {
    m_thread.Start();
    ASSERT_TRUE(m_thread.WaitUntilBound(kWaitMs));
    EXPECT_TRUE(g_receiveThreadRunning);
    EXPECT_TRUE(g_deviceSocket.IsInstalled());

    TheCommandService().SendHostAddress(1);
    // The peer answers at the address and port the hello announced.
    ASSERT_TRUE(m_decoder.WaitForCount(1));
    EXPECT_EQ(m_decoder.Frames(), std::vector<std::string>{testpeer::BuildHelloReply()});
    // The peer answers before it records what it heard: wait for the record.
    ASSERT_TRUE(m_peer.WaitForReceived(1, kWaitMs));
    ASSERT_EQ(m_peer.ReceivedTexts().size(), 1u);
    EXPECT_EQ(m_peer.ReceivedTexts()[0], BuildHostAddressFrame(*platform::ParseIpv4(linktest::ProgramAddress()),
                                                               m_peer.Port()));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReceiveThreadTest, CommandsReachThePeerAsOneDatagramEach) {
    StartBound();
    DeviceCommands& commands = TheCommandService();
    commands.SendStopReports(1);
    commands.SendStatusQuery(5, 1, 1);
    ASSERT_TRUE(m_peer.WaitForReceived(2, kWaitMs));
    EXPECT_EQ(m_peer.ReceivedTexts(), (std::vector<std::string>{"%K0211ABD9#", "%D030514DF9#"}));
}

TEST_F(ReceiveThreadTest, FramesAreCutAcrossDatagramsAndBadOnesDropped) {
    StartBound();
    const std::string query = "%D030514DF9#";
    ASSERT_TRUE(m_peer.SendRaw("garbage#%D03"));
    ASSERT_TRUE(m_peer.SendRaw("0514DF9#%K0211ABD8#"));  // completes the first; wrong CRC after it
    ASSERT_TRUE(m_peer.SendRaw("%" + testpeer::BuildReply('S', "0512")));
    ASSERT_TRUE(m_decoder.WaitForCount(2));
    EXPECT_EQ(m_decoder.Frames(), (std::vector<std::string>{query, testpeer::BuildReply('S', "0512")}));
}

TEST_F(ReceiveThreadTest, DatagramsFromAnotherAddressAreIgnored) {
    StartBound();
    platform::UdpSocket stranger;
    ASSERT_TRUE(stranger.Open({linktest::StrangerAddress(), 0, false, false}));
    const std::string fromStranger = testpeer::BuildReply('S', "0611");
    const auto program = platform::Ipv4Endpoint{*platform::ParseIpv4(linktest::ProgramAddress()), m_peer.Port()};
    ASSERT_TRUE(stranger.SendTo(fromStranger.data(), fromStranger.size(), program));
    // Sent after the stranger's: once it is decoded, the stranger's was read.
    const std::string fromPeer = testpeer::BuildReply('S', "0512");
    ASSERT_TRUE(m_peer.SendRaw(fromPeer));
    ASSERT_TRUE(m_decoder.WaitForCount(1));
    EXPECT_EQ(m_decoder.Frames(), std::vector<std::string>{fromPeer});
}

TEST_F(ReceiveThreadTest, OversizeDatagramIsDroppedWhole) {
    StartBound();
    const std::string valid = testpeer::BuildReply('S', "0512");
    // A complete frame at the start of a datagram too long for the buffer.
    std::string oversize = valid + std::string(DeviceReceiveThread::RECEIVE_BUFFER_SIZE, 'z');
    ASSERT_TRUE(m_peer.SendRaw(oversize));
    const std::string next = testpeer::BuildReply('S', "0613");
    ASSERT_TRUE(m_peer.SendRaw(next));
    ASSERT_TRUE(m_decoder.WaitForCount(1));
    EXPECT_EQ(m_decoder.Frames(), std::vector<std::string>{next});
    // Exactly the buffer size still arrives whole.
    std::string fits = std::string(DeviceReceiveThread::RECEIVE_BUFFER_SIZE - valid.size(), 'z') + valid;
    ASSERT_TRUE(m_peer.SendRaw(fits));
    ASSERT_TRUE(m_decoder.WaitForCount(2));
    EXPECT_EQ(m_decoder.Frames().back(), valid);
}

TEST_F(ReceiveThreadTest, BurstOfRepliesArrivingWhileTheThreadIsBusyIsKeptWhole) {
    // A few hundred replies at once, as when every receiver answers a poll:
    // one status reply per datagram, each told apart by its frequency.
    constexpr int kBurst = 300;
    std::vector<std::string> burst;
    for (int i = 0; i < kBurst; ++i) {
        testpeer::StatusReply status;
        status.rxid = i % 64;
        status.channelOrKhz = 470000 + i;
        burst.push_back(testpeer::BuildFrame(status));
    }
    GatedDecoder gated;
    // However the test ends, the thread is let go and stopped before the decoder goes.
    struct ReleaseAndStop {
        GatedDecoder& decoder;
        DeviceReceiveThread& thread;
        ~ReleaseAndStop() {
            decoder.Open();
            thread.StopAndJoin();
        }
    } release{gated, m_thread};
    m_thread.SetDecoder(&gated);
    StartBound();
    ASSERT_TRUE(m_peer.SendRaw(burst[0]));
    ASSERT_TRUE(gated.WaitForCount(1));  // the thread is held in the decoder now
    for (int i = 1; i < kBurst; ++i) ASSERT_TRUE(m_peer.SendRaw(burst[i])) << i;
    gated.Open();
    EXPECT_TRUE(gated.WaitForCount(kBurst)) << gated.Frames().size() << " of " << kBurst << " arrived";
    EXPECT_EQ(gated.Frames(), burst);
}

// The stop event and the owner's stop each end the thread and close its
// socket; a new start links again.
TEST_F(ReceiveThreadTest, EitherStopEndsTheThreadAndARestartLinksAgain) {
    const struct {
        const char* what;
        std::function<void()> stop;
    } stops[] = {
        {"stop event", [] { g_receiveStopEvent.Set(); }},
        {"owner's stop", [this] { m_thread.RequestStop(); }},
    };
    StartBound();
    std::size_t round = 0;
    for (const auto& s : stops) {
        SCOPED_TRACE(s.what);
        ++round;
        s.stop();
        ASSERT_TRUE(
            testsupport::PumpUntil([&] { return m_thread.CurrentState() == DeviceReceiveThread::State::Ended; }));
        EXPECT_FALSE(g_receiveThreadRunning);
        EXPECT_FALSE(g_deviceSocket.IsInstalled());
        EXPECT_FALSE(g_receiveStopEvent.IsSet());  // consumed by the thread, or never set
        // Sending while no socket is open fails silently.
        TheCommandService().SendStopReports(1);
        ASSERT_TRUE(TheCommandService().WaitUntilSent(std::chrono::milliseconds(kWaitMs)));

        m_thread.Start();
        ASSERT_TRUE(m_thread.WaitUntilBound(kWaitMs));
        TheCommandService().SendStatusQuery(5, 1, 1);
        ASSERT_TRUE(m_peer.WaitForReceived(round, kWaitMs));
        EXPECT_EQ(m_peer.ReceivedTexts(), std::vector<std::string>(round, "%D030514DF9#"));
        ASSERT_TRUE(m_peer.SendRaw("%K0211ABD9#"));
        ASSERT_TRUE(m_decoder.WaitForCount(round));
    }
}

TEST_F(ReceiveThreadTest, RemainderIsEmptiedWhenTheSocketIsReady) {
    m_thread.OnReceiveData("%D03");
    EXPECT_EQ(m_thread.ReceiveRemainder(), "%D03");
    StartBound();
    ASSERT_TRUE(m_peer.SendRaw("0514DF9#%K0211ABD9#"));
    ASSERT_TRUE(m_decoder.WaitForCount(1));
    EXPECT_EQ(m_decoder.Frames(), std::vector<std::string>{"%K0211ABD9#"});
}

TEST_F(ReceiveThreadTest, BindFailureIsReportedToTheStarterAndTheOperator) {
    platform::UdpSocket holder;
    ASSERT_TRUE(holder.Open({linktest::ProgramAddress(), m_peer.Port(), false, false}));
    m_thread.Start();
    EXPECT_FALSE(m_thread.WaitUntilBound(kWaitMs));
    EXPECT_EQ(m_thread.CurrentState(), DeviceReceiveThread::State::Failed);
    EXPECT_FALSE(g_receiveThreadRunning);
    EXPECT_FALSE(g_deviceSocket.IsInstalled());
    // The box is posted to the UI thread.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !Boxes().empty(); }));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, platform::MessageBoxKind::Standard);
    // The fixed first line, then the endpoint and the system's reason.
    const std::string endpoint = linktest::ProgramAddress() + ":" + std::to_string(m_peer.Port());
    EXPECT_EQ(boxes[0].text, "Winsock error!\nThe link port " + endpoint +
                                 " could not be opened (bind: " + std::strerror(EADDRINUSE) + ").");
    EXPECT_EQ(boxes[0].caption, "Warming");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(ReceiveThreadTest, SecondThreadFailsWhileTheFirstHoldsThePort) {
    StartBound();
    RecordingDecoder other;
    DeviceReceiveThread second(&other);
    second.Start();
    EXPECT_FALSE(second.WaitUntilBound(kWaitMs));
    EXPECT_TRUE(g_receiveThreadRunning);  // the first still runs
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !Boxes().empty(); }));
    ASSERT_TRUE(m_peer.SendRaw("%K0211ABD9#"));
    ASSERT_TRUE(m_decoder.WaitForCount(1));
}

}  // namespace

namespace {

// The thread never waits for the UI thread, so stopping it from there runs
// no UI work underneath the caller.
TEST_F(ReceiveThreadTest, StoppingItFromTheUiThreadServesNoUiTaskMeanwhile) {
    StartBound();
    bool served = false;
    ASSERT_TRUE(platform::PostToUiThread([&] { served = true; }));
    EXPECT_TRUE(m_thread.StopAndJoin());
    EXPECT_FALSE(served) << "the join ran the UI queue";
    testsupport::PumpPending();
    EXPECT_TRUE(served);
}

}  // namespace
