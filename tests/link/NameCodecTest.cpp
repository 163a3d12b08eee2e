/*
 * Checks NameToWire and NameFromWire, which convert names between UTF-8 and code page 936 wire
 * bytes, keep the wire text within a byte limit and put '?' in place of anything that cannot be
 * converted.
 */
#include "link/NameCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NameCodec, ConvertsBetweenUtf8AndCodePage936) {
    struct Case {
        const char* name;
        std::string utf8;
        std::string wire;
    };
    const std::vector<Case> cases = {
        {"ASCII", "MIC 01", "MIC 01"},
        {"Chinese", "\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
        {"mixed", "A\u4E2D1", "A\xD6\xD0" "1"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameToWire(c.utf8, 6), c.wire);
        EXPECT_EQ(NameFromWire(c.wire), c.utf8);
    }
}

TEST(NameCodec, UnconvertibleTextBecomesQuestionMarks) {
    // A character code page 936 lacks, and malformed UTF-8.
    EXPECT_EQ(NameToWire("A\U0001F3A4B", 6), "A?B");
    EXPECT_EQ(NameToWire("A\xFF" "B", 6), "A?B");
    // A lone lead byte at the end and an invalid trail byte.
    EXPECT_EQ(NameFromWire("AB\xD6"), "AB?");
    EXPECT_EQ(NameFromWire("\xD6\x20Z").substr(0, 1), "?");
}

TEST(NameCodec, WireLengthIsBoundedWithoutSplittingCharacters) {
    EXPECT_EQ(NameToWire("ABCDEFGH", 6), "ABCDEF");
    // This is exactly six bytes, and a third two-byte character would need bytes seven and eight.
    EXPECT_EQ(NameToWire("AB\u4E2D\u6587\u4E2D", 6), "AB\xD6\xD0\xCE\xC4");
    // Five bytes plus a two-byte character would make seven, which is over six, so the character
    // is dropped whole instead of being split.
    EXPECT_EQ(NameToWire("ABCDE\u4E2D", 6), "ABCDE");
}

}  // namespace
