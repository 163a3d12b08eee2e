/*
 * Checks that CDevicePanelDlg publishes itself in g_devicePanel and fills g_channelStrips with
 * CHANNEL_STRIP_COUNT strips, each with its own index, device id -1 and not in use, and that
 * destroying it clears both. It also checks that strips are filled in order from the Device1 rows,
 * whether the panel is built or reloaded. The fixture gives each test an open temporary program
 * database and a message box recorder. AddReceivers must run before the panel is built, because
 * the constructor already loads the rows.
 */
#include "app/CDeviceDatabase.h"
#include "devices/CDevicePanelDlg.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::MessageBoxRecorder;
using testsupport::TempDatabase;

class DevicePanel : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(file.OpenAsProgramDatabase()); }
    // Writes count rows whose ID runs from first; the other number is ID plus one and the name is
    // "R" plus the ID. For example, AddReceivers(0, 10) gives IDs 0..9 named R0..R9.
    void AddReceivers(int first, int count) {
        std::vector<testsupport::DeviceRow> rows;
        for (int id = first; id < first + count; ++id) rows.push_back({id + 1, id, "R" + std::to_string(id)});
        testsupport::DatabaseRows(file.path()).Devices(rows);
    }

    testsupport::SharedStateReset sharedState;
    TempDatabase file;
    MessageBoxRecorder recorder;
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
    }
    EXPECT_EQ(g_devicePanel, nullptr);
    // Once the panel is gone, the last slot is checked to show that the strip array was emptied
    // too.
    EXPECT_EQ(g_channelStrips[63], nullptr);
}

TEST_F(DevicePanel, ReloadShowsOneStripPerRowAndHidesTheRest) {
    AddReceivers(0, 10);
    QWidget host;
    CDevicePanelDlg panel(&host);
    EXPECT_EQ(panel.VisibleStripCount(), 10);

    // Rows with ID 0..6 go, leaving 7, 8 and 9. So strips 0..2 take those IDs in order, and strip
    // 3 goes back to -1 and not in use.
    file.Run("delete from Device1 where ID < 7;");
    panel.ReloadChannelStrips();
    EXPECT_EQ(panel.VisibleStripCount(), 3);
    EXPECT_EQ(g_channelStrips[0]->m_deviceId, 7);
    EXPECT_EQ(g_channelStrips[2]->m_deviceId, 9);
    EXPECT_EQ(g_channelStrips[3]->m_deviceId, -1);
    EXPECT_EQ(g_channelStrips[3]->m_inUse, 0);
    EXPECT_TRUE(recorder.Boxes().empty());
}

TEST_F(DevicePanel, MoreThanSixtyFourRowsAreCutAtSixtyFour) {
    AddReceivers(0, 70);
    QWidget host;
    CDevicePanelDlg panel(&host);
    EXPECT_EQ(panel.VisibleStripCount(), CHANNEL_STRIP_COUNT);
    // 70 rows with IDs 0..69 are written, but only the first 64 get strips, so the last strip
    // holds ID 63.
    EXPECT_EQ(g_channelStrips[63]->m_deviceId, 63);
}

}  // namespace
