#pragma once
// The firmware transfer's frames: the start frame that announces the image,
// the stream of 1024-byte blocks with the image's CRC behind its last byte,
// and the block frame that travels in datagrams of 256 bytes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t UPDATE_BLOCK_SIZE = 1024;
constexpr std::size_t UPDATE_DATAGRAM_SIZE = 256;
constexpr std::size_t UPDATE_DATAGRAMS_PER_BLOCK = 9;
constexpr std::size_t UPDATE_MAX_IMAGE = 0xFFFFF;  // five hex digits of length
constexpr int UPDATE_FIXED_FIELD = 1;
constexpr int UPDATE_BOARD_LINK = 6;

using UpdateBlock = std::array<std::uint8_t, UPDATE_BLOCK_SIZE>;

// Blocks that hold image bytes: ceil(length / 1024).
int DeclaredBlockCount(std::size_t imageLength);

// The image, then its CRC high byte first, cut into zero-filled blocks. One
// more block than declared when the CRC does not fit behind the image.
std::vector<UpdateBlock> BuildUpdateStream(const std::vector<std::uint8_t>& image);

// "%S,01,06,<blocks %03X>,<length %05X>,<own address digits>,<port>," + CRC + "#".
std::string BuildUpdateStartFrame(int fixedField, int board, int blocks, int length, std::uint32_t ownAddress,
                                  int replyPort);

// "%T,01,06,<block %03X>,<2048 hex digits>," + CRC + "#" (2067 characters).
std::string BuildUpdateBlockFrame(int fixedField, int board, int blockNumber, const UpdateBlock& data);

// The frame in consecutive 256-byte datagrams, the last filled with zero bytes.
std::vector<std::string> SplitIntoUpdateDatagrams(const std::string& frame);
