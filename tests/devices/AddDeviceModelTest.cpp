// Adding a receiver: the free IDs, the row it inserts, and the device table
// entry and status query while the unit has answered.

#include "devices/AddDeviceModel.h"
#include "link/CommandFrames.h"
#include "link/DeviceCommands.h"
#include "link/DeviceTableStore.h"
#include "tests/devices/DeviceDatabaseFixture.h"
#include "tests/support/EventLoop.h"
#include "tests/support/RecordingTraceSink.h"
#include "tests/support/RecordingTransport.h"

#include <tuple>

namespace {

using devtest::Row;

// All eight columns of a Device1 row, in table order.
using StoredRow = std::tuple<int, int, std::string, int, std::string, int, int, int>;

// Reads every Device1 column by name with rows ordered by SerialID, so the newly inserted row,
// which gets the highest serial, comes last.
std::vector<StoredRow> StoredRows() {
    std::vector<StoredRow> rows;
    RecordsetPtr set = g_database.GetRecordSet("select * from Device1 order by SerialID");
    for (; !set->IsEOF(); set->MoveNext()) {
        rows.emplace_back(set->GetInt("SerialID"), set->GetInt("ID"), set->GetText("Name"), set->GetInt("Spare1"),
                          set->GetText("BandID"), set->GetInt("TypeID"), set->GetInt("Port"), set->GetInt("Spare2"));
    }
    return rows;
}

// Both ends are included, so Range(0, 63) holds 64 IDs.
std::vector<int> Range(int from, int to) {
    std::vector<int> ids;
    for (int id = from; id <= to; ++id) ids.push_back(id);
    return ids;
}

class AddDeviceTest : public devtest::DeviceDatabaseFixture {
protected:
    // Reads g_deviceCount under the lock that guards the shared tables.
    int TableCount() {
        SharedTablesLock lock;
        return g_deviceCount;
    }

