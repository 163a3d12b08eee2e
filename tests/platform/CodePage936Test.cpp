/*
 * Checks the code page 936 helpers: byte lengths counted per character, encoding with '?' for
 * characters outside the code page, and truncation to a byte budget that never splits a two-byte
 * character.
 */
#include "platform/CodePage936.h"

#include <gtest/gtest.h>

namespace {

struct LengthCase {
    const char* text;
    int bytes;
};

TEST(CodePage936, CountsAsciiOneAndChineseTwoBytes) {
    const LengthCase cases[] = {
        {"", 0},
        {"Mic 01", 6},
        {"已连接", 6},
        {"A组3", 4},
        {"123456789012345", 15},
        {"😀", 1},  // not in the code page: sent as '?'
    };
    for (const auto& c : cases) EXPECT_EQ(platform::CodePage936Length(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

TEST(CodePage936, EncodesChineseAsGbk) {
    EXPECT_EQ(platform::ToCodePage936(QStringLiteral("中")), std::string("\xD6\xD0"));
    EXPECT_EQ(platform::ToCodePage936(QStringLiteral("a😀b")), std::string("a?b"));
}

TEST(CodePage936, TruncatesBetweenCharacters) {
    // With 4 bytes "abc" takes 3, and the next two-byte character would need 5, so it is dropped
    // whole.
    EXPECT_EQ(platform::TruncateToCodePage936(QStringLiteral("abc中文"), 4), QStringLiteral("abc"));
    EXPECT_EQ(platform::TruncateToCodePage936(QStringLiteral("abc中文"), 5), QStringLiteral("abc中"));
    EXPECT_EQ(platform::TruncateToCodePage936(QStringLiteral("abc"), 15), QStringLiteral("abc"));
}

}  // namespace
