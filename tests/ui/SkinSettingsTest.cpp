// The skin's stored hue and saturation shifts.
#include "ui/SkinSettings.h"
#include "ui/SkinShiftState.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SkinSettingsTest : public testing::Test {
protected:
    // Each test points the skin settings at a fresh ini file in a temporary directory, so stored
    // values never leak between tests. TearDown clears the override.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        skin::SetSkinSettingsPath(m_dir.filePath("skin.ini"));
    }
    void TearDown() override { skin::SetSkinSettingsPath({}); }

    // Reads the raw stored value from the Workspace group, bypassing the skin's own reading code.
    QVariant Stored(const char* key) const {
        QSettings settings(skin::SkinSettingsPath(), QSettings::IniFormat);
        return settings.value(QString("Workspace/") + key);
    }

    QTemporaryDir m_dir;
};

TEST_F(SkinSettingsTest, AbsentValuesReadAsNoShift) {
    // A fresh file holds neither key, and both shifts read as 0.
    const skin::SkinShifts shifts = skin::ReadSkinShifts();
    EXPECT_EQ(shifts.hue, 0.0);
    EXPECT_EQ(shifts.saturation, 0.0);
}

TEST_F(SkinSettingsTest, StoredThousandthsAreTruncatedTowardZero) {
    struct Case {
        double hue, saturation;
        int storedHue, storedSaturation;
    } cases[] = {
        {12.3456, 0.5, 12345, 500},
        {-12.3456, -0.9999, -12345, -999},
        {179.0, -1.0, 179000, -1000},
        {0.0004, 0.0, 0, 0},
    };
    // Shifts are stored as integer thousandths truncated toward zero: 12.3456 gives 12345, -0.9999
    // gives -999 and 0.0004 gives 0. Reading divides by 1000, so the digits past the third are
    // lost.
    for (const Case& c : cases) {
        skin::WriteSkinShifts({c.hue, c.saturation});
        EXPECT_EQ(Stored("ColorChooserH").toInt(), c.storedHue) << c.hue;
        EXPECT_EQ(Stored("ColorChooserS").toInt(), c.storedSaturation) << c.saturation;
        const skin::SkinShifts read = skin::ReadSkinShifts();
        EXPECT_DOUBLE_EQ(read.hue, c.storedHue * 0.001);
        EXPECT_DOUBLE_EQ(read.saturation, c.storedSaturation * 0.001);
    }
}

TEST_F(SkinSettingsTest, UnchangedShiftsAreNotWritten) {
    skin::SkinShiftState state(skin::SkinShifts{10.0, 0.25});
    // A Set that matches the held shifts returns false and writes nothing, so the key stays absent
    // from the file.
    EXPECT_FALSE(state.Set(10.0, 0.25));
    EXPECT_FALSE(Stored("ColorChooserH").isValid());

    EXPECT_TRUE(state.Set(12.3456, 0.25));
    EXPECT_EQ(Stored("ColorChooserH").toInt(), 12345);
    EXPECT_EQ(Stored("ColorChooserS").toInt(), 250);
    // The state keeps the exact value passed to Set, while the file holds the truncated 12345.
    EXPECT_EQ(state.Shifts().hue, 12.3456);  // kept exactly, not as stored
}

TEST_F(SkinSettingsTest, UnreadableValuesCountAsZero) {
    {
        QSettings settings(skin::SkinSettingsPath(), QSettings::IniFormat);
        // "blue" cannot be read as a number and counts as 0. The 300 reads as 300 thousandths,
        // which is 0.3.
        settings.setValue("Workspace/ColorChooserH", "blue");
        settings.setValue("Workspace/ColorChooserS", 300);
    }
    const skin::SkinShifts shifts = skin::SkinShiftState::FromSettings().Shifts();
    EXPECT_EQ(shifts.hue, 0.0);
    EXPECT_DOUBLE_EQ(shifts.saturation, 0.3);
}

}  // namespace
