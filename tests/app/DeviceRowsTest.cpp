// Device1 rows as every reader takes them: bad IDs, ports and repeated IDs are
// skipped, reported once, and never written back.

#include "app/CDeviceDatabase.h"
#include "app/DeviceRows.h"
#include "app/DeviceTables.h"
#include "link/DeviceTableStore.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TableWriteBack.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// One input text for ParseDeviceId, whether it is accepted, and the ID expected when it is.
struct IdCase {
    const char* text;
    bool accepted;
    int id;
};

TEST(DeviceRowIds, OnlyWholeNumbersInRange) {
    // Only plain decimal digits with values from 0 to 63 are accepted. A leading space, a sign, a
    // decimal point, a value that overflows 32 bits and mixed text are all refused. The output ID
    // is checked only when the text is accepted.
    const IdCase cases[] = {{"0", true, 0},          {"63", true, 63},      {"7", true, 7},
                            {"64", false, -1},       {"99", false, -1},     {"-1", false, -1},
                            {"", false, -1},         {"abc", false, -1},    {"3.0", false, -1},
                            {"4294967296", false, -1}, {"03-1", false, -1}, {" 5", false, -1}};
    for (const IdCase& c : cases) {
        int id = -1;
        EXPECT_EQ(ParseDeviceId(c.text, id), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(id, c.id) << c.text;
        }
    }
}

class DeviceRowsFile : public ::testing::Test {
protected:
    // Device1 is rebuilt with untyped columns, so SQLite keeps 'abc', 4294967296 and NULL in ID as
    // they are written.
    void SetUp() override {
        // A table without the schema's types, as a file from elsewhere may have.
        file.Run("drop table Device1; create table Device1 (SerialID, ID, Name, Spare1, BandID, TypeID, Port, Spare2);"
                 "insert into Device1 values (1, 3, 'good', 0, '', 0, 0, 0), (2, 'abc', 'text', 0, '', 0, 0, 0),"
                 "(3, 99, 'high', 0, '', 0, 0, 0), (4, 4294967296, 'wide', 0, '', 0, 0, 0),"
                 "(5, NULL, 'null', 0, '', 0, 0, 0), (6, 5, 'port', 0, '', 0, 2, 0),"
                 "(7, 3, 'again', 0, '', 0, 1, 0), (8, 9, 'fine', 0, '', 1, 1, 0);");
        ASSERT_TRUE(file.OpenAsProgramDatabase());
    }

    testsupport::SharedStateReset sharedState;
    testsupport::TempDatabase file;
    testsupport::MessageBoxRecorder recorder;
};

TEST_F(DeviceRowsFile, BadRowsAreSkippedAndReportedOnce) {
    const DeviceRows read = ReadDeviceRows();
    // Only serials 1 and 8 are good. Serial 2 has text in ID, 3 is out of range, 4 is too wide and
    // 5 is NULL. Serial 6 has port 2, and serial 7 repeats ID 3, so six rows are skipped.
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].id, 3);
    EXPECT_EQ(read.rows[0].name, "good");
    EXPECT_EQ(read.rows[1].id, 9);
    EXPECT_EQ(read.rows[1].port, 1);
    EXPECT_EQ(read.skipped.size(), 6u);

    // Returns true when it showed a box; the same skipped rows read again are not reported a
    // second time.
    EXPECT_TRUE(ReportSkippedDeviceRows(read.skipped));
    ASSERT_EQ(recorder.Count(), 1u);
    for (const char* serial : {"SerialID 2:", "SerialID 3:", "SerialID 4:", "SerialID 5:", "SerialID 6:", "SerialID 7:"})
        EXPECT_NE(recorder.Boxes()[0].text.find(serial), std::string::npos) << serial;
    EXPECT_FALSE(ReportSkippedDeviceRows(ReadDeviceRows().skipped));  // told already
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST_F(DeviceRowsFile, TheLinkLoadsOnlyGoodRowsAndWritesBackNothingElse) {
    ASSERT_EQ(LoadDeviceTableFromDatabase(), 2);
    {
        // g_deviceTable is read while holding SharedTablesLock.
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceTable[0].id, 3);
        EXPECT_EQ(g_deviceTable[1].id, 9);
    }
    EXPECT_EQ(testsupport::WriteTableBackOnce(), DeviceTableStore::State::Stored);
    RecordsetPtr rows = g_database.GetRecordSet("select SerialID, ID, Port from Device1 order by SerialID");
    std::vector<std::string> ids;
    for (; !rows->IsEOF(); rows->MoveNext()) ids.push_back(rows->GetText("ID") + "/" + rows->GetText("Port"));
    // The skipped rows come back untouched, even after write-back; "/0" is the NULL ID, read as
    // empty text.
    EXPECT_EQ(ids, (std::vector<std::string>{"3/0", "abc/0", "99/0", "4294967296/0", "/0", "5/2", "3/1", "9/1"}));
}

// The file went away under the program, its journal left beside it: the box
// says what could not be read, and from which file, not only the driver's
// words.
TEST_F(DeviceRowsFile, AListThatCannotBeReadIsToldWithItsFile) {
    ASSERT_TRUE(std::filesystem::remove(file.path()));
    // A 600-byte journal is left where the deleted file was, so the read fails with a disk I/O
    // error.
    std::ofstream(file.path() + "-journal") << std::string(600, 'x');
    EXPECT_FALSE(ReadDeviceRows().read);
    testsupport::PumpPending();
    EXPECT_EQ(recorder.Texts(), std::vector<std::string>{"The receiver list (Device1) could not be read from " +
                                                         file.path() + ".\ndisk I/O error"});
}

}  // namespace
