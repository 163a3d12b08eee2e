/*
 * Computes the CRC from a lookup table built at compile time, and uses it to seal frames and to
 * test them in two ways. It also provides hex decoding and a search that allows "?" wildcards.
 */
#include "link/DeviceFrame.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// Each entry is its index shifted right eight times, XORed with 0xA001 whenever the bit shifted
// out was 1.
constexpr std::array<unsigned short, 256> MakeCrcTable() {
    std::array<unsigned short, 256> table{};
    for (unsigned int i = 0; i < 256; ++i) {
        unsigned int value = i;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
        table[i] = static_cast<unsigned short>(value);
    }
    return table;
}

constexpr std::array<unsigned short, 256> kCrcTable = MakeCrcTable();

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

bool MatchesAt(std::string_view text, std::size_t at, std::string_view pattern) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '?' && pattern[i] != text[at + i]) return false;
    }
    return true;
}

}  // namespace

unsigned int Crc16Update(unsigned int crc, unsigned char byte) {
    // The low byte of crc XOR byte picks the table entry, which is XORed with crc shifted right by
    // 8 and kept to 16 bits.
    return ((crc >> 8) ^ kCrcTable[(crc ^ byte) & 0xFF]) & 0xFFFF;
}

int CalcCrc16(const char* data, unsigned int length) {
    // Starts at 0xFFFF with no final XOR, so empty input gives 0xFFFF.
    unsigned int crc = 0xFFFF;
    for (unsigned int i = 0; i < length; ++i) crc = Crc16Update(crc, static_cast<unsigned char>(data[i]));
    return static_cast<int>(crc);
}

int CalcCrc16(std::string_view text) { return CalcCrc16(text.data(), static_cast<unsigned int>(text.size())); }

std::string FormatCrc16(std::string_view text) {
    char digits[8];
    // "%04X" pads with zeros, so a CRC of 0x1A is written "001A". The 8-byte buffer holds the four
    // digits and the terminator.
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned int>(CalcCrc16(text)));
    return digits;
}

std::string BuildDeviceFrame(std::string_view headAndBody) {
    std::string frame(headAndBody);
    frame += FormatCrc16(headAndBody);
    frame += '#';
    return frame;
}

bool IsAcceptedFrame(std::string_view candidate) {
    // A candidate under 9 characters is refused, which keeps crcAt at 4 or more.
    if (candidate.size() <= 8) return false;
    const std::size_t crcAt = candidate.size() - 5;
    // The comparison is exact text, so a CRC written in lower-case digits does not match.
    return candidate.back() == '#' && candidate.substr(crcAt, 4) == FormatCrc16(candidate.substr(0, crcAt));
}

bool PassesFrameCheck(std::string_view frame) {
    // "%", the four CRC digits and "#" at the least.
    if (frame.size() < 6 || frame.front() != '%' || frame.back() != '#') return false;
    // At the shortest size of 6, crcAt is 1 and the CRC covers only the "%".
    const std::size_t crcAt = frame.size() - 5;
    return frame.substr(crcAt, 4) == FormatCrc16(frame.substr(0, crcAt));
}

bool HexToBytes(std::string_view hex, unsigned char* out, std::size_t outSize) {
    // Nothing is written on refusal. For example, "0A1" is refused for its odd length, and "zz"
    // decodes to one byte 0.
    if (hex.size() % 2 != 0 || out == nullptr || hex.size() / 2 > outSize) return false;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        out[i / 2] = static_cast<unsigned char>(16 * HexDigitValue(hex[i]) + HexDigitValue(hex[i + 1]));
    return true;
}

int FindPattern(std::string_view text, std::string_view pattern, int start) {
    if (start < 0 || text.size() < static_cast<std::size_t>(start) + pattern.size()) return -1;
    // An empty pattern matches at start, provided start lies within the text.
    if (pattern.empty()) return start;
    // A direct scan: with "?" wildcards a failure-table search can step over
    // a match, and the patterns in use are one or two characters long.
    for (std::size_t at = static_cast<std::size_t>(start); at + pattern.size() <= text.size(); ++at) {
        // The loop bound keeps at + pattern.size() within the text, so MatchesAt never reads past
        // it.
        if (MatchesAt(text, at, pattern)) return static_cast<int>(at);
    }
    return -1;
}

int FindPattern(const char* text, const char* pattern, int start) {
    // A null text or pattern returns -1 without building a view.
    if (text == nullptr || pattern == nullptr) return -1;
    return FindPattern(std::string_view(text), std::string_view(pattern), start);
}
