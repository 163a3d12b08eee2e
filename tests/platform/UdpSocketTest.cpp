/*
 * Tests the IPv4 helpers and the UDP socket over loopback: parsing and formatting dotted text,
 * sending with the sender's endpoint reported, truncation, receive buffer sizing, bind failures,
 * and route-based local address lookup. It also tests GuardedSocket, which hands sends to an
 * installed shared socket until Remove. Every socket binds an address derived from the process id,
 * so test processes running side by side do not collide.
 */
#include "platform/GuardedSocket.h"
#include "platform/UdpSocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Loopback addresses of this test process (CTest runs processes side by side).
std::string Loopback(int host) {
    // The second and third octets come from the pid, each kept in 1..250: pid 1000 gives 1 + 0 = 1
    // and 1 + 4 = 5.
    const unsigned int pid = static_cast<unsigned int>(::getpid());
    return "127." + std::to_string(1 + pid % 250) + "." + std::to_string(1 + (pid / 250) % 250) + "." +
           std::to_string(host);
}

platform::Ipv4Endpoint EndpointOf(const platform::UdpSocket& socket) {
    const auto local = socket.LocalEndpoint();
    EXPECT_TRUE(local.has_value());
    // Records a failure but still returns a default endpoint, so the caller can carry on.
    return local.value_or(platform::Ipv4Endpoint{});
}

