/*
 * Checks the band and group catalogue that the shipped scripts build. The fixture writes the
 * default catalogue into a temporary file, opens it as the program database and calls
 * LoadBandCatalog; the tests then read g_bandTable and g_bandCatalog. They expect five 40 MHz
 * bands numbered 101 to 105, and twelve groups per band whose channels lie on a 25 kHz raster with
 * no third-order products. Group names must sort as text in numeric order. Two further tests open
 * CDeviceDatabase directly, on the default path and on a fresh copy of the scripts, and check the
 * tables and the Device1 columns.
 */
#include "app/BandCatalog.h"
#include "app/CDeviceDatabase.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using testsupport::MessageBoxRecorder;
using testsupport::TempDatabase;

// Rounds to the nearest kHz rather than truncating, so float error in a stored frequency cannot
// push it off the raster: 470.0249999 MHz gives 470025, not 470024.
int KHz(double mhz) { return static_cast<int>(std::lround(mhz * 1000.0)); }

// Loads the catalogue from a database built from the shipped scripts.
class DefaultCatalogue : public ::testing::Test {
protected:
    // The order is needed: the catalogue must be in the file before it is opened, and
    // LoadBandCatalog reads from the open program database. The ASSERT ends the test before
    // anything is loaded if the open fails.
    void SetUp() override {
        file.AddDefaultCatalogue();
        ASSERT_TRUE(file.OpenAsProgramDatabase());
        LoadBandCatalog();
    }

    // Members are constructed in declaration order and destroyed in reverse, so sharedState is set
    // up before the file and the recorder and torn down after them.
    testsupport::SharedStateReset sharedState;
    TempDatabase file;
    MessageBoxRecorder recorder;
};

TEST_F(DefaultCatalogue, HoldsFiveUhfBandsOfFortyMegahertz) {
    const char* names[] = {"A", "B", "C", "D", "E"};
    for (int k = 0; k < 5; ++k) {
        // For example, k = 2 expects band 103, named "C", spanning 550 to 590 MHz, with FR3 and
        // FR4 strictly inside that span.
        EXPECT_EQ(g_bandTable[k].NO1, 101 + k);
        EXPECT_EQ(g_bandTable[k].BandID, names[k]);
        EXPECT_FLOAT_EQ(g_bandTable[k].FR1, 470.0f + 40.0f * k);
        EXPECT_FLOAT_EQ(g_bandTable[k].FR2, 510.0f + 40.0f * k);
        EXPECT_LT(g_bandTable[k].FR1, g_bandTable[k].FR3);
        EXPECT_LT(g_bandTable[k].FR3, g_bandTable[k].FR4);
        EXPECT_LT(g_bandTable[k].FR4, g_bandTable[k].FR2);
    }
    // The entry after the fifth band carries NO1 -1, which marks the end of the table.
    EXPECT_EQ(g_bandTable[5].NO1, -1);
    EXPECT_EQ(FindBandNumber("A"), 101) << "new receivers are stored with band A";
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(DefaultCatalogue, EveryGroupIsFreeOfThirdOrderProductsOnTheRaster) {
    for (int k = 0; k < 5; ++k) {
        const BandCatalogEntry& band = g_bandCatalog[k];
        ASSERT_EQ(band.GroupCount, 12);
        for (int row = 0; row < band.GroupCount; ++row) {
            const int count = band.ChannelCount[row];
            ASSERT_GE(count, 8) << "band " << k << " row " << row;
            std::vector<int> carriers;
            for (int c = 0; c < count; ++c) {
                EXPECT_EQ(band.Channel[row][c], c + 1);
                // In whole kHz, f % 25 == 0 means the channel sits on the 25 kHz raster.
                const int f = KHz(band.Frequency[row][c]);
                EXPECT_EQ(f % 25, 0) << f;
                EXPECT_TRUE(FrequencyInBand(band.NO1, band.Frequency[row][c])) << f;
                if (!carriers.empty()) {
                    EXPECT_GT(f, carriers.back());
                }
                carriers.push_back(f);
            }
            // For every ordered pair of distinct carriers a and b, the product 2a − b must lie
            // more than 200 kHz from every carrier in the row. Carriers at 470000 and 470300 give
            // 469700 and 470600, so a third carrier at 470800 fails, because 200 is not greater
            // than 200. Because f also takes the values a and b, this also requires any two
            // carriers to be more than 200 kHz apart.
            for (int a : carriers) {
                for (int b : carriers) {
                    if (a == b) continue;
                    for (int f : carriers) {
                        EXPECT_GT(std::abs(f - (2 * a - b)), 200) << a << " " << b << " hit " << f;
                    }
                }
            }
        }
    }
}

// The Single Band Setup offers the bands numbered above 100; Add Device stores
// band A.
TEST_F(DefaultCatalogue, SingleBandQueryFindsEveryBand) {
    std::vector<std::string> names;
    RecordsetPtr bands = g_database.GetRecordSet("select * from Band1 where NO1>100 order by NO1");
    // Collects BandID row by row until EOF; the ORDER BY NO1 fixes the expected A-to-E order.
    for (; !bands->IsEOF(); bands->MoveNext()) names.push_back(bands->GetText("BandID"));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_TRUE(FindBandNumber("A").has_value());
}

// Groups are numbered in the text order of their IDs: that order must be the
// numeric one, so group g is the g-th group and its name ends in g.
TEST_F(DefaultCatalogue, GroupsAreNumberedInTheOrderOfTheirNames) {
    for (int k = 0; k < 5; ++k) {
        const BandCatalogEntry& band = g_bandCatalog[k];
        ASSERT_EQ(band.GroupCount, 12);
        for (int group = 1; group <= band.GroupCount; ++group) {
            // Pads to two digits: group 3 expects "03" and group 12 expects "12".
            const std::string expected = (group < 10 ? "0" : "") + std::to_string(group);
            EXPECT_EQ(FindGroupName(band.NO1, group), expected) << "band " << band.NO1;
        }
    }
}

TEST(DefaultDatabaseFile, IsBuiltNextToTheExecutableWithItsBands) {
    MessageBoxRecorder recorder;
    CDeviceDatabase database;  // the default path: sorel3.db in this program's folder
    ASSERT_TRUE(database.Open()) << database.FilePath();
    // RecordCount is compared with an unsigned literal; exactly five Band1 rows must exist in the
    // default file.
    EXPECT_EQ(database.GetRecordSet("select * from Band1")->RecordCount(), 5u);
    for (const char* table : {"Device1", "Group1", "Color"})
        EXPECT_TRUE(database.GetRecordSet(std::string("select * from ") + table)->IsOpen()) << table;
    EXPECT_TRUE(recorder.Boxes().empty());
}

// Builds the file from the scripts alone, so Device1 and Color must come out empty.
TEST(DefaultDatabaseScripts, StartWithoutReceiversOrColours) {
    TempDatabase file;
    file.AddDefaultCatalogue();
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(file.path());
    ASSERT_TRUE(database.Open());
    EXPECT_EQ(database.GetRecordSet("select * from Device1")->RecordCount(), 0u);
    EXPECT_EQ(database.GetRecordSet("select * from Color")->RecordCount(), 0u);

    std::vector<std::string> columns;
    RecordsetPtr info = database.GetRecordSet("select name from pragma_table_info('Device1') order by cid");
    for (; !info->IsEOF(); info->MoveNext()) columns.push_back(info->GetText("name"));
    EXPECT_EQ(columns, (std::vector<std::string>{"SerialID", "ID", "Name", "Spare1", "BandID", "TypeID", "Port", "Spare2"}));
}

}  // namespace
