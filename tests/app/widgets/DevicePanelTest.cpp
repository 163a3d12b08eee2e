/*
 * Tests the device panel dialog against a temporary database opened as the program database.
 * Building the panel registers it in g_devicePanel and fills g_channelStrips with
 * CHANNEL_STRIP_COUNT strips, which start hidden with no device. Destroying it clears both.
 * Reloading shows one strip per Device1 row in ID order, up to the strip count, and resets the
 * rest.
 */
#include "app/DeviceDatabase.h"
#include "devices/DevicePanelDlg.h"
#include "tests/app/TestDatabase.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using testdb::BoxRecorder;
using testdb::TempDatabase;

class DevicePanel : public ::testing::Test {
protected:
    // The panel reads Device1 when it is built, so the database must be open before any test
    // builds one. The BoxRecorder member catches any error box.
    void SetUp() override {
        g_database.SetFilePath(file.path());
        ASSERT_TRUE(g_database.Open());
    }
    void TearDown() override { g_database.Close(); }
    void AddReceivers(int first, int count) {
        std::ostringstream sql;
        for (int id = first; id < first + count; ++id)
            sql << "insert into Device1 (SerialID, ID, Name) values (" << id + 1 << ", " << id << ", 'R" << id << "');";
        file.Run(sql.str());
    }

    TempDatabase file;
    BoxRecorder recorder;
};

TEST_F(DevicePanel, CreatesSixtyFourHiddenStripsAndRegistersItself) {
    QWidget host;
    {
        CDevicePanelDlg panel(&host);
        EXPECT_EQ(g_devicePanel, &panel);
        for (int k = 0; k < CHANNEL_STRIP_COUNT; ++k) {
            ASSERT_NE(g_channelStrips[k], nullptr);
            EXPECT_EQ(g_channelStrips[k]->m_index, k);
            EXPECT_EQ(g_channelStrips[k]->m_deviceId, -1);
            EXPECT_EQ(g_channelStrips[k]->m_inUse, 0);
        }
        // Building the panel leaves its Device1 query in g_sqlText.
        EXPECT_EQ(g_sqlText, "select * from Device1 order by ID");
    }
    EXPECT_EQ(g_devicePanel, nullptr);
    // The destructor clears the strip pointers; checking the last slot covers the end of the
    // array.
    EXPECT_EQ(g_channelStrips[63], nullptr);
}

TEST_F(DevicePanel, ReloadShowsOneStripPerRowAndHidesTheRest) {
    AddReceivers(0, 10);
    QWidget host;
    CDevicePanelDlg panel(&host);
    EXPECT_EQ(panel.VisibleStripCount(), 10);

    // Deleting IDs 0 to 6 leaves 7, 8 and 9, which fill strips 0 to 2 in ID order, while strip 3
    // goes back to device -1 and not in use.
    file.Run("delete from Device1 where ID < 7;");
    panel.ReloadChannelStrips();
    EXPECT_EQ(panel.VisibleStripCount(), 3);
    EXPECT_EQ(g_channelStrips[0]->m_deviceId, 7);
    EXPECT_EQ(g_channelStrips[2]->m_deviceId, 9);
    EXPECT_EQ(g_channelStrips[3]->m_deviceId, -1);
    EXPECT_EQ(g_channelStrips[3]->m_inUse, 0);
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(DevicePanel, MoreThanSixtyFourRowsAreCutAtSixtyFour) {
    AddReceivers(0, 70);
    QWidget host;
    CDevicePanelDlg panel(&host);
    EXPECT_EQ(panel.VisibleStripCount(), CHANNEL_STRIP_COUNT);
    // With 70 rows in ID order, the last strip holds ID 63 and IDs 64 to 69 get no strip.
    EXPECT_EQ(g_channelStrips[63]->m_deviceId, 63);
}

}  // namespace
