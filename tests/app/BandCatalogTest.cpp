/*
 * Tests the band catalogue loader and its lookups against a temporary database opened as the
 * program's own. Each fixture test inserts band and channel rows, loads, then checks the
 * fixed-size band table, the larger catalogue and the Find helpers, and that no box was raised.
 * The members are built in declared order, so the row writer gets the temporary file's path.
 */
#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

namespace {

using testsupport::MessageBoxRecorder;
using testsupport::TempDatabase;

// Loads the catalogue from a temporary database through the program's connection.
class BandCatalogTest : public ::testing::Test {
protected:
    // Closes the connection after loading, so every check runs on the loaded tables alone and each
    // Load opens the file again.
    void Load() {
        ASSERT_TRUE(file.OpenAsProgramDatabase());
        LoadBandCatalog();
        g_database.Close();
    }
    // The inner limits lie 5 inside the outer ones: a band from 470 to 510 gets 475 and 505, read
    // back as FR3 and FR4.
    void AddBand(int number, const std::string& name, double low, double high) {
        rows.Bands({{number, name, low, high, low + 5, high - 5}});
    }
    void AddChannel(const std::string& band, const std::string& group, int channel, double frequency) {
        rows.Channels({{band, group, channel, frequency}});
    }

    testsupport::SharedStateReset sharedState;
    TempDatabase file;
    testsupport::DatabaseRows rows{file.path()};
    MessageBoxRecorder recorder;
};

// Bands go in out of order, and 10 after 3 shows a numeric sort. Entries past the last band hold
// -1 in the table but 0 in the catalogue.
TEST_F(BandCatalogTest, BandsFillTheTableInNumberOrder) {
    AddBand(3, "C", 550, 590);
    AddBand(1, "A", 470, 510);
    AddBand(10, "J", 630, 670);
    Load();
    EXPECT_EQ(g_bandTable[0].NO1, 1);
    EXPECT_EQ(g_bandTable[1].NO1, 3);
    EXPECT_EQ(g_bandTable[2].NO1, 10) << "numbers sort as numbers";
    EXPECT_EQ(g_bandTable[2].BandID, "J");
    EXPECT_FLOAT_EQ(g_bandTable[0].FR1, 470.0f);
    EXPECT_FLOAT_EQ(g_bandTable[0].FR2, 510.0f);
    EXPECT_FLOAT_EQ(g_bandTable[0].FR3, 475.0f);
    EXPECT_FLOAT_EQ(g_bandTable[0].FR4, 505.0f);
    EXPECT_EQ(g_bandTable[3].NO1, -1);
    EXPECT_EQ(g_bandCatalog[1].NO1, 3) << "catalogue entry k is band table entry k";
    EXPECT_EQ(g_bandCatalog[3].NO1, 0);
    EXPECT_TRUE(recorder.Boxes().empty());
}

// Each limit beyond the range of a float, in either sign, reads as 0 rather than infinity, while
// 470 passes unchanged.
TEST_F(BandCatalogTest, LimitsNoFloatCanHoldReadAsZero) {
    rows.Bands({{1, "A", -1e300, 1e39, 470.0, 1e300}});
    Load();
    EXPECT_EQ(g_bandTable[0].FR1, 0.0f);
    EXPECT_EQ(g_bandTable[0].FR2, 0.0f);
    EXPECT_EQ(g_bandTable[0].FR3, 470.0f);
    EXPECT_EQ(g_bandTable[0].FR4, 0.0f);
}

// Names sort as text once the prefix is dropped, so GROUP10 to GROUP12 fall between GROUP1 and
// GROUP2. Group numbers count rows from 1: group 2 is row 1, named 10, and its channel 1 has 470 +
// 10 = 480.
TEST_F(BandCatalogTest, GroupsComeInTextOrderOfTheirNames) {
    AddBand(1, "A", 470, 510);
    for (int g = 1; g <= 12; ++g) AddChannel("A", "GROUP" + std::to_string(g), 1, 470 + g);
    Load();
    const BandCatalogEntry& band = g_bandCatalog[0];
    ASSERT_EQ(band.GroupCount, 12);
    const char* expected[] = {"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int row = 0; row < 12; ++row) EXPECT_EQ(band.GroupName[row], expected[row]) << "row " << row;
    EXPECT_EQ(FindGroupName(1, 2), "10") << "group number 2 names row 1";
    EXPECT_EQ(FindChannelFrequency(1, 2, 1), 480.0);
}

// Ids of five characters or fewer give an empty name. The count is in characters, not bytes, since
// the six-character id keeps one character. Six groups load although three names are empty, so
// groups are told apart by their full id.
TEST_F(BandCatalogTest, GroupNameDropsTheFirstFiveCharacters) {
    AddBand(1, "A", 470, 510);
    const std::pair<const char*, const char*> cases[] = {
        {"G", ""}, {"GRP", ""}, {"GROUP", ""}, {"GROUP7", "7"}, {"GROUPLONG", "LONG"}, {"频道组一二三", "三"},
    };
    for (const auto& [id, name] : cases) AddChannel("A", id, 1, 480);
    Load();
    const BandCatalogEntry& band = g_bandCatalog[0];
    ASSERT_EQ(band.GroupCount, static_cast<int>(std::size(cases)));
    for (int row = 0; row < band.GroupCount; ++row) {
        bool found = false;
        for (const auto& [id, name] : cases) found = found || band.GroupName[row] == name;
        EXPECT_TRUE(found) << band.GroupName[row];
    }
    EXPECT_EQ(FindGroupName(1, 1), "") << "G sorts first";
}

// Channels are inserted in reverse and stored by number.
TEST_F(BandCatalogTest, ChannelsInNumberOrderWithTheirFrequencies) {
    AddBand(1, "A", 470, 510);
    AddChannel("A", "GROUP1", 10, 479.5);
    AddChannel("A", "GROUP1", 2, 471.25);
    AddChannel("A", "GROUP1", 1, 470.5);
    Load();
    const BandCatalogEntry& band = g_bandCatalog[0];
    ASSERT_EQ(band.ChannelCount[0], 3);
    EXPECT_EQ(band.Channel[0][0], 1);
    EXPECT_EQ(band.Channel[0][1], 2);
    EXPECT_EQ(band.Channel[0][2], 10);
    EXPECT_DOUBLE_EQ(band.Frequency[0][2], 479.5);

    EXPECT_EQ(FindChannelFrequency(1, 1, 2), 471.25);
    EXPECT_EQ(FindChannelFrequency(1, 1, 10), 479.5);
    // Unfilled slots hold channel 0 at frequency 0; group numbers outside 1 to 16 find nothing.
    EXPECT_EQ(FindChannelFrequency(1, 1, 0), 0.0) << "channel 0 matches the unfilled slots";
    EXPECT_EQ(FindChannelFrequency(1, 1, 3), std::nullopt);
    EXPECT_EQ(FindChannelFrequency(1, 2, 1), std::nullopt) << "an empty group row has no channel 1";
    EXPECT_EQ(FindChannelFrequency(2, 1, 1), std::nullopt) << "no such band";
    EXPECT_EQ(FindChannelFrequency(1, 0, 1), std::nullopt);
    EXPECT_EQ(FindChannelFrequency(1, 17, 1), std::nullopt);
    // Labels number the filled positions, not the channels: channels 1, 2 and 10 give CH01 to
    // CH03. Rows outside 0 to 15 give none.
    EXPECT_EQ(ChannelLabels(1, 0), (std::vector<std::string>{"CH01", "CH02", "CH03"}));
    EXPECT_TRUE(ChannelLabels(1, 16).empty());
    EXPECT_TRUE(ChannelLabels(1, -1).empty());
}

// A repeated number fills two slots, and the lookup returns the later slot's frequency.
TEST_F(BandCatalogTest, RepeatedChannelNumberTakesTheLastSlot) {
    AddBand(1, "A", 470, 510);
    AddChannel("A", "GROUP1", 4, 471);
    AddChannel("A", "GROUP1", 4, 472);
    Load();
    ASSERT_EQ(g_bandCatalog[0].ChannelCount[0], 2);
    EXPECT_EQ(FindChannelFrequency(1, 1, 4), g_bandCatalog[0].Frequency[0][1]);
}

// Names compare exactly, case included, and quotes and non-ASCII characters match as stored.
TEST_F(BandCatalogTest, BandNamesMatchExactlyWithCase) {
    AddBand(1, "UA", 470, 510);
    AddBand(2, "ua", 510, 550);
    AddBand(3, "O'Hare 频段", 550, 590);
    Load();
    EXPECT_EQ(FindBandNumber("UA"), 1);
    EXPECT_EQ(FindBandNumber("ua"), 2);
    EXPECT_EQ(FindBandNumber("Ua"), std::nullopt);
    EXPECT_EQ(FindBandNumber(""), std::nullopt) << "unfilled entries have no name to match";
    EXPECT_EQ(FindBandNumber("O'Hare 频段"), 3);
    EXPECT_EQ(FindBandName(2), "ua");
    EXPECT_EQ(FindBandName(4), "");
    EXPECT_EQ(FindBandName(-1), "") << "-1 marks unfilled entries, not a band";
}

// A quote in a band or group name still lets the group query find its rows without an error box.
TEST_F(BandCatalogTest, QuotesInBandAndGroupNamesReachTheirGroups) {
    AddBand(1, "O'B", 470, 510);
    AddChannel("O'B", "GROUP'1", 1, 471);
    Load();
    ASSERT_EQ(g_bandCatalog[0].GroupCount, 1);
    EXPECT_EQ(g_bandCatalog[0].GroupName[0], "'1");
    EXPECT_EQ(FindChannelFrequency(1, 1, 1), 471.0);
    EXPECT_TRUE(recorder.Boxes().empty());
}

// Both ends of the outer range count as inside and 0.001 past either does not. A band that was not
// loaded gives false or null.
TEST_F(BandCatalogTest, BandLimitsAreInclusive) {
    AddBand(1, "A", 470, 510);
    Load();
    const std::pair<double, bool> cases[] = {{469.999, false}, {470.0, true}, {490.0, true}, {510.0, true}, {510.001, false}};
    for (const auto& [frequency, inside] : cases) EXPECT_EQ(FrequencyInBand(1, frequency), inside) << frequency;
    EXPECT_FALSE(FrequencyInBand(2, 490.0));
    ASSERT_NE(FindBandEntry(1), nullptr);
    EXPECT_EQ(FindBandEntry(1)->BandID, "A");
    EXPECT_EQ(FindBandEntry(9), nullptr);
}

// A second load must clear what the first filled: with every band deleted, the table returns to
// -1, empty names and zero limits.
TEST_F(BandCatalogTest, EmptyBandTableLeavesEverythingUnfilled) {
    AddBand(1, "A", 470, 510);
    AddChannel("A", "GROUP1", 1, 471);
    Load();  // a first load with data, which the second must not keep
    file.Run("delete from Band1;");
    Load();
    for (const BandEntry& entry : g_bandTable) {
        EXPECT_EQ(entry.NO1, -1);
        EXPECT_EQ(entry.BandID, "");
        EXPECT_EQ(entry.FR1, 0.0f);
    }
    EXPECT_EQ(g_bandCatalog[0].NO1, 0);
    EXPECT_EQ(g_bandCatalog[0].GroupCount, 0);
    EXPECT_EQ(FindBandNumber("A"), std::nullopt);
    EXPECT_EQ(FindChannelFrequency(1, 1, 1), std::nullopt);
    EXPECT_TRUE(recorder.Boxes().empty());
}

// Groups of a band missing from the band table are dropped. A known band's unfilled row names
// nothing, while an unknown band gives no answer at all.
TEST_F(BandCatalogTest, BandWithoutGroupsAndGroupsOfUnknownBands) {
    AddBand(1, "A", 470, 510);
    AddChannel("Z", "GROUP1", 1, 471);
    Load();
    EXPECT_EQ(g_bandCatalog[0].GroupCount, 0);
    EXPECT_EQ(FindGroupName(1, 1), "") << "an unfilled row of a known band names nothing";
    EXPECT_EQ(FindGroupName(5, 1), std::nullopt);
}

// 70 bands, 20 groups in one band and 40 channels in one group exceed the limits. The table keeps
// the first 64 bands, the catalogue at least 70, a band 16 groups and a group 32 channels.
// Zero-padded names make text order match number order.
TEST_F(BandCatalogTest, RowsBeyondTheLimitsAreLeftOut) {
    for (int b = 1; b <= 70; ++b) AddBand(b, "B" + std::to_string(b), 400 + b, 401 + b);
    for (int g = 1; g <= 20; ++g) AddChannel("B1", "GROUP" + std::string(g < 10 ? "0" : "") + std::to_string(g), 1, 402);
    for (int c = 1; c <= 40; ++c) AddChannel("B2", "GROUP01", c, 402 + c * 0.025);
    Load();

    EXPECT_EQ(g_bandTable[BAND_TABLE_SIZE - 1].NO1, 64);
    EXPECT_EQ(FindBandNumber("B65"), std::nullopt) << "the band table holds 64 bands";
    EXPECT_EQ(g_bandCatalog[69].NO1, 70) << "the catalogue holds more";
    EXPECT_EQ(g_bandCatalog[70].NO1, 0);

    const BandCatalogEntry& manyGroups = g_bandCatalog[0];
    EXPECT_EQ(manyGroups.GroupCount, GROUPS_PER_BAND);
    EXPECT_EQ(manyGroups.GroupName[GROUPS_PER_BAND - 1], "16");

    const BandCatalogEntry& manyChannels = g_bandCatalog[1];
    EXPECT_EQ(manyChannels.ChannelCount[0], CHANNELS_PER_GROUP);
    EXPECT_EQ(manyChannels.Channel[0][CHANNELS_PER_GROUP - 1], 32);
    EXPECT_EQ(manyChannels.ChannelCount[1], 0) << "nothing spills into the next row";
    EXPECT_EQ(FindChannelFrequency(2, 1, 33), std::nullopt);
    EXPECT_TRUE(recorder.Boxes().empty());
}

// Open fails on a file in a fresh temporary directory, yet the loader still runs and leaves both
// tables at their unfilled values.
TEST(BandCatalogWithoutDatabase, EachQueryReportsItsErrorAndTheTablesStayEmpty) {
    testsupport::SharedStateReset sharedState;
    QTemporaryDir dir;
    MessageBoxRecorder recorder;
    g_database.SetFilePath(dir.path().toStdString() + "/sorel3.db");
    EXPECT_FALSE(g_database.Open());
    LoadBandCatalog();
    // Lets queued events run before the recorded boxes are counted.
    testsupport::PumpPending();
    // The open, then each of the two band queries, fail alike: one box tells all three.
    ASSERT_EQ(recorder.Boxes().size(), 1u);
    EXPECT_EQ(recorder.Boxes()[0].text.find("unable to open database file"), 0u) << recorder.Boxes()[0].text;
    EXPECT_TRUE(recorder.Boxes()[0].text.ends_with("\n(3 times)")) << recorder.Boxes()[0].text;
    EXPECT_EQ(g_bandTable[0].NO1, -1);
    EXPECT_EQ(g_bandCatalog[0].NO1, 0);
}

}  // namespace
