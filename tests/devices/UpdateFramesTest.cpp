// The firmware transfer's frames and the cutting of the block stream.
#include "devices/UpdateFrames.h"
#include "link/DeviceFrame.h"
#include "platform/UdpSocket.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Fills byte i with i * 7 + 3, cut to 8 bits, so neighbouring bytes differ and a shifted byte
// fails the equality check. For example, i = 37 gives 262, stored as 6.
std::vector<std::uint8_t> Image(std::size_t length) {
    std::vector<std::uint8_t> image(length);
    for (std::size_t i = 0; i < length; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return image;
}

TEST(UpdateStartFrameTest, AnnouncesBlocksLengthStationAndPort) {
    const auto station = platform::ParseIpv4("192.168.1.100").value();
    const std::string frame = BuildUpdateStartFrame(1, 6, 3, 2050, station, 39020);
    // The block count 3 and the length 2050 are written in hex with three and five digits ("003",
    // "00802"). The station is four three-digit decimal groups. The 38-character head is followed
    // by a 4-character CRC and "#", which makes 43.
    const std::string head = "%S,01,06,003,00802,192168001100,39020,";
    EXPECT_EQ(frame, head + FormatCrc16(head) + "#");
    EXPECT_EQ(frame.size(), 43u);
    EXPECT_EQ(BuildUpdateStartFrame(1, 6, 0x400, 0xFFFFF, station, 39020).substr(0, 19), "%S,01,06,400,FFFFF,");
}

TEST(UpdateBlockFrameTest, HexDataCheckAndNineDatagramsOf256) {
    UpdateBlock block{};
    block[0] = 0xAB;
    block[1023] = 0x0F;
    const std::string frame = BuildUpdateBlockFrame(1, 6, 0x12, block);
    // The 13-character head, then 1024 bytes as 2046 hex digits plus the last byte's "0F" and a
    // comma, then a 4-character check and "#": 2067 in all.
    ASSERT_EQ(frame.size(), 2067u);
    EXPECT_EQ(frame.substr(0, 15), "%T,01,06,012,AB");
    EXPECT_EQ(frame.substr(13 + 2046, 3), "0F,");
    EXPECT_TRUE(IsAcceptedFrame(frame));

    // 2067 characters are eight full 256-byte datagrams plus 19, so the ninth is zero-padded with
    // 237 bytes.
    const auto datagrams = SplitIntoUpdateDatagrams(frame);
    ASSERT_EQ(datagrams.size(), 9u);
    std::string joined;
    for (const auto& datagram : datagrams) {
        EXPECT_EQ(datagram.size(), 256u);
        joined += datagram;
    }
    EXPECT_EQ(joined.substr(0, frame.size()), frame);
    EXPECT_EQ(datagrams[8].substr(0, 19), frame.substr(2048));
    EXPECT_EQ(datagrams[8].substr(19), std::string(237, '\0'));
}

TEST(UpdateStreamTest, TheCheckFollowsTheImageAndBlocksAreCutAt1024) {
    // The stream appends a 2-byte CRC to the image and pads to a multiple of 1024. 1022 + 2 fits
    // one block, while 1023 + 2 needs two. The declared count ignores the CRC, so 1024 declares 1
    // block but streams 2.
    const struct {
        std::size_t length;
        int declared;
        std::size_t streamBlocks;
    } cases[] = {
        {0, 0, 0}, {1, 1, 1}, {1022, 1, 1}, {1023, 1, 2}, {1024, 1, 2}, {2050, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const auto image = Image(c.length);
        EXPECT_EQ(DeclaredBlockCount(c.length), c.declared);
        const auto blocks = BuildUpdateStream(image);
        ASSERT_EQ(blocks.size(), c.streamBlocks);
        // An empty image streams no block, and stream[c.length] would read past the end.
        if (blocks.empty()) continue;
        std::vector<std::uint8_t> stream;
        for (const auto& block : blocks) stream.insert(stream.end(), block.begin(), block.end());
        EXPECT_TRUE(std::equal(image.begin(), image.end(), stream.begin()));
        const auto crc = static_cast<unsigned>(
            CalcCrc16(reinterpret_cast<const char*>(image.data()), static_cast<unsigned>(image.size())));
        // The CRC follows the image high byte first.
        EXPECT_EQ(stream[c.length], crc >> 8);
        EXPECT_EQ(stream[c.length + 1], crc & 0xFF);
        EXPECT_TRUE(std::all_of(stream.begin() + static_cast<std::ptrdiff_t>(c.length + 2), stream.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

}  // namespace
