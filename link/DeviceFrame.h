#pragma once
// The device command frame: "%" + letter + body + four upper-case hex digits
// of CRC-16/MODBUS over everything before them + "#". Commands, replies,
// discovery and firmware frames all use it.

#include <cstddef>
#include <string>
#include <string_view>

// One CRC-16/MODBUS step (reflected polynomial 0xA001).
unsigned int Crc16Update(unsigned int crc, unsigned char byte);

// CRC-16/MODBUS over length bytes: initial 0xFFFF, no final XOR.
int CalcCrc16(const char* data, unsigned int length);
int CalcCrc16(std::string_view text);

// The "%04X" text of the CRC of text.
std::string FormatCrc16(std::string_view text);

// Appends the CRC and "#" to "%" + letter + body.
std::string BuildDeviceFrame(std::string_view headAndBody);

// The splitter's test of a candidate running from "%" to "#": more than 8
// characters, and its last five are the CRC of the rest followed by "#".
bool IsAcceptedFrame(std::string_view candidate);

// The parsers' test: first "%", last "#", and the four characters before the
// "#" are the CRC of everything before them.
bool PassesFrameCheck(std::string_view frame);

// Decodes an even-length hex text into out, one byte per two characters; a
// character that is not a hex digit counts as 0 (either case is accepted).
// Writes nothing and returns false for an odd length or when out cannot take
// every byte.
bool HexToBytes(std::string_view hex, unsigned char* out, std::size_t outSize);

template <std::size_t N>
bool HexToBytes(std::string_view hex, unsigned char (&out)[N]) {
    return HexToBytes(hex, out, N);
}

// Index of the first occurrence of pattern in text at or after start, "?" in
// the pattern matching any character; -1 when there is none or the arguments
// are unusable (missing text or pattern, negative start, text too short).
int FindPattern(const char* text, const char* pattern, int start);
int FindPattern(std::string_view text, std::string_view pattern, int start);