TEST(Ipv4, ParsesAndFormatsDottedText) {
    EXPECT_EQ(platform::ParseIpv4("192.168.1.88"), 0xC0A80158u);
    EXPECT_EQ(platform::FormatIpv4(0xC0A80158u), "192.168.1.88");
    // Rejected: empty text, a name, too few parts, a part over 255, and trailing whitespace.
    for (const char* bad : {"", "host", "1.2.3", "256.1.1.1", "1.2.3.4 "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(platform::ParseIpv4(bad).has_value());
    }
    EXPECT_TRUE(platform::IsLoopbackAddress(0x7F000002u));
    EXPECT_FALSE(platform::IsLoopbackAddress(0xC0A80158u));
}

TEST(UdpSocket, SendsAndReceivesWithTheSenderAddress) {
    platform::UdpSocket a, b;
    ASSERT_TRUE(a.Open({Loopback(1), 0, false, false}));
    ASSERT_TRUE(b.Open({Loopback(2), 0, false, true}));
    const std::string text = "%K0211ABD9#";
    // Port 0 lets the system choose; EndpointOf reads back the port that was actually bound.
    ASSERT_TRUE(a.SendTo(text.data(), text.size(), EndpointOf(b)));
    ASSERT_TRUE(b.WaitReadable(5000));
    char buffer[64];
    std::size_t length = 0;
    platform::Ipv4Endpoint from;
    ASSERT_EQ(b.ReceiveFrom(buffer, sizeof buffer, length, from), platform::ReceiveStatus::Datagram);
    EXPECT_EQ(std::string(buffer, length), text);
    EXPECT_EQ(from, EndpointOf(a));
    // Non-blocking: nothing more waiting.
    EXPECT_EQ(b.ReceiveFrom(buffer, sizeof buffer, length, from), platform::ReceiveStatus::NoDatagram);
}

TEST(UdpSocket, DatagramLongerThanTheBufferIsReportedTruncated) {
    platform::UdpSocket a, b;
    ASSERT_TRUE(a.Open({Loopback(1), 0, false, false}));
    ASSERT_TRUE(b.Open({Loopback(2), 0, false, false}));
    const std::string longText(1025, 'x');
    const std::string shortText(1024, 'y');
    ASSERT_TRUE(a.SendTo(longText.data(), longText.size(), EndpointOf(b)));
    ASSERT_TRUE(a.SendTo(shortText.data(), shortText.size(), EndpointOf(b)));
    std::vector<char> buffer(1024);
    std::size_t length = 0;
    platform::Ipv4Endpoint from;
    EXPECT_EQ(b.ReceiveFrom(buffer.data(), buffer.size(), length, from), platform::ReceiveStatus::Truncated);
    // The oversized datagram is reported with zero length and is gone, since the next receive gets
    // the second datagram intact.
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(b.ReceiveFrom(buffer.data(), buffer.size(), length, from), platform::ReceiveStatus::Datagram);
    EXPECT_EQ(length, 1024u);
}

// What the system grants a socket's receive buffer at most (SO_RCVBUF).
std::optional<int> ReceiveBufferCap() {
    // Linux exposes the maximum receive buffer size here; without it the test fails rather than
    // guess.
    std::ifstream limit("/proc/sys/net/core/rmem_max");
    int bytes = 0;
    if (limit >> bytes) return bytes;
    return std::nullopt;
}

TEST(UdpSocket, ReceiveBufferIsAskedForUpToTheSystemsCap) {
    const std::optional<int> cap = ReceiveBufferCap();
    ASSERT_TRUE(cap.has_value());
    constexpr int kAsked = 1 << 20;
    platform::UdpSocketOptions options{Loopback(1), 0, false, false};
    options.receiveBufferBytes = kAsked;
    platform::UdpSocket socket;
    ASSERT_TRUE(socket.Open(options));
    const std::optional<int> granted = socket.ReceiveBufferBytes();
    ASSERT_TRUE(granted.has_value());
    // The system may cap the request, so the test requires only the smaller of the amount asked
    // and the cap.
    EXPECT_GE(*granted, std::min(kAsked, *cap));

    platform::UdpSocket closed;
    // A socket that was never opened reports no buffer size.
    EXPECT_FALSE(closed.ReceiveBufferBytes().has_value());
}

TEST(UdpSocket, BindFailsWhenThePortIsTakenAndOnBadAddresses) {
    platform::UdpSocket holder, second;
    ASSERT_TRUE(holder.Open({Loopback(1), 0, false, false}));
    std::string error;
    // Binding the holder's own address and port must fail, leave the socket closed, and mention
    // bind in the error.
    EXPECT_FALSE(second.Open({Loopback(1), EndpointOf(holder).port, false, false}, &error));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_NE(error.find("bind"), std::string::npos);
    EXPECT_FALSE(second.Open({"not an address", 0, false, false}, &error));
}

TEST(UdpSocket, LocalAddressForRouteUsesTheBoundAddress) {
    // A specific bound address is the answer itself; with the wildcard the route to the
    // destination decides, and for a loopback target that gives a loopback address.
    EXPECT_EQ(platform::LocalAddressForRoute(Loopback(1), Loopback(2), 39020), platform::ParseIpv4(Loopback(1)));
    const auto viaRoute = platform::LocalAddressForRoute("0.0.0.0", "127.0.0.2", 39020);
    ASSERT_TRUE(viaRoute.has_value());
    EXPECT_TRUE(platform::IsLoopbackAddress(*viaRoute));
    EXPECT_FALSE(platform::LocalAddressForRoute("0.0.0.0", "no address", 39020).has_value());
}

TEST(GuardedSocket, SendWithoutASocketFailsSilently) {
    platform::GuardedSocket guarded;
    const std::string text = "x";
    EXPECT_FALSE(guarded.IsInstalled());
    // With nothing installed, a send returns false and touches no socket.
    EXPECT_FALSE(guarded.SendTo(text.data(), text.size(), {0x7F000001u, 9}));

    platform::UdpSocket receiver;
    ASSERT_TRUE(receiver.Open({Loopback(2), 0, false, false}));
    auto socket = std::make_shared<platform::UdpSocket>();
    ASSERT_TRUE(socket->Open({Loopback(1), 0, false, false}));
    guarded.Install(socket);
    EXPECT_TRUE(guarded.SendTo(text.data(), text.size(), EndpointOf(receiver)));
    guarded.Remove();
    EXPECT_FALSE(guarded.SendTo(text.data(), text.size(), EndpointOf(receiver)));
}

TEST(GuardedSocket, RemoveLeavesTheOwnerAsTheOnlyHolder) {
    // After Remove the owner's close is the last use of the descriptor: no
    // sender can still reach it and reuse a number the system hands out again.
    platform::UdpSocket receiver;
    ASSERT_TRUE(receiver.Open({Loopback(2), 0, false, false}));
    const platform::Ipv4Endpoint destination = EndpointOf(receiver);
    platform::GuardedSocket guarded;
    auto socket = std::make_shared<platform::UdpSocket>();
    ASSERT_TRUE(socket->Open({Loopback(1), 0, false, true}));
    guarded.Install(socket);
    std::thread sender([&] {
        for (int i = 0; i < 200; ++i) guarded.SendTo("x", 1, destination);
    });
    guarded.Remove();
    // Remove has released every reference held by the guard or by a send in flight, even though
    // the sender thread may still be calling SendTo.
    EXPECT_EQ(socket.use_count(), 1);
    socket->Close();
    sender.join();
    EXPECT_FALSE(guarded.IsInstalled());
}

}  // namespace
