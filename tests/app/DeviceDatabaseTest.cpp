/*
 * Exercises CDeviceDatabase against temporary files: opening, failure reporting, parameter binding
 * and reading columns by name. Errors from Open, GetRecordSet and ExecuteSql become message boxes
 * posted to the UI thread, so Shown pumps pending events before reading the recorder. The Try
 * variants instead hand the driver's text back to the caller and show nothing. A failed query
 * still returns a recordset, not open and at EOF, whose readers give empty text and zero. After a
 * failed Open or a Close, later calls report again without reopening, while a never-opened
 * database opens on first use.
 */
#include "app/CDeviceDatabase.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using testsupport::MessageBoxRecorder;
using testsupport::TempDatabase;

// Database errors are posted to the UI thread: the boxes shown once it has run.
std::vector<testsupport::RecordedBox> Shown(const MessageBoxRecorder& recorder) {
    // Pumping first makes posted boxes visible; without it the count would lag behind the calls
    // that failed.
    testsupport::PumpPending();
    return recorder.Boxes();
}

TEST(DeviceDatabase, MissingFileIsReportedOnceByOpenAndAgainByEachLaterCall) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/sorel3.db";
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(path);

    EXPECT_FALSE(database.Open());
    // Each Shown call pumps again; the count stays 1 because nothing new was posted.
    ASSERT_EQ(Shown(recorder).size(), 1u);
    EXPECT_EQ(Shown(recorder)[0].kind, platform::MessageBoxKind::Standard);
    EXPECT_NE(Shown(recorder)[0].text.find("unable to open database file"), std::string::npos) << Shown(recorder)[0].text;
    EXPECT_FALSE(std::filesystem::exists(path)) << "a missing database must not be created";

    // A recordset object comes back even when the query fails, so callers can test IsEOF without a
    // null check, and its readers return "" and 0.
    RecordsetPtr rows = database.GetRecordSet("select * from Device1");
    ASSERT_TRUE(rows);
    EXPECT_FALSE(rows->IsOpen());
    EXPECT_TRUE(rows->IsEOF());
    EXPECT_EQ(rows->GetText("Name"), "");
    EXPECT_EQ(rows->GetInt("ID"), 0);
    // Each later call on the unopened database posts its own box: one for the query here, one more
    // for ExecuteSql below.
    EXPECT_EQ(Shown(recorder).size(), 2u);

    EXPECT_FALSE(database.ExecuteSql("delete from Device1"));
    EXPECT_EQ(Shown(recorder).size(), 3u);

    database.Close();
    // Close is called twice to show that repeated closing of a never-opened database is silent.
    database.Close();
    EXPECT_EQ(Shown(recorder).size(), 3u) << "closing a database that never opened shows nothing";
}

TEST(DeviceDatabase, AfterAFailedOpenLaterCallsDoNotRetry) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/sorel3.db";
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(path);
    EXPECT_FALSE(database.Open());
    EXPECT_EQ(Shown(recorder).size(), 1u);

    // The file now exists with the schema, but GetRecordSet still fails: a failed Open is not
    // retried implicitly.
    testsupport::CreateSchema(path);
    EXPECT_FALSE(database.GetRecordSet("select * from Band1")->IsOpen());
    EXPECT_EQ(Shown(recorder).size(), 2u);

    // Only an explicit Open tries again; once it succeeds, the query shows no further box.
    EXPECT_TRUE(database.Open()) << "an explicit open tries again";
    EXPECT_TRUE(database.GetRecordSet("select * from Band1")->IsOpen());
    EXPECT_EQ(Shown(recorder).size(), 2u);
}

