/*
 * Tests the test peer tool against the link's own frame builders and checks. Its replies pass the
 * frame check. ParseHello reads the endpoint from a host-address frame and rejects a bad CRC or
 * any other frame. Start and SetProgramEndpoint refuse an address outside loopback. Over real UDP
 * sockets, a responder answers a status query at the endpoint the hello announced.
 */
#include "link/CommandFrames.h"
#include "link/DeviceFrame.h"
#include "tests/support/EventLoop.h"
#include "tests/support/LoopbackAddresses.h"
#include "tools/testpeer/TestPeer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kWaitMs = testsupport::kFailSafeMs;  // a fail-safe for a wait on another thread

TEST(TestPeer, BuildsRepliesWithAValidCrc) {
    const std::string reply = testpeer::BuildHelloReply();
    EXPECT_TRUE(PassesFrameCheck(reply));
    EXPECT_EQ(reply.substr(0, 10), "%X01,06,00");
    EXPECT_NE(reply.find(",0A01001A0927C003A980,"), std::string::npos);
    EXPECT_TRUE(IsAcceptedFrame(testpeer::BuildReply('S', "0512")));
}

TEST(TestPeer, ReadsTheEndpointAHelloAnnounces) {
    const auto endpoint = testpeer::ParseHello(BuildHostAddressFrame(0x7F000001u, 39020));
    ASSERT_TRUE(endpoint.has_value());
    EXPECT_EQ(endpoint->address, 0x7F000001u);
    EXPECT_EQ(endpoint->port, 39020);
    EXPECT_FALSE(testpeer::ParseHello("%X01,06,127000000001,39020,0000#").has_value());  // bad CRC
    EXPECT_FALSE(testpeer::ParseHello(BuildStatusQueryFrame(1, 0)).has_value());
}

TEST(TestPeer, RefusesAddressesOutsideLoopback) {
    testpeer::TestPeer peer;
    testpeer::TestPeer::Options options;
    options.address = "192.168.1.88";
    std::string error;
    EXPECT_FALSE(peer.Start(options, &error));
    options.address = linktest::PeerAddress();
    options.port = 0;
    ASSERT_TRUE(peer.Start(options, &error)) << error;
    EXPECT_FALSE(peer.SetProgramEndpoint("192.168.1.88", 39020));
    EXPECT_FALSE(peer.SendRaw("%K0211ABD9#"));  // no program endpoint yet
}

TEST(TestPeer, AnswersThroughRespondersAndStaysSilentWhenTold) {
    testpeer::TestPeer peer;
    testpeer::TestPeer::Options options;
    options.address = linktest::PeerAddress();
    options.port = 0;
    // With answerHello off the hello draws no reply, so the first datagram the program reads can
    // only be the responder's.
    options.answerHello = false;
    ASSERT_TRUE(peer.Start(options));
    // Answers commands led by 'D' with an 'S' reply echoing the two characters at offset 4; for
    // the query of RXID 7 that is "07".
    peer.SetResponder('D', [](const std::string& command) {
        return std::vector<std::string>{testpeer::BuildReply('S', command.substr(4, 2))};
    });

    platform::UdpSocket program;
    // Port 0 lets the system choose a free port; LocalEndpoint then gives the endpoint the hello
    // announces.
    ASSERT_TRUE(program.Open({linktest::ProgramAddress(), 0, false, false}));
    const platform::Ipv4Endpoint peerEndpoint{*platform::ParseIpv4(peer.Address()), peer.Port()};
    const platform::Ipv4Endpoint announced = *program.LocalEndpoint();
    for (const std::string& frame : {BuildHostAddressFrame(announced.address, announced.port), BuildStatusQueryFrame(7, 1)})
        ASSERT_TRUE(program.SendTo(frame.data(), frame.size(), peerEndpoint));
    // Both datagrams must have arrived before the stored endpoint is compared.
    ASSERT_TRUE(peer.WaitForReceived(2, kWaitMs));
    EXPECT_EQ(peer.ProgramEndpoint(), announced);

    // The hello went unanswered; the status query was answered at the
    // endpoint the hello announced.
    ASSERT_TRUE(program.WaitReadable(kWaitMs));
    char buffer[128];
    std::size_t length = 0;
    platform::Ipv4Endpoint from;
    ASSERT_EQ(program.ReceiveFrom(buffer, sizeof buffer, length, from), platform::ReceiveStatus::Datagram);
    EXPECT_EQ(std::string(buffer, length), testpeer::BuildReply('S', "07"));
    EXPECT_EQ(peer.ReceivedTexts().size(), 2u);
}

}  // namespace
