/*
 * Tests the frame helpers in turn: computing the CRC, building a frame from its text plus four
 * upper-case hex CRC digits and '#', the two acceptance checks (the splitter's and the parsers'),
 * decoding hex into a fixed buffer, and searching with '?' as a one-character wildcard. Where it
 * can, each test runs a table of rows, and SCOPED_TRACE names the row that failed.
 */
#include "link/DeviceFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CalcCrc16, MatchesTheModbusCheckValues) {
    // 0x4B37 is the CRC-16/MODBUS check value for these nine digits. Empty input gives back the
    // start value 0xFFFF unchanged.
    EXPECT_EQ(CalcCrc16("123456789", 9), 0x4B37);
    EXPECT_EQ(CalcCrc16("", 0), 0xFFFF);
    EXPECT_EQ(CalcCrc16("%K0211", 6), 0xABD9);
    // Bytes above 0x7F are taken unsigned.
    const char high[] = {static_cast<char>(0xFF), static_cast<char>(0x80)};
    // The expected value is built byte by byte from the same start value, with the bytes passed as
    // unsigned numbers. A CalcCrc16 that sign-extended the chars would give a different result.
    unsigned int crc = 0xFFFF;
    crc = Crc16Update(crc, 0xFF);
    crc = Crc16Update(crc, 0x80);
    EXPECT_EQ(CalcCrc16(high, 2), static_cast<int>(crc));
    EXPECT_LE(crc, 0xFFFFu);
}

TEST(DeviceFrame, BuildAppendsUpperCaseCrcAndHash) {
    // The CRC covers the whole text including the leading '%'. ABD9 is the same value the CRC test
    // expects for "%K0211", so the frame is simply text + FormatCrc16(text) + '#'.
    EXPECT_EQ(BuildDeviceFrame("%K0211"), "%K0211ABD9#");
    EXPECT_EQ(BuildDeviceFrame("%D03051"), "%D030514DF9#");
    EXPECT_EQ(FormatCrc16("%AB"), "6AD0");  // zero-filled and upper case
}

struct AcceptanceCase {
    const char* name;
    std::string candidate;
    bool accepted;       // the splitter's test
    bool passesCheck;    // the parsers' test
};

// The two checks differ only in length. The splitter wants at least nine characters, while the
// parsers also take seven- and eight-character frames whose CRC and '#' are right. Both reject
// lower-case CRC digits, a wrong CRC, a missing '#' and anything too short to hold a CRC.
TEST(DeviceFrame, AcceptanceOfCandidates) {
    const std::vector<AcceptanceCase> cases = {
        {"stop command", "%K0211ABD9#", true, true},
        {"status query", "%D030514DF9#", true, true},
        {"eight characters with a one-character body", "%AB6AD0#", false, true},
        {"lower-case CRC digits", "%K0211abd9#", false, false},
        {"wrong CRC", "%K0211ABD8#", false, false},
        {"missing hash", "%K0211ABD9", false, false},
        {"seven characters, no body", "%B119B#", false, true},
        {"too short for a CRC", "%#", false, false},
        {"empty", "", false, false},
    };
    for (const AcceptanceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsAcceptedFrame(c.candidate), c.accepted);
        EXPECT_EQ(PassesFrameCheck(c.candidate), c.passesCheck);
    }
    // Exactly nine characters, i.e. a two-character body, is accepted.
    const std::string nine = BuildDeviceFrame("%XYZ");
    // "%XYZ" is 4 characters, plus 4 CRC digits and '#' makes 9, the shortest length the splitter
    // accepts.
    ASSERT_EQ(nine.size(), 9u);
    EXPECT_TRUE(IsAcceptedFrame(nine));
    // One body character fewer gives 8 characters, which the splitter rejects.
    const std::string eight = BuildDeviceFrame("%XY");
    ASSERT_EQ(eight.size(), 8u);
    EXPECT_FALSE(IsAcceptedFrame(eight));
}

// Each pair of characters becomes one byte, in either case. A character that is not a hex digit
// counts as 0, so "G1" decodes to 0x01. Every row returns true, the empty string included.
TEST(HexToBytes, DecodesPairsAndReadsOtherCharactersAsZero) {
    struct Case {
        std::string hex;
        std::vector<unsigned char> bytes;
    };
    const std::vector<Case> cases = {
        {"0a", {0x0A}},
        {"G1", {0x01}},
        {"0186A0", {0x01, 0x86, 0xA0}},
        {"FFff", {0xFF, 0xFF}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        unsigned char out[8];
        // 0xEE marks bytes that were never written, so a write past the decoded bytes shows up as
        // a changed marker.
        std::fill(std::begin(out), std::end(out), 0xEE);
        EXPECT_TRUE(HexToBytes(c.hex, out));
        for (std::size_t i = 0; i < c.bytes.size(); ++i) EXPECT_EQ(out[i], c.bytes[i]);
        EXPECT_EQ(out[c.bytes.size()], 0xEE);  // nothing past the decoded bytes
    }
}

// Failure writes nothing. Odd length, or more bytes than the buffer holds (three into two here),
// returns false with the buffer untouched.
TEST(HexToBytes, WritesNothingForOddLengthOrTooSmallOutput) {
    unsigned char out[2] = {0xEE, 0xEE};
    EXPECT_FALSE(HexToBytes("ABC", out));
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_FALSE(HexToBytes("010203", out));
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(out[1], 0xEE);
}

// The result is the index of the first match at or after start, or -1. A negative start, a start
// past the end, or a pattern longer than the text gives -1. An empty pattern matches at start
// itself: 3 gives 3, 6 gives -1.
TEST(FindPattern, FindsFirstOccurrenceAtOrAfterStart) {
    struct Case {
        const char* text;
        const char* pattern;
        int start;
        int expected;
    };
    const std::vector<Case> cases = {
        {"ab#cd", "#", 0, 2},
        {"ab#cd", "%", 0, -1},
        {"%a%b", "%", 1, 2},
        {"%a%b", "%", 0, 0},
        {"ab#cd", "#", 6, -1},   // start beyond the end
        {"ab#cd", "", 3, 3},     // empty pattern gives the start
        {"ab#cd", "", 6, -1},
        {"ab#cd", "#", -1, -1},
        {"xx%Sabc%Y", "%Y", 0, 7},
        {"xx%Sabc%Y", "%?", 3, 7},
        {"aab", "a?b", 0, 0},
        {"abab", "b?b", 0, 1},
        {"abac", "b?b", 0, -1},
        {"ab", "abc", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
        EXPECT_EQ(FindPattern(c.text, c.pattern, c.start), c.expected);
    }
    // A null text or a null pattern gives -1 instead of a match.
    EXPECT_EQ(FindPattern(nullptr, "#", 0), -1);
    EXPECT_EQ(FindPattern("ab#", nullptr, 0), -1);
}

}  // namespace
