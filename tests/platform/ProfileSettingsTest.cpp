/*
 * Tests the profile store against a file in a temporary folder: missing keys give the caller's
 * default, strings and integers read back per section, and the file holds section headers and
 * key=value lines.
 */
#include "platform/ProfileSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Points the profile at a file in a temporary folder for one test.
class ProfileSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder lives only as long as the fixture, so each test starts without a profile
        // file.
        path = dir.path().toStdString() + "/profile.ini";
        platform::SetProfilePath(path);
    }
    // Resets the path so it no longer points into this test's temporary folder once that is
    // removed.
    void TearDown() override { platform::SetProfilePath(""); }

    QTemporaryDir dir;
    std::string path;
};

TEST_F(ProfileSettingsTest, MissingValuesGiveTheDefault) {
    EXPECT_EQ(platform::GetProfileString("U_FONT_SECTION", "hostip", "fallback"), "fallback");
    EXPECT_EQ(platform::GetProfileInt("U_FONT_SECTION", "m_strstep", 25), 25);
    EXPECT_EQ(platform::ProfilePath(), path);
}

TEST_F(ProfileSettingsTest, WrittenValuesReadBackAndLandInTheirSection) {
    const std::pair<const char*, const char*> values[] = {
        {"hostip", "127.0.0.5"}, {"m_strfre1", "470.000"}, {"empty", ""}, {"name", "话筒 A=B;C"},
    };
    for (const auto& [key, value] : values) ASSERT_TRUE(platform::WriteProfileString("U_FONT_SECTION", key, value));
    ASSERT_TRUE(platform::WriteProfileInt("Settings", "ColorChooserH", -12));
    for (const auto& [key, value] : values)
        EXPECT_EQ(platform::GetProfileString("U_FONT_SECTION", key, "x"), value) << key;
    EXPECT_EQ(platform::GetProfileInt("Settings", "ColorChooserH", 0), -12);
    EXPECT_EQ(platform::GetProfileString("Settings", "hostip", "none"), "none") << "sections are separate";

    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[U_FONT_SECTION]"), std::string::npos);
    EXPECT_NE(text.str().find("hostip=127.0.0.5"), std::string::npos);
}

TEST_F(ProfileSettingsTest, TextThatIsNoNumberGivesTheIntegerDefault) {
    ASSERT_TRUE(platform::WriteProfileString("Settings", "ColorChooserS", "abc"));
    // Text that does not parse as a number yields the default rather than zero.
    EXPECT_EQ(platform::GetProfileInt("Settings", "ColorChooserS", 7), 7);
}

}  // namespace
