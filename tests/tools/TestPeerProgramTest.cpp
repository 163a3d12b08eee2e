// The test peer program run as an operator runs it: from a script, its
// standard input closed, its output read through a pipe.
#include "link/CommandFrames.h"
#include "link/DeviceFrame.h"
#include "link/ReplyDispatcher.h"
#include "platform/UdpSocket.h"
#include "tests/support/LoopbackAddresses.h"
#include "tests/support/SharedStateReset.h"
#include "tests/tools/PeerProgramIo.h"
#include "tools/testpeer/SimulatedReceivers.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWaitMs = 10000;

class TestPeerProgramTest : public testing::Test {
protected:
    void TearDown() override {
        if (m_peer.state() != QProcess::NotRunning) {
            m_peer.kill();
            m_peer.waitForFinished(kWaitMs);
        }
    }

    // Starts the peer on a free port with standard input closed at once.
    void Start(QStringList args) {
        args << "--address" << QString::fromStdString(linktest::PeerAddress()) << "--port" << "0";
        m_peer.start(SOREL_TESTPEER_PROGRAM, args);
        ASSERT_TRUE(m_peer.waitForStarted(kWaitMs));
        m_peer.closeWriteChannel();
    }

    // Reads the peer's output until a line matches; the line or nothing.
    std::optional<QString> WaitForLine(const QRegularExpression& pattern) {
        return peerprogram::WaitForLine(m_peer, m_lines, pattern, kWaitMs);
    }

    platform::Ipv4Endpoint PeerEndpoint(const QString& listening) const {
        const auto match = QRegularExpression(R"(listening on ([0-9.]+):(\d+))").match(listening);
        return {*platform::ParseIpv4(match.captured(1).toStdString()),
                static_cast<std::uint16_t>(match.captured(2).toUInt())};
    }

    // The next datagram from the peer that satisfies the condition.
    std::optional<std::string> Next(const std::function<bool(const std::string&)>& wanted) {
        return peerprogram::NextDatagram(m_program, wanted, kWaitMs);
    }

    // Starts the peer with these options and says hello to it; its endpoint.
    platform::Ipv4Endpoint StartAndGreet(const QStringList& args) {
        Start(args);
        const auto listening = WaitForLine(QRegularExpression("^listening on "));
        EXPECT_TRUE(listening) << m_lines.join('\n').toStdString();
        if (!listening) return {};
        const platform::Ipv4Endpoint peer = PeerEndpoint(*listening);
        EXPECT_TRUE(m_program.Open({linktest::ProgramAddress(), 0, false, false}));
        const platform::Ipv4Endpoint self = *m_program.LocalEndpoint();
        SendTo(peer, BuildHostAddressFrame(self.address, self.port));
        EXPECT_TRUE(Next([](const std::string& text) { return text.rfind("%X", 0) == 0; }));
        return peer;
    }

    void SendTo(const platform::Ipv4Endpoint& peer, const std::string& frame) {
        ASSERT_TRUE(m_program.SendTo(frame.data(), frame.size(), peer)) << frame;
    }

    // The next datagram's text; empty when none came.
    std::string NextFrame() { return Next([](const std::string&) { return true; }).value_or(""); }

    static std::function<bool(const std::string&)> Reply(char letter, int rxid) {
        char head[8];
        std::snprintf(head, sizeof head, "%%%c", letter);
        return [head = std::string(head), rxid](const std::string& text) {
            return text.rfind(head, 0) == 0 && text.size() > 6 && std::stoi(text.substr(4, 2)) == rxid;
        };
    }

    QProcess m_peer;
    QStringList m_lines;
    platform::UdpSocket m_program;
};

