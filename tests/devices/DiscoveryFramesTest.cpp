// Discovery probe and answer, the sweep's range and the choice of interface.
#include "devices/DiscoveryFrames.h"
#include "devices/SweepRange.h"
#include "link/DeviceFrame.h"
#include "platform/InterfaceAddresses.h"
#include "platform/UdpSocket.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t Ip(const char* dotted) { return platform::ParseIpv4(dotted).value(); }

// CRC-16/MODBUS written out bit by bit, independent of the product's table.
std::string ReferenceCrc(const std::string& text) {
    // Computes CRC-16/MODBUS: it starts at 0xFFFF, shifts right with the reflected polynomial
    // 0xA001 and applies no final XOR. The eight-byte buffer holds the four upper-case hex digits
    // and the terminating NUL.
    unsigned crc = 0xFFFF;
    for (unsigned char c : text) {
        crc ^= c;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", crc);
    return hex;
}

TEST(DiscoveryProbeTest, CarriesTheStationAndPortAndItsCheck) {
    const struct {
        const char* station;
        int port;
        const char* head;
    } cases[] = {
        {"127.0.0.1", 39020, "%W,01,00,127000000001,39020,"},
        {"192.168.1.7", 39020, "%W,01,00,192168001007,39020,"},
        {"10.20.3.254", 5, "%W,01,00,010020003254,5,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        const std::string probe = BuildDiscoveryProbe(Ip(c.station), c.port);
        EXPECT_EQ(probe, std::string(c.head) + ReferenceCrc(c.head) + "#");
    }
    EXPECT_EQ(BuildDiscoveryProbe(Ip("127.0.0.1"), 39020).size(), 33u);
}

// A lower-case check is expected to pass only when the reference check has no hex letters, since
// then both spellings are the same string.
TEST(DiscoveryAnswerTest, OnlyAnUpperCaseCheckedWFrameIsAnAnswer) {
    const std::string body = "%W,01,00,127000000005,";
    std::string lowerCrc = ReferenceCrc(body);
    for (char& c : lowerCrc) c = static_cast<char>(std::tolower(c));
    const struct {
        std::string frame;
        bool answer;
    } cases[] = {
        {body + ReferenceCrc(body) + "#", true},
        {body + lowerCrc + "#", lowerCrc == ReferenceCrc(body)},
        {"%w,01," + ReferenceCrc("%w,01,") + "#", false},
        {"%X,01," + ReferenceCrc("%X,01,") + "#", false},
        {body + "0000#", false},
        {"%W" + ReferenceCrc("%W") + "#", false},  // shorter than nine characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        EXPECT_EQ(IsDiscoveryAnswer(c.frame), c.answer);
    }
}

// On the /24, .0, .1, .255 and the station (.7) are not probed, so 253 hosts from .2 to .254 minus
// the station leaves 252. For loopback the station is .1, which is already excluded, so 253
// remain.
TEST(SweepRangeTest, ProbesTwoToTwoFiftyFourOfTheSlash24WithoutTheStation) {
    const SweepRange range(Ip("192.0.2.7"), Ip("255.255.255.0"));
    EXPECT_FALSE(range.IsProbed(7));
    EXPECT_FALSE(range.IsProbed(1));
    EXPECT_FALSE(range.IsProbed(255));
    EXPECT_TRUE(range.IsProbed(2));
    EXPECT_TRUE(range.IsProbed(254));
    EXPECT_EQ(range.ProbedCount(), 252);
    EXPECT_EQ(range.HostAddress(9), Ip("192.0.2.9"));

    // A wider prefix (loopback /8) still sweeps only the /24.
    const SweepRange loopback(Ip("127.4.5.1"), Ip("255.0.0.0"));
    EXPECT_EQ(loopback.ProbedCount(), 253);
    EXPECT_FALSE(loopback.Contains(Ip("127.4.6.2")));
    EXPECT_TRUE(loopback.Contains(Ip("127.4.5.200")));
    EXPECT_FALSE(loopback.Contains(Ip("127.4.5.1")));
}

// Network .16 and broadcast .31 are left out, which leaves hosts .17 to .30 (14 addresses).
// Removing the station at .20 gives 13.
TEST(SweepRangeTest, ANarrowerPrefixLimitsTheSweepToItsHosts) {
    // 198.18.0.16/28: hosts .17 to .30, the station on .20.
    const SweepRange range(Ip("198.18.0.20"), Ip("255.255.255.240"));
    EXPECT_EQ(range.ProbedCount(), 13);
    EXPECT_FALSE(range.IsProbed(16));  // network
    EXPECT_FALSE(range.IsProbed(31));  // broadcast
    EXPECT_TRUE(range.IsProbed(17));
    EXPECT_FALSE(range.Contains(Ip("198.18.0.40")));
}

TEST(SweepInterfaceTest, ChoosesByBindAddressThenTargetNetworkThenFirstReal) {
    const std::vector<platform::InterfaceAddress> interfaces = {
        {"lo", Ip("127.0.0.1"), Ip("255.0.0.0"), true},
        {"eth0", Ip("192.0.2.10"), Ip("255.255.255.0"), false},
        {"eth1", Ip("198.18.3.4"), Ip("255.255.0.0"), false},
    };
    const struct {
        const char* bind;
        const char* target;
        const char* chosen;  // nullptr: none
    } cases[] = {
        {"0.0.0.0", "198.18.9.9", "198.18.3.4"},
        {"0.0.0.0", "203.0.113.1", "192.0.2.10"},
        {"0.0.0.0", "127.0.0.2", "127.0.0.1"},
        {"127.9.8.1", "192.0.2.1", "127.9.8.1"},  // a loopback bind address is the station
        {"192.0.2.10", "198.18.9.9", "192.0.2.10"},
        {"203.0.113.5", "198.18.9.9", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bind) + " " + c.target);
        const auto chosen = platform::ChooseSweepInterface(interfaces, Ip(c.bind), Ip(c.target));
        if (!c.chosen) {
            EXPECT_FALSE(chosen);
            continue;
        }
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->address, Ip(c.chosen));
    }
    EXPECT_FALSE(platform::ChooseSweepInterface({}, 0, Ip("192.0.2.1")));
}

TEST(InterfaceAddressesTest, ListsTheLoopbackInterface) {
    const auto interfaces = platform::ListInterfaceAddresses();
    const bool hasLoopback = std::any_of(interfaces.begin(), interfaces.end(),
                                         [](const auto& entry) { return entry.address == Ip("127.0.0.1"); });
    EXPECT_TRUE(hasLoopback);
}

}  // namespace
