// What a strip shows for a record's values: meter cells from the thresholds,
// label texts by mode and model, the default colours and colour packing.

#include "devices/StripRules.h"

#include <gtest/gtest.h>

namespace {

// Also used for the AF and battery cases: an input level and the cells expected.
struct RfCase {
    int level;
    int cells;
};

TEST(StripRules, RfCellsCountTheThresholdsReached) {
    // Only six of the twelve slots are set, and the rest stay zero.
    const int thresholds[12] = {10, 20, 30, 40, 50, 60};
    // Counts leading thresholds reached: 29 reaches 10 and 20 for two cells, and 255 stops at six.
    const RfCase cases[] = {{0, 0}, {9, 0}, {10, 1}, {29, 2}, {30, 3}, {59, 5}, {60, 6}, {255, 6}};
    for (const RfCase& c : cases) EXPECT_EQ(RfCellCount(c.level, thresholds), c.cells) << "level " << c.level;
}

TEST(StripRules, RfCellsStopAtTheFirstThresholdNotReachedAndCompareWithoutSign) {
    const int unordered[12] = {10, 100, 20, 30, 40, 50};
    // Counting stops at 100, which is not reached, so 60 gives one cell even though it passes 20
    // through 50.
    EXPECT_EQ(RfCellCount(60, unordered), 1);
    const int negative[12] = {-1, 0, 0, 0, 0, 0};  // reads as the largest value
    EXPECT_EQ(RfCellCount(255, negative), 0);
    const int zero[12] = {};
    EXPECT_EQ(RfCellCount(0, zero), 6);  // before the first status reply
}

TEST(StripRules, AfCellsTakeTheLastThresholdReached) {
    // Seven thresholds are used here, against six for RF.
    const int thresholds[12] = {0, 10, 20, 30, 40, 50, 60};
    // AF scans all seven thresholds and takes the last one reached plus one: 45 reaches 0 through
    // 40, the fifth, so it gives five cells.
    const RfCase cases[] = {{0, 1}, {9, 1}, {10, 2}, {45, 5}, {60, 7}, {255, 7}};
    for (const RfCase& c : cases) EXPECT_EQ(AfCellCount(c.level, thresholds), c.cells) << "level " << c.level;
    const int unordered[12] = {0, 100, 5, 100, 100, 100, 100};
    // 50 reaches index 2 (value 5) but not the 100s, so it gives three cells, even though index 1
    // was missed.
    EXPECT_EQ(AfCellCount(50, unordered), 3);
}

TEST(StripRules, BatteryCellsStayWithinTheMeter) {
    // Bar counts are kept within 0..4.
    const RfCase cases[] = {{-3, 0}, {0, 0}, {1, 1}, {4, 4}, {5, 4}, {99, 4}};
    for (const RfCase& c : cases) EXPECT_EQ(BatteryCellCount(c.level), c.cells) << "bars " << c.level;
}

struct GroupCase {
    int mode, group;
    const char* name;
    bool lastTwo;
    const char* text;
};

TEST(StripRules, GroupText) {
    // A non-zero mode, or a group outside 1..16, gives "--". An empty name for a valid group gives
    // an empty text, and lastTwo keeps the last two characters of the name.
    const GroupCase cases[] = {
        {0, 1, "A01", false, "A01"},  {0, 1, "A01", true, "01"},   {0, 16, "7", true, "7"},
        {1, 3, "A03", false, "--"},   {0, 0, "", false, "--"},     {0, 17, "X", false, "--"},
        {0, -4, "X", true, "--"},     {0, 2, "", false, ""},
        // Names are UTF-8: the last two characters, never a character cut in two.
        {0, 3, "A一组", true, "一组"},
        {0, 3, "A01组", true, "1组"},
        {0, 3, "组", true, "组"},
    };
    for (const GroupCase& c : cases)
        EXPECT_EQ(GroupText(c.mode, c.group, c.name, c.lastTwo), c.text) << c.mode << " " << c.group << " " << c.name;
}

TEST(StripRules, LabelTexts) {
    EXPECT_EQ(ChannelText(0, 12), "12");
    // Mode 1 hides the channel, as it hides the group.
    EXPECT_EQ(ChannelText(1, 12), "--");
    EXPECT_EQ(BandText("UHF-A"), "UHF-A");
    EXPECT_EQ(BandText(""), "--");
    EXPECT_EQ(SquelchText(4), "20dB");
    EXPECT_EQ(VolumeText(0, 9), "0dB");
    EXPECT_EQ(VolumeText(1, 0), "-6dB");
    // Mode 1 gives -6 dB at step 0 and 24 dB at step 10, which fits 3 dB per step, while mode 0
    // gives 0 dB.
    EXPECT_EQ(VolumeText(1, 10), "24dB");
    // Frequencies in kHz print as MHz with three decimals.
    EXPECT_EQ(FrequencyText(700950.0f), "700.950");
    EXPECT_EQ(FrequencyText(0.0f), "0.000");
    EXPECT_EQ(DeviceIdText(7), "7");
}

TEST(StripRules, CaptionsPerLanguage) {
    StripCaptionTexts captions;
    ASSERT_TRUE(StripCaptions(1, captions));
    EXPECT_EQ(captions[CAPTION_GROUP], "GROUP:");
    EXPECT_EQ(captions[CAPTION_FREQUENCY], "FREQUENCY");
    ASSERT_TRUE(StripCaptions(2, captions));
    EXPECT_EQ(captions[CAPTION_GROUP], "组号:");
    EXPECT_EQ(captions[CAPTION_VOLUME], "音量:");
    // An unknown language returns false and leaves the captions filled earlier as they were.
    EXPECT_FALSE(StripCaptions(3, captions));
    EXPECT_EQ(captions[CAPTION_GROUP], "组号:");  // unchanged
}

struct ColourCase {
    int index, red, green, blue;
};

TEST(StripRules, DefaultColours) {
    // Expected colours for a sample of strips.
    const ColourCase cases[] = {{0, 207, 207, 207}, {1, 207, 207, 159}, {4, 207, 159, 207},
                                {16, 159, 207, 207}, {63, 63, 63, 63}, {37, 111, 159, 159}};
    for (const ColourCase& c : cases)
        EXPECT_EQ(DefaultStripColour(c.index), MakeColorRef(c.red, c.green, c.blue)) << "strip " << c.index;
    // All 64 default colours must differ from each other.
    for (int i = 0; i < 64; ++i)
        for (int j = i + 1; j < 64; ++j) ASSERT_NE(DefaultStripColour(i), DefaultStripColour(j));
}

TEST(StripRules, ColourPacking) {
    // The COLORREF layout puts red in the low byte, green in the next and blue in the third: 255,
    // 0xFF00 = 65280, 0xFF0000 = 16711680.
    EXPECT_EQ(MakeColorRef(255, 0, 0), 255u);
    EXPECT_EQ(MakeColorRef(0, 255, 0), 65280u);
    EXPECT_EQ(MakeColorRef(0, 0, 255), 16711680u);
    const COLORREF colour = MakeColorRef(12, 34, 56);
    EXPECT_EQ(RedOf(colour), 12);
    EXPECT_EQ(GreenOf(colour), 34);
    EXPECT_EQ(BlueOf(colour), 56);
}

}  // namespace