TEST(DeviceDatabase, FileThatIsNotADatabaseFailsToOpenWithTheDriversMessage) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/sorel3.db";
    std::ofstream(path) << "This is a plain text file, long enough to fill a database header and then some more.\n";
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(path);

    EXPECT_FALSE(database.Open());
    ASSERT_EQ(Shown(recorder).size(), 1u);
    // The box carries the driver's own wording for a file that exists but is not a database.
    EXPECT_NE(Shown(recorder)[0].text.find("file is not a database"), std::string::npos) << Shown(recorder)[0].text;
    EXPECT_FALSE(database.GetRecordSet("select * from Device1")->IsOpen());
    EXPECT_EQ(Shown(recorder).size(), 2u);
}

// This differs from the failed-Open case: a database that was never opened opens on the first call
// and shows nothing.
TEST(DeviceDatabase, OpensOnFirstUseWhenNeverOpened) {
    TempDatabase file;
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(file.path());
    // Values in braces are bound to the ? placeholders in order.
    EXPECT_TRUE(database.ExecuteSql("insert into Color (ID, Color) values (?, ?)", {3, 255}));
    EXPECT_TRUE(database.IsOpen());
    EXPECT_TRUE(Shown(recorder).empty());
}

// After Close, calls do not reopen; each failing call posts one box.
TEST(DeviceDatabase, ClosedConnectionReportsEachLaterCall) {
    TempDatabase file;
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(file.path());
    ASSERT_TRUE(database.Open());
    database.Close();
    EXPECT_FALSE(database.GetRecordSet("select * from Color")->IsOpen());
    EXPECT_EQ(Shown(recorder).size(), 1u);
    EXPECT_FALSE(database.ExecuteSql("delete from Color"));
    EXPECT_EQ(Shown(recorder).size(), 2u);
}

TEST(DeviceDatabase, QueryWithoutRowsIsOpenAndAtTheEndAtOnce) {
    TempDatabase file;
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(file.path());
    ASSERT_TRUE(database.Open());
    // A valid query that matches no rows is open, at EOF and has a count of 0, and it shows no
    // box.
    RecordsetPtr rows = database.GetRecordSet("select * from Device1 where ID=?", {5});
    EXPECT_TRUE(rows->IsOpen());
    EXPECT_TRUE(rows->IsEOF());
    EXPECT_EQ(rows->RecordCount(), 0u);
    EXPECT_TRUE(Shown(recorder).empty());
}

TEST(DeviceDatabase, StatementErrorsShowTheDriversDescription) {
    TempDatabase file;
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(file.path());
    ASSERT_TRUE(database.Open());

    struct Case {
        const char* sql;
        platform::SqlParams params;
        const char* expected;
    };
    // The cases cover an unknown table, too few and too many bound values, two statements in one
    // string, and a bound null in a NOT NULL column.
    const Case cases[] = {
        {"select * from Nowhere", {}, "no such table: Nowhere"},
        {"select * from Device1 where ID=?", {}, "expects 1 values, got 0"},
        {"select * from Device1 where ID=?", {1, 2}, "expects 1 values, got 2"},
        {"delete from Color; drop table Device1", {}, "only one statement"},
        {"insert into Device1 (SerialID, ID) values (?, ?)", {1, nullptr}, "NOT NULL constraint failed"},
    };
    for (const Case& c : cases) {
        // The recorder is cleared per case so that each case must produce exactly one box of its
        // own.
        recorder.Clear();
        // rfind with position 0 is a prefix test: statements starting with "select" go through
        // GetRecordSet, the others through ExecuteSql.
        const bool isQuery = std::string(c.sql).rfind("select", 0) == 0;
        const bool ok = isQuery ? database.GetRecordSet(c.sql, c.params)->IsOpen() : database.ExecuteSql(c.sql, c.params);
        EXPECT_FALSE(ok) << c.sql;
        ASSERT_EQ(Shown(recorder).size(), 1u) << c.sql;
        EXPECT_NE(Shown(recorder)[0].text.find(c.expected), std::string::npos) << Shown(recorder)[0].text;
    }
    // The two-statement string was refused as a whole, so the drop never ran and Device1 still
    // exists.
    EXPECT_TRUE(database.GetRecordSet("select * from Device1")->IsOpen()) << "the tables survive";
}