TEST_F(TestPeerProgramTest, RunsWithoutInputAndStreamsLevelsUntilAReceiverFallsSilent) {
    Start({"--answer-status", "--stream-hz", "20", "--silence", "5:1"});
    const auto listening = WaitForLine(QRegularExpression("^listening on "));
    ASSERT_TRUE(listening) << m_lines.join('\n').toStdString();
    EXPECT_TRUE(listening->contains("streaming live levels 20 times a second")) << listening->toStdString();
    const platform::Ipv4Endpoint peer = PeerEndpoint(*listening);

    ASSERT_TRUE(m_program.Open({linktest::ProgramAddress(), 0, false, false}));
    const platform::Ipv4Endpoint self = *m_program.LocalEndpoint();
    // The program lists the receivers that answered for live reports.
    for (const std::string& frame : {BuildHostAddressFrame(self.address, self.port), BuildStatusQueryFrame(3, 1),
                                     BuildStatusQueryFrame(5, 1), BuildPortListFrame(1, std::vector<int>{3, 5})}) {
        ASSERT_TRUE(m_program.SendTo(frame.data(), frame.size(), peer));
    }
    // Every datagram is printed while the peer runs, its output a pipe.
    EXPECT_TRUE(WaitForLine(QRegularExpression("^<- %X01,06,")));
    EXPECT_TRUE(WaitForLine(QRegularExpression("^<- %D0305")));

    ASSERT_TRUE(Next(Reply('S', 3)));
    for (int rxid : {3, 5}) {
        const auto levels = Next(Reply('B', rxid));
        ASSERT_TRUE(levels) << rxid;
        EXPECT_TRUE(PassesFrameCheck(*levels)) << *levels;
    }

    // Once 5 has fallen silent only 3 streams on.
    ASSERT_TRUE(WaitForLine(QRegularExpression("^RX05 falls silent$"))) << m_lines.join('\n').toStdString();
    // What was sent before the notice is already here: loopback delivers at once.
    char buffer[2048];
    for (std::size_t length = 0; m_program.WaitReadable(0);) {
        platform::Ipv4Endpoint from;
        m_program.ReceiveFrom(buffer, sizeof buffer, length, from);
    }
    const std::string query5 = BuildStatusQueryFrame(5, 1);
    ASSERT_TRUE(m_program.SendTo(query5.data(), query5.size(), peer));
    for (int i = 0; i < 10; ++i) {
        const auto frame = Next([](const std::string&) { return true; });
        ASSERT_TRUE(frame);
        EXPECT_TRUE(Reply('B', 3)(*frame)) << *frame;
    }

    m_peer.terminate();
    ASSERT_TRUE(m_peer.waitForFinished(kWaitMs));
    EXPECT_EQ(m_peer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_peer.exitCode(), 0);
}

TEST_F(TestPeerProgramTest, AnswersABandScanWithEveryPointInOrderAndTheEnd) {
    Start({"--answer-band-scans"});
    const auto listening = WaitForLine(QRegularExpression("^listening on "));
    ASSERT_TRUE(listening) << m_lines.join('\n').toStdString();
    const platform::Ipv4Endpoint peer = PeerEndpoint(*listening);
    ASSERT_TRUE(m_program.Open({linktest::ProgramAddress(), 0, false, false}));
    const platform::Ipv4Endpoint self = *m_program.LocalEndpoint();
    const std::string hello = BuildHostAddressFrame(self.address, self.port);
    ASSERT_TRUE(m_program.SendTo(hello.data(), hello.size(), peer));
    ASSERT_TRUE(Next([](const std::string& text) { return text.rfind("%X", 0) == 0; }));

    const std::string scan = BuildDeviceFrame("%A070711F40");  // RXID 7, 500-kHz steps
    ASSERT_TRUE(m_program.SendTo(scan.data(), scan.size(), peer));
    const std::vector<std::string> expected = testpeer::SimulatedReceivers::AnswerBandScan(scan);
    ASSERT_GT(expected.size(), 2u);
    std::vector<std::string> arrived;
    while (arrived.size() < expected.size()) {
        const auto frame = Next([](const std::string&) { return true; });
        ASSERT_TRUE(frame) << arrived.size() << " of " << expected.size();
        arrived.push_back(*frame);
    }
    EXPECT_EQ(arrived, expected);
}

TEST_F(TestPeerProgramTest, EndsAfterItsDurationAndRefusesBadOptions) {
    Start({"--duration", "0.2"});
    ASSERT_TRUE(m_peer.waitForFinished(kWaitMs));
    EXPECT_EQ(m_peer.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(m_peer.readAllStandardOutput()).startsWith("listening on "));

    QProcess refused;
    refused.start(SOREL_TESTPEER_PROGRAM, {"--stream-hz", "10"});
    ASSERT_TRUE(refused.waitForFinished(kWaitMs));
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(refused.readAllStandardError()).contains("--stream-hz needs --answer-status"));
}