    // Captures the commands sent during a test; Frames and Sent read them back.
    testsupport::RecordedCommands m_sent;
};

TEST_F(AddDeviceTest, FreeIdsAreTheIdsWithoutARowInIncreasingOrder) {
    EXPECT_EQ(FreeDeviceIds(), Range(0, 63));

    // Each row here is a serial and an ID. IDs 0, 5 and 1 are taken, which leaves 2 to 4 and 6 to
    // 63 free.
    AddRows({{1, 0}, {2, 5}, {3, 1}});
    std::vector<int> expected{2, 3, 4};
    for (int id : Range(6, 63)) expected.push_back(id);
    EXPECT_EQ(FreeDeviceIds(), expected);
}

TEST_F(AddDeviceTest, AnIdOutsideTheRangeInTheTableFreesNothingAndTakesNoPlace) {
    // IDs 70 and -3 lie outside 0..63 and change nothing; only ID 63 takes a place.
    AddRows({{1, 70}, {2, -3}, {3, 63}});
    EXPECT_EQ(FreeDeviceIds(), Range(0, 62));
}

TEST_F(AddDeviceTest, InsertedRowsNameTheirColumns) {
    struct Case {
        const char* what;
        std::initializer_list<Row> existing;
        NewDeviceChoice choice;
        StoredRow inserted;
    };
    // The new SerialID is the highest stored serial plus one, or 1 in an empty table, so serials
    // 17 and 4 give 18. The choice's second and third fields become TypeID and Port, the second
    // also picking the name. BandID is 'A' in every case.
    const Case cases[] = {
        {"empty table, defaults", {}, {0, 0, 0}, {1, 0, "ZM-70A", 0, "A", 0, 0, 0}},
        {"highest serial 17, model 2, port 2", {{17, 3}, {4, 2}}, {9, 1, 1}, {18, 9, "ZM-71A", 0, "A", 1, 1, 0}},
        {"model 1, port 2", {{2, 0}}, {63, 0, 1}, {3, 63, "ZM-70A", 0, "A", 0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the rows the previous case left behind.
        m_file.Run("delete from Device1;");
        AddRows(c.existing);
        const AddDeviceResult result = AddDevice(c.choice);
        EXPECT_TRUE(result.inserted);
        EXPECT_FALSE(result.appended);  // the unit has not answered
        const std::vector<StoredRow> rows = StoredRows();
        ASSERT_EQ(rows.size(), c.existing.size() + 1);
        EXPECT_EQ(rows.back(), c.inserted);
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(AddDeviceTest, RefusedChoicesLeaveTheTableAsItWas) {
    AddRows({{1, 4}});
    // Each choice is refused for one reason: ID 4 already has a row, IDs 64 and -1 lie outside
    // 0..63, or the type index (2 or -1) or port index (2) is out of range.
    const NewDeviceChoice refused[] = {{4, 0, 0}, {64, 0, 0}, {-1, 0, 0}, {5, 2, 0}, {5, 0, 2}, {5, -1, 0}};
    for (const NewDeviceChoice& choice : refused) {
        const AddDeviceResult result = AddDevice(choice);
        EXPECT_FALSE(result.inserted) << choice.id << " " << choice.typeIndex << " " << choice.portIndex;
    }
    EXPECT_EQ(StoredRows().size(), 1u);
    EXPECT_TRUE(m_sent.Frames().empty());
}

TEST_F(AddDeviceTest, WithAllIdsInUseNothingIsFreeAndNothingIsInserted) {
    FillAllIds();
    EXPECT_TRUE(FreeDeviceIds().empty());
    SetUnitAnswered(true);
    EXPECT_FALSE(AddDevice({0, 0, 0}).inserted);
    EXPECT_EQ(StoredRows().size(), 64u);
    // The device table was never loaded here, so it stays at 0 entries.
    EXPECT_EQ(TableCount(), 0);
    EXPECT_TRUE(m_sent.Frames().empty());
}

TEST_F(AddDeviceTest, BeforeTheUnitAnsweredOnlyTheRowIsWritten) {
    // The unit has not answered, so the row goes into Device1, but no table entry is added and no
    // status query is sent.
    AddDevice({7, 1, 1});
    EXPECT_EQ(TableCount(), 0);
    EXPECT_TRUE(m_sent.Frames().empty());
}

TEST_F(AddDeviceTest, AfterTheUnitAnsweredTheReceiverJoinsTheTableAndIsAskedOnce) {
    AddRows({{1, 2, "Two"}});
    SetUnitAnswered(true);
    // Loads the existing row first, so the new receiver becomes the second entry, at index 1.
    LoadDeviceTableFromDatabase();

    const AddDeviceResult result = AddDevice({7, 1, 1});
    EXPECT_TRUE(result.inserted);
    EXPECT_TRUE(result.appended);
    // Exactly one status query is sent for ID 7, with the command gap.
    EXPECT_EQ(m_sent.Sent(), (std::vector<testsupport::SentFrame>{{BuildStatusQueryFrame(7, 1), DeviceCommands::COMMAND_GAP_MS}}));
    SharedTablesLock lock;
    ASSERT_EQ(g_deviceCount, 2);
    const DeviceEntry& entry = g_deviceTable[1];
    EXPECT_EQ(entry.id, 7);
    // The serial is the single existing serial 1 plus one.
    EXPECT_EQ(entry.serialId, 2);
    EXPECT_EQ(entry.name, "ZM-71A");
    EXPECT_EQ(entry.typeId, 1);
    EXPECT_EQ(entry.port, 1);
    EXPECT_EQ(entry.bandNo, 1);  // band 'A'
    EXPECT_EQ(entry.answered, 0);
}

TEST_F(AddDeviceTest, ABandNameNoBandHasGivesNoBandNumberNotTheSlotsOldOne) {
    m_file.Run("delete from Band1 where BandID='A';");
    LoadBandCatalog();
    SetUnitAnswered(true);
    {
        SharedTablesLock lock;
        // The slot is preset to 2, so the test shows the old band number is overwritten and not
        // kept.
        g_deviceTable[0].bandNo = 2;  // left by an earlier receiver
    }
    EXPECT_TRUE(AddDevice({3, 0, 0}).appended);
    SharedTablesLock lock;
    // Band 'A' was deleted before the catalog loaded, so the new entry gets NO_BAND.
    EXPECT_EQ(g_deviceTable[0].bandNo, NO_BAND);
}

TEST_F(AddDeviceTest, AFullDeviceTableTakesNoSixtyFifthEntryAndNothingIsSent) {
    SetUnitAnswered(true);
    {
        SharedTablesLock lock;
        // ID 99 has no Device1 row, so the row for ID 5 is still inserted. With all
        // DEVICE_TABLE_SIZE entries used, though, nothing is appended or sent.
        for (int i = 0; i < DEVICE_TABLE_SIZE; ++i) g_deviceTable[i].id = 99;  // not in Device1
        g_deviceCount = DEVICE_TABLE_SIZE;
    }
    const AddDeviceResult result = AddDevice({5, 0, 0});
    EXPECT_TRUE(result.inserted);
    EXPECT_FALSE(result.appended);
    EXPECT_EQ(TableCount(), DEVICE_TABLE_SIZE);
    EXPECT_TRUE(m_sent.Frames().empty());
}

TEST_F(AddDeviceTest, AFailedInsertIsShownAndAddsNothingToTheTable) {
    SetUnitAnswered(true);
    // The trigger makes every Device1 insert abort with "disk full".
    m_file.Run("create trigger refuse before insert on Device1 begin select raise(abort, 'disk full'); end;");
    const AddDeviceResult result = AddDevice({5, 0, 0});
    EXPECT_FALSE(result.inserted);
    EXPECT_EQ(TableCount(), 0);
    EXPECT_TRUE(m_sent.Frames().empty());
    // The error box is posted, so the queue must be pumped before the box can be counted.
    testsupport::PumpPending();
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find("disk full"), std::string::npos);
}

// One box per failed Add, naming the receiver as chosen and saying why:
// the file that refused it, the list that could not be read, or the row
// that another program added meanwhile.
TEST_F(AddDeviceTest, EachFailedAddIsToldInOneBoxThatNamesTheReceiverAndWhy) {
    // Each case breaks the database one way, checks the single box text, then mends it so the next
    // case starts clean. The box shows the port index plus one, so port index 1 reads "port 2".
    const std::string file = m_file.path();
    const struct {
        const char* what;
        const char* breakIt;
        const char* mendIt;
        NewDeviceChoice choice;
        std::string told;
    } cases[] = {
        {"the insert is refused",
         "create trigger refuse before insert on Device1 begin select raise(abort, 'disk full'); end;",
         "drop trigger refuse;", {5, 0, 0},
         "Receiver 5 (ZM-70A, port 1) was not added: " + file + " did not store it.\ndisk full"},
        {"Device1 cannot be read", "alter table Device1 rename to Device1Kept;",
         "alter table Device1Kept rename to Device1;", {5, 1, 1},
         "Receiver 5 (ZM-71A, port 2) was not added: Device1 could not be read from " + file +
             ".\nno such table: Device1"},
        {"another program took the ID meanwhile", "insert into Device1 (SerialID, ID) values (90, 5);",
         "delete from Device1;", {5, 0, 0},
         "Receiver 5 (ZM-70A, port 1) was not added: " + file + " already holds a receiver with ID 5."},
    };
    SetUnitAnswered(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the boxes of the previous case.
        m_boxes.Clear();
        m_file.Run(c.breakIt);
        EXPECT_FALSE(AddDevice(c.choice).inserted);
        testsupport::PumpPending();
        EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{c.told});
        // The unit has answered, yet no failed add reaches the device table or sends a frame.
        EXPECT_EQ(TableCount(), 0);
        EXPECT_TRUE(m_sent.Frames().empty());
        m_file.Run(c.mendIt);
    }
}

}  // namespace
