// Add Device while linked, against the test peer over loopback: the new
// receiver is asked for its status at once and, when it answers, counts as
// answered in the device table.

#include "devices/AddDeviceModel.h"
#include "link/CommandFrames.h"
#include "tests/link/LinkControlTestSupport.h"
#include "tests/link/LoopbackAddresses.h"
#include "tests/support/EventLoop.h"
#include "tools/testpeer/TestPeer.h"

#include <algorithm>

namespace {

constexpr int kWaitMs = 5000;  // upper bound for waiting on another thread

class AddDeviceEndToEndTest : public linktest::LinkControlFixture {
protected:
    void SetUp() override {
        LinkControlFixture::SetUp();
        testpeer::TestPeer::Options options;
        options.address = linktest::PeerAddress();
        options.port = 0;
        std::string error;
        ASSERT_TRUE(m_peer.Start(options, &error)) << error;
        SetTargetIp(linktest::PeerAddress());
        m_savedBind = LinkBindAddress();
        m_savedPort = g_udpPort.load();
        g_udpPort = m_peer.Port();
        SetLinkBindAddress(linktest::ProgramAddress());
        m_host.searchAddress = linktest::PeerAddress();
        m_control.SetReplyDecoder(&m_decoder);
        m_peer.SetResponder('D', [](const std::string& query) {
            testpeer::StatusReply status;
            status.rxid = std::atoi(query.substr(4, 2).c_str());
            status.name = "Added9";  // six bytes, as on the wire
            return std::vector<std::string>{testpeer::BuildFrame(status)};
        });
    }

    void TearDown() override {
        EXPECT_TRUE(m_control.StopReceiveThread(std::chrono::milliseconds(kWaitMs)));
        m_peer.Stop();
        testsupport::PumpPending();
        SetLinkBindAddress(m_savedBind);
        g_udpPort = m_savedPort;
        LinkControlFixture::TearDown();
    }

    static bool UnitAnswered() {
        SharedTablesLock lock;
        return g_sweepSettings.unitAnswered != 0;
    }

    static bool Answered(int rxid) {
        SharedTablesLock lock;
        const int index = FindDeviceEntry(rxid);
        return index >= 0 && g_deviceTable[index].answered != 0;
    }

    int Received(const std::string& frame) {
        const auto texts = m_peer.ReceivedTexts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), frame));
    }

    testpeer::TestPeer m_peer;
    LinkControl m_control{m_host};
    linktest::HostPanelEffects m_effects{m_host};
    DeviceCommands m_commands;  // the link's transport: the program's socket
    ReplyDispatcher m_decoder{m_effects, m_commands};
    platform::ManualClock m_clock;
    platform::ScopedClock m_scopedClock{m_clock};

private:
    std::string m_savedBind;
    int m_savedPort = LINK_UDP_PORT;
};

TEST_F(AddDeviceEndToEndTest, AReceiverAddedWhileLinkedIsAskedOnceAndAnswers) {
    g_pendingAction = ACTION_CONNECT;
    m_control.OnPendingActionTimer();
    ASSERT_TRUE(g_linkUp);
    ASSERT_TRUE(testsupport::PumpUntil(UnitAnswered, kWaitMs));

    const AddDeviceResult result = AddDevice({9, 1, 1}, m_commands);
    EXPECT_TRUE(result.inserted);
    EXPECT_TRUE(result.appended);
    ASSERT_TRUE(testsupport::PumpUntil([] { return Answered(9); }, kWaitMs));
    EXPECT_EQ(Received(BuildStatusQueryFrame(9, 1)), 1);
    {
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceCount, 1);
        EXPECT_EQ(g_linkData.status[9].name, "Added9");
    }
    EXPECT_TRUE(m_boxes.boxes.empty());
}

}  // namespace
