// Renumbering a receiver's rows when its row cannot be read: the database's
// error is told with the change it stopped, never that the row is missing.

#include "app/CDeviceDatabase.h"
#include "link/DeviceRowMove.h"
#include "platform/SqliteConnection.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class DeviceRowMoveTest : public testing::Test {
protected:
    // Pending UI work is pumped first, so any box posted rather than shown at once is in the
    // recorder before its texts are read.
    std::vector<std::string> Shown() {
        testsupport::PumpPending();
        return m_boxes.Texts();
    }
    // Builds the same change every time, differing only in the SerialID it looks for. The tests
    // insert a row with serial 109, so Renumber(110) finds nothing.
    static DeviceRowChange Renumber(int serialId) { return {serialId, 9, 12, std::string("NEW"), 1, DeviceRowAsLoaded{9, "R9", 0}}; }

    testsupport::SharedStateReset m_sharedState;
    testsupport::MessageBoxRecorder m_boxes;
};

TEST_F(DeviceRowMoveTest, AFailedReadIsToldAsTheDatabasesErrorAndNothingChanges) {
    const struct {
        const char* what;
        // Makes the read fail; returns what must stay alive while it does.
        std::function<std::shared_ptr<void>(const std::string& path)> breakRead;
        const char* error;
        const char* table;  // where the row is afterwards
    } cases[] = {
        {"another program holds an exclusive lock",
         [](const std::string& path) {
             // A second connection holding an exclusive transaction blocks reads by the program's
             // connection until that transaction ends. Returned as shared_ptr<void>, it stays open
             // exactly as long as the scope that calls MoveDeviceRows.
             auto holder = std::make_shared<platform::SqliteConnection>();
             std::string error;
             EXPECT_TRUE(holder->Open(path, error)) << error;
             EXPECT_TRUE(holder->Execute("begin exclusive", {}, error)) << error;
             return std::static_pointer_cast<void>(holder);
         },
         "database is locked", "Device1"},
        {"the table is gone",
         [](const std::string& path) {
             // The rename keeps the row but takes it out of the table the move reads, which is why
             // this case checks Device1Kept afterwards.
             testsupport::RunSql(path, "alter table Device1 rename to Device1Kept;");
             return std::shared_ptr<void>();
         },
         "no such table: Device1", "Device1Kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDatabase file;
        ASSERT_TRUE(file.OpenAsProgramDatabase());
        testsupport::DatabaseRows(file.path()).Devices({{109, 9, "R9"}});
        m_boxes.Clear();
        {
            // The inner braces drop the hold before the boxes and the row are read back, so the
            // exclusive lock no longer blocks the check.
            const std::shared_ptr<void> hold = c.breakRead(file.path());
            EXPECT_FALSE(MoveDeviceRows(Renumber(109)));
        }
        const std::vector<std::string> shown = Shown();
        // Exactly one box is expected: the database's error, with no "no row" message after it. If
        // the count is wrong, the last text shown is printed.
        ASSERT_EQ(shown.size(), 1u) << (shown.empty() ? "" : shown.back());
        EXPECT_NE(shown[0].find(c.error), std::string::npos) << shown[0];
        const RecordsetPtr row =
            g_database.GetRecordSet(std::string("select ID, Name from ") + c.table + " where SerialID=109");
        // ID and Name are still as inserted, proving the failed move changed nothing.
        ASSERT_FALSE(row->IsEOF());
        EXPECT_EQ(row->GetInt("ID"), 9);
        EXPECT_EQ(row->GetText("Name"), "R9");
    }
}

TEST_F(DeviceRowMoveTest, AMissingRowIsStillToldAsMissing) {
    testsupport::TempDatabase file;
    ASSERT_TRUE(file.OpenAsProgramDatabase());
    testsupport::DatabaseRows(file.path()).Devices({{109, 9, "R9"}});
    // Serial 110 has no row, so this is the only place the missing-row text is expected, word for
    // word.
    EXPECT_FALSE(MoveDeviceRows(Renumber(110)));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Device1 has no row for receiver 9; nothing was changed."});
}

}  // namespace
