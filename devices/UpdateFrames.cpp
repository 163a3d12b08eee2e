/*
 * Builds the bytes of a firmware transfer. The image and its CRC are cut into zero-filled
 * 1024-byte blocks, and the text start and block frames are each wrapped by BuildDeviceFrame. A
 * frame can then be cut into fixed 256-byte datagrams. The functions share no state.
 */
#include "devices/UpdateFrames.h"

#include "devices/DiscoveryFrames.h"
#include "link/DeviceFrame.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Head(char letter, int fixedField, int board) {
    char head[32];
    // "%%" writes a literal '%'. The fixed field is two hex digits and the board two decimal
    // digits, so Head('S', 1, 6) gives "%S,01,06,".
    std::snprintf(head, sizeof head, "%%%c,%02X,%02d,", letter, fixedField, board);
    return head;
}

}  // namespace

int DeclaredBlockCount(std::size_t imageLength) {
    // This rounds up: 1024 gives 1, 1025 gives 2 and 0 gives 0.
    return static_cast<int>((imageLength + UPDATE_BLOCK_SIZE - 1) / UPDATE_BLOCK_SIZE);
}

std::vector<UpdateBlock> BuildUpdateStream(const std::vector<std::uint8_t>& image) {
    if (image.empty()) return {};
    std::vector<std::uint8_t> stream(image);
    // The CRC covers only the image. A 1022-byte image plus the two CRC bytes fills one block
    // exactly, while a 1023-byte image needs two blocks against one declared.
    const auto crc = static_cast<unsigned>(CalcCrc16(reinterpret_cast<const char*>(image.data()),
                                                     static_cast<unsigned>(image.size())));
    stream.push_back(static_cast<std::uint8_t>(crc >> 8));
    stream.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    std::vector<UpdateBlock> blocks((stream.size() + UPDATE_BLOCK_SIZE - 1) / UPDATE_BLOCK_SIZE);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Zero-filling leaves the tail of the last block as zero bytes after the CRC.
        blocks[i].fill(0);
        const std::size_t from = i * UPDATE_BLOCK_SIZE;
        const std::size_t count = std::min(UPDATE_BLOCK_SIZE, stream.size() - from);
        std::copy_n(stream.begin() + static_cast<std::ptrdiff_t>(from), count, blocks[i].begin());
    }
    return blocks;
}

std::string BuildUpdateStartFrame(int fixedField, int board, int blocks, int length, std::uint32_t ownAddress,
                                  int replyPort) {
    char fields[64];
    // For 2 blocks and 1500 bytes this writes "002,005DC,".
    std::snprintf(fields, sizeof fields, "%03X,%05X,", blocks, length);
    return BuildDeviceFrame(Head('S', fixedField, board) + fields + FormatAddressDigits(ownAddress) + "," +
                            std::to_string(replyPort) + ",");
}

std::string BuildUpdateBlockFrame(int fixedField, int board, int blockNumber, const UpdateBlock& data) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    char number[16];
    std::snprintf(number, sizeof number, "%03X,", blockNumber);
    std::string body = Head('T', fixedField, board) + number;
    body.reserve(body.size() + 2 * data.size() + 8);
    // Each byte becomes two uppercase hex digits, high nibble first, so 0x3A gives "3A" and a
    // block gives 2048 digits.
    for (const std::uint8_t byte : data) {
        body += kHex[byte >> 4];
        body += kHex[byte & 0xF];
    }
    body += ',';
    return BuildDeviceFrame(body);
}

std::vector<std::string> SplitIntoUpdateDatagrams(const std::string& frame) {
    std::vector<std::string> datagrams;
    // A 2067-character block frame gives 9 datagrams: 8 full ones, then 19 characters padded with
    // 237 zero bytes. An empty frame gives no datagrams.
    for (std::size_t from = 0; from < frame.size(); from += UPDATE_DATAGRAM_SIZE) {
        std::string part = frame.substr(from, UPDATE_DATAGRAM_SIZE);
        part.resize(UPDATE_DATAGRAM_SIZE, '\0');
        datagrams.push_back(std::move(part));
    }
    return datagrams;
}