// A database of the schema, open, whose boxes are recorded.
struct OpenDatabase : testing::Test {
    void SetUp() override {
        database.SetFilePath(file.path());
        ASSERT_TRUE(database.Open());
    }
    TempDatabase file;
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
};

TEST_F(OpenDatabase, AFileDeletedWhileOpenIsCalledDeletedNotReadonly) {
    // Removes the file while the connection is still open; the next write must fail.
    ASSERT_TRUE(std::filesystem::remove(file.path()));

    EXPECT_FALSE(database.ExecuteSql("insert into Color (ID, Color) values (?, ?)", {3, 255}));
    ASSERT_EQ(Shown(recorder).size(), 1u);
    const std::string text = Shown(recorder)[0].text;
    EXPECT_EQ(text.find("readonly"), std::string::npos) << text;
    // The message must say the file was deleted or moved and name its path, rather than reporting
    // a readonly database.
    EXPECT_NE(text.find("was deleted or moved"), std::string::npos) << text;
    EXPECT_NE(text.find(file.path()), std::string::npos) << text;
}

// Neither Try call shows a box, whether it fails or succeeds; the error text arrives only through
// the out parameter.
TEST_F(OpenDatabase, TheTryingCallsLeaveTheTellingToTheCaller) {
    std::string error;
    EXPECT_FALSE(database.TryExecuteSql("delete from Nowhere", {}, error));
    EXPECT_NE(error.find("no such table: Nowhere"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(database.TryGetRecordSet("select * from Nowhere", {}, error)->IsOpen());
    EXPECT_NE(error.find("no such table: Nowhere"), std::string::npos) << error;
    EXPECT_TRUE(database.TryExecuteSql("insert into Color (ID, Color) values (?, ?)", {3, 255}, error));
    EXPECT_EQ(database.TryGetRecordSet("select * from Color", {}, error)->RecordCount(), 1u);
    EXPECT_TRUE(Shown(recorder).empty());
}

TEST(DeviceDatabase, BoundTextRoundTripsQuotesAndNonAscii) {
    TempDatabase file;
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(file.path());
    ASSERT_TRUE(database.Open());

    // Quotes, non-ASCII text and SQL-like text are bound as parameters, so they are stored as
    // data. The final count of five shows that Device1 was not dropped.
    const std::string names[] = {"O'Brien", "话筒'1", "x'); drop table Device1; --", "\"quoted\"", "Ünïcødé"};
    int serial = 1;
    for (const std::string& name : names) {
        ASSERT_TRUE(database.ExecuteSql(
            "insert into Device1 (SerialID, ID, Name, Spare1, BandID, TypeID, Port, Spare2) values (?, ?, ?, 0, ?, 0, 0, 0)",
            {serial, serial, name, name}));
        ++serial;
    }
    for (const std::string& name : names) {
        // Each name is looked up with a bound parameter and must come back unchanged in both Name
        // and BandID.
        RecordsetPtr rows = database.GetRecordSet("select Name, BandID from Device1 where Name=?", {name});
        ASSERT_FALSE(rows->IsEOF()) << name;
        EXPECT_EQ(rows->GetText("Name"), name);
        EXPECT_EQ(rows->GetText("BandID"), name);
    }
    EXPECT_EQ(database.GetRecordSet("select * from Device1")->RecordCount(), std::size(names));
    EXPECT_TRUE(Shown(recorder).empty());
}

TEST(DeviceDatabase, ColumnsReadByNameAsTextWithReaderConversions) {
    TempDatabase file;
    // The rows are written through the test file before CDeviceDatabase opens it.
    file.Run("insert into Band1 (NO1, BandID, FR1, FR2, FR3, FR4) values (7, 'K', 470.125, 510, 475, 505);"
             "insert into Color (ID, Color) values (2, 16777215);");
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(file.path());
    ASSERT_TRUE(database.Open());

    RecordsetPtr bands = database.GetRecordSet("select NO1, BandID, FR1, null as Empty from Band1");
    ASSERT_FALSE(bands->IsEOF());
    EXPECT_EQ(bands->GetText("BandID"), "K");
    // Column lookup by name ignores case.
    EXPECT_EQ(bands->GetText("bandid"), "K") << "column names ignore case";
    EXPECT_EQ(bands->GetInt("NO1"), 7);
    EXPECT_DOUBLE_EQ(bands->GetDouble("FR1"), 470.125);
    EXPECT_EQ(bands->GetText("Empty"), "") << "NULL reads as empty text";
    EXPECT_EQ(bands->GetInt("Empty"), 0);
    EXPECT_EQ(bands->GetText("Missing"), "") << "a missing column reads as empty text";
    // MoveNext past the last row is harmless: a second call stays at EOF.
    bands->MoveNext();
    EXPECT_TRUE(bands->IsEOF());
    EXPECT_EQ(bands->GetText("BandID"), "") << "past the end reads as empty text";
    bands->MoveNext();
    EXPECT_TRUE(bands->IsEOF());

    EXPECT_EQ(database.GetRecordSet("select Color from Color where ID=?", {2})->GetInt("Color"), 16777215);
}

// ID values sort as numbers, 1, 2, 10, while GroupID values sort as text, so GROUP10 comes before
// GROUP2. This is why the catalogue pads its group names.
TEST(DeviceDatabase, ReadersSortNumbersAsNumbersAndGroupNamesAsText) {
    TempDatabase file;
    file.Run("insert into Device1 (SerialID, ID, Name) values (1, 10, 'ten'), (2, 2, 'two'), (3, 1, 'one');"
             "insert into Group1 (BandID, GroupID, Channel, Frequency) values "
             "('A', 'GROUP2', 10, 1), ('A', 'GROUP10', 2, 1), ('A', 'GROUP1', 1, 1);");
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(file.path());
    ASSERT_TRUE(database.Open());

    std::vector<std::string> ids;
    for (RecordsetPtr rows = database.GetRecordSet("select * from Device1 order by ID"); !rows->IsEOF(); rows->MoveNext())
        ids.push_back(rows->GetText("ID"));
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "10"}));

    std::vector<std::string> groups;
    for (RecordsetPtr rows = database.GetRecordSet("select distinct GroupID from Group1 order by GroupID"); !rows->IsEOF();
         rows->MoveNext())
        groups.push_back(rows->GetText("GroupID"));
    EXPECT_EQ(groups, (std::vector<std::string>{"GROUP1", "GROUP10", "GROUP2"}));

    std::vector<int> channels;
    for (RecordsetPtr rows = database.GetRecordSet("select Channel from Group1 order by Channel"); !rows->IsEOF();
         rows->MoveNext())
        channels.push_back(rows->GetInt("Channel"));
    EXPECT_EQ(channels, (std::vector<int>{1, 2, 10}));
}

TEST(DeviceDatabase, DefaultFileIsSorel3NextToTheExecutable) {
    CDeviceDatabase database;
    const std::filesystem::path path = database.FilePath();
    EXPECT_EQ(path.filename(), "sorel3.db");
    // /proc/self/exe is the Linux link to the running executable; the default file must sit in the
    // same folder.
    EXPECT_EQ(path.parent_path(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

TEST(DeviceDatabase, FolderWithSpacesAndNonAsciiCharacters) {
    QTemporaryDir dir;
    // The folder name contains a space and non-ASCII characters, and opening the file there must
    // succeed without a box.
    const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "设备 数据";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "sorel3.db").string();
    testsupport::CreateSchema(path);
    MessageBoxRecorder recorder;
    CDeviceDatabase database;
    database.SetFilePath(path);
    EXPECT_TRUE(database.Open());
    EXPECT_TRUE(Shown(recorder).empty());
}

}  // namespace