// The program's Set and Sync, built by its encoders, as a unit answers them:
// each command confirmed in turn, the new status reported after the
// frequency and again under the new RXID, the old RXID vacant.
TEST_F(TestPeerProgramTest, AppliesASetReportsTheNewValuesAndAnswersSync) {
    testsupport::SharedStateReset sharedState;
    const platform::Ipv4Endpoint peer = StartAndGreet({"--answer-status"});
    SendTo(peer, BuildStatusQueryFrame(3, 1));
    ASSERT_TRUE(Reply('S', 3)(NextFrame()));

    for (const std::string& frame :
         {BuildStopReportsFrame(), BuildSetNameFrame(3, "STAGE1", 1),
          BuildSettingsFrame(3, 1, 4, 0, 0, 0, 0, 0, 0, 0, 1), BuildSetFrequencyFrame(3, "7A1B6", 1, 1, 1),
          BuildSetRxidFrame(3, 9, 1), BuildSyncFrame(9, 1)}) {
        SendTo(peer, frame);
    }
    std::vector<std::string> replies;
    for (int i = 0; i < 7; ++i) replies.push_back(NextFrame());
    std::string letters;
    for (const std::string& reply : replies) letters += reply.size() > 1 ? reply[1] : '?';
    ASSERT_EQ(letters, "MTHSPSG") << m_lines.join('\n').toStdString();

    int rxid = -1;
    std::string name;
    ASSERT_TRUE(ReplyDispatcher::ParseNameReply(replies[0], rxid, name));
    EXPECT_EQ(name, "STAGE1");
    ASSERT_TRUE(ReplyDispatcher::ParseStatusReply(replies[3], rxid));
    EXPECT_EQ(rxid, 3);
    EXPECT_EQ(g_linkData.status[3].name, "STAGE1");
    EXPECT_EQ(g_linkData.status[3].channelOrKhz, 500150);
    EXPECT_EQ(g_linkData.status[3].squelch, 4);
    int oldRxid = -1, newRxid = -1, digit = -1;
    ASSERT_TRUE(ReplyDispatcher::ParseRxidChangeReply(replies[4], oldRxid, newRxid, digit));
    EXPECT_EQ(std::vector<int>({oldRxid, newRxid, digit}), std::vector<int>({3, 9, 1}));
    ASSERT_TRUE(ReplyDispatcher::ParseStatusReply(replies[5], rxid));
    EXPECT_EQ(rxid, 9);
    EXPECT_EQ(g_linkData.status[9].name, "STAGE1");
    EXPECT_EQ(g_linkData.status[9].channelOrKhz, 500150);
    int result = -1;
    ASSERT_TRUE(ReplyDispatcher::ParseReplyG(replies[6], rxid, result));
    EXPECT_EQ(rxid, 9);
    EXPECT_EQ(result, 1);

    // 3 is vacant now: its query goes unanswered, 9's is answered.
    SendTo(peer, BuildStatusQueryFrame(3, 1));
    SendTo(peer, BuildStatusQueryFrame(9, 1));
    EXPECT_TRUE(Reply('S', 9)(NextFrame()));
}

// A receiver treats the band-scan command as start and stop: the second one
// during the scan brings the end, not a new start.
TEST_F(TestPeerProgramTest, TheRepeatedBandScanCommandEndsTheScan) {
    const platform::Ipv4Endpoint peer = StartAndGreet({"--answer-band-scans"});
    const std::string command = BuildBandScanFrame(7, 1, 5, 0);  // 8001 points, some 80 s
    SendTo(peer, command);
    const std::string accepted = NextFrame();
    ASSERT_TRUE(Reply('F', 7)(accepted)) << accepted;
    const std::string point = NextFrame();
    ASSERT_TRUE(Reply('B', 7)(point)) << "the scan runs: " << point;

    SendTo(peer, command);
    const auto notAPoint = Next([](const std::string& text) { return text.rfind("%B", 0) != 0; });
    ASSERT_TRUE(notAPoint);
    EXPECT_TRUE(Reply('J', 7)(*notAPoint)) << *notAPoint;
    int rxid = -1;
    EXPECT_TRUE(ReplyDispatcher::ParseReplyJ(*notAPoint, rxid)) << *notAPoint;
}

}  // namespace
