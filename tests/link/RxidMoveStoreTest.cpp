/*
 * Checks what an RXID-change reply for receiver 5 does to the stored rows and the shared tables. A
 * move the code accepts rewrites the Device1 row and the Color rows to the new RXID, retargets the
 * device table entry and the status record, and opens no box. Every test starts from Seed:
 * Dispatch feeds a reply, DeviceIds and ColorRows read the file back, and the MessageBoxRecorder
 * collects boxes, which are posted and only show once the event loop is pumped. A move onto a held
 * RXID, or one the database refuses or cannot take, must leave rows and tables as they were and
 * post one box without holding up the receive thread. Table loads and link starts must clear any
 * pending move marks.
 */
#include "app/CDeviceDatabase.h"
#include "link/CommandFrames.h"
#include "link/DeviceTableStore.h"
#include "platform/SqliteConnection.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ReplyTest.h"
#include "tests/support/TableWriteBack.h"
#include "tests/support/TempDatabase.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>

namespace {

using linktest::AddDevice;
using testpeer::RxidChangeReply;
using testsupport::DeviceRow;

// Receivers 5 (serial 105) and 7 (serial 107) are in the table and in
// Device1; 12 (serial 112) only in Device1, its port broken so that no load
// takes it. Color keeps two rows
// for 5, one for 7 and a stale one under 9.
class RxidMoveStoreTest : public linktest::ReplyTest {
protected:
    // SetUp runs once per test, so tests that loop over cases call Seed again themselves to start
    // each case from the same rows.
    void SetUp() override { Seed(); }

    // The rows and the table again, from a fresh start.
    void Seed() {
        // Shared state is reset first; the storing test notes that this closes the program
        // database, and the file is reopened below.
        testsupport::ResetSharedState();
        // Both tables are emptied so that rows moved by an earlier case, such as those now under
        // 9, do not survive into this one.
        m_file.Run("delete from Device1; delete from Color;");
        ASSERT_TRUE(m_file.OpenAsProgramDatabase());
        // Only 5 and 7 also go into the device table below, so a move onto 12 meets a row that
        // exists only in the file.
        testsupport::DatabaseRows(m_file.path())
            .Devices({{105, 5, "R5"}, {107, 7, "R7"}, {112, 12, "R12", "", 7}})
            .Color(5, 111)
            .Color(5, 222)
            .Color(7, 777)
            .Color(9, 999);
        // Entry 0 holds 5 and entry 1 holds 7, which is why the tests read g_deviceTable[0] to see
        // where receiver 5 went.
        AddDevice(5, 0, 105);
        AddDevice(7, 1, 107);
        // The lock is held to the end of Seed, over every status record and online list change
        // below.
        SharedTablesLock lock;
        Record(5).rxid = 5;
        Record(5).online = 1;
        Record(7).rxid = 7;
        Record(7).online = 1;
        // The online list starts as [5, 7], and tests read slot 0 to see whether 5 was replaced.
        g_onlineReceivers.Append(5);
        g_onlineReceivers.Append(7);
    }

    // Ordering by ID and then rowid keeps two rows of one ID in insert order, e.g. 5's 111 before
    // 222, so vectors compare stably; a null recordset gives an empty vector.
    static std::vector<std::pair<int, int>> ColorRows() {
        std::vector<std::pair<int, int>> rows;
        const RecordsetPtr read = g_database.GetRecordSet("select ID, Color from Color order by ID, rowid");
        for (; read && !read->IsEOF(); read->MoveNext()) rows.emplace_back(read->GetInt("ID"), read->GetInt("Color"));
        return rows;
    }
    // The pairs are (serial, id): the serial follows a row through a move and the id shows where
    // it landed.
    std::vector<std::pair<int, int>> DeviceIds() const {
        std::vector<std::pair<int, int>> ids;
        for (const DeviceRow& row : testsupport::DatabaseRows(m_file.path()).StoredDevices())
            ids.emplace_back(row.serialId, row.id);
        return ids;
    }

    // The temporary database file that Seed refills and opens as the program database.
    testsupport::TempDatabase m_file;
    // Records every box the code posts, so tests can tell posted from shown.
    testsupport::MessageBoxRecorder m_boxes;
};

TEST_F(RxidMoveStoreTest, AConfirmedMoveTakesItsDevice1AndColorRowsAtOnceWhateverTheDigit) {
    for (const int digit : {0, 1}) {
        SCOPED_TRACE(digit);
        Seed();
        // The reply fields are old RXID, new RXID and digit; here 5 moves to 9.
        Dispatch(RxidChangeReply{5, 9, digit});
        // No dialog is open: the rows follow with the reply itself.
        EXPECT_EQ(DeviceIds(), (std::vector<std::pair<int, int>>{{105, 9}, {107, 7}, {112, 12}}));
        // 5's two colours now sit under 9, the stale 999 row under 9 is gone, and 7's row is
        // untouched.
        EXPECT_EQ(ColorRows(), (std::vector<std::pair<int, int>>{{7, 777}, {9, 111}, {9, 222}}));
        EXPECT_EQ(g_deviceTable[0].id, 9);
        EXPECT_EQ(Record(9).rxid, 9);
        // Pumping lets any posted box appear before the check that none was raised.
        testsupport::PumpPending();
        EXPECT_TRUE(m_boxes.Texts().empty());
    }
}

TEST_F(RxidMoveStoreTest, AMoveOntoAnRxidAnotherReceiverHoldsChangesNothingAndTellsTheOperator) {
    // One case for each digit against a receiver in the table (7) and one against a row present
    // only in Device1 (12).
    const struct {
        const char* what;
        int newRxid;
        int digit;
    } cases[] = {
        {"forced, onto a receiver of the table", 7, 0},
        {"guarded, onto a receiver of the table", 7, 1},
        {"forced, onto a row left out of the table", 12, 0},
        {"guarded, onto a row left out of the table", 12, 1},
    };
    // A refused move changes nothing, so every case compares against this one snapshot without
    // reseeding.
    const auto devicesBefore = DeviceIds();
    const auto coloursBefore = ColorRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.Clear();
        Dispatch(RxidChangeReply{5, c.newRxid, c.digit});
        EXPECT_EQ(DeviceIds(), devicesBefore);
        EXPECT_EQ(ColorRows(), coloursBefore);
        EXPECT_EQ(g_deviceTable[0].id, 5);
        EXPECT_EQ(g_deviceTable[1].id, 7);
        EXPECT_EQ(Record(5).rxid, 5);
        EXPECT_EQ(Record(5).online, 1);
        EXPECT_EQ(g_onlineReceivers.rxids[0], 5);
        // The target record gets no move mark.
        EXPECT_EQ(Record(c.newRxid).moved, 0);
        // A refused move sends no frame to the unit.
        EXPECT_TRUE(Sent().empty());
        EXPECT_TRUE(effects.Events().empty());
        // The box is posted: the receive thread does not wait for the operator.
        EXPECT_TRUE(m_boxes.ShownSoFar().empty());
        // After the cases' own Clear, only the one message is recorded.
        EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Rxid repeat."});
    }
}

// The receive thread's place: the reply is decoded on a thread of its own,
// which must come back without anybody serving the UI thread.
bool DecodedWithoutWaitingForTheOperator(const std::function<void()>& decode) {
    // The promise is set only after decode returns, so the future being ready means the decode has
    // finished.
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread receiver([&] {
        decode();
        done.set_value();
    });
    // The result is taken before any pumping, so it is true only when decode finished within
    // kFailSafeMs without the UI thread serving a box.
    const bool returned =
        finished.wait_for(std::chrono::milliseconds(testsupport::kFailSafeMs)) == std::future_status::ready;
    // A thread that waits for a box is let go, so that a failing check never hangs.
    testsupport::PumpUntil([&] { return finished.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    // The join comes only after the pump has let the thread finish.
    receiver.join();
    return returned;
}

TEST_F(RxidMoveStoreTest, AMoveTheDatabaseRefusesMovesNothingAndTellsTheOperatorOnceWithoutWaiting) {
    const struct {
        const char* what;
        const char* failure;
    } cases[] = {
        {"Device1 refuses", "create trigger refuse before update on Device1 begin select raise(abort, 'full'); end;"},
        {"Color refuses", "create trigger refuse before insert on Color begin select raise(abort, 'full'); end;"},
    };
    for (const auto& c : cases) {
        for (const int digit : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + ", digit " + std::to_string(digit));
            Seed();
            // The trigger is installed after Seed so Seed's own inserts go through; it is dropped
            // again before the next case.
            m_file.Run(c.failure);
            m_boxes.Clear();
            const auto devicesBefore = DeviceIds();
            const auto coloursBefore = ColorRows();
            // The dispatch runs on its own thread to show that a refused store does not block on
            // the operator.
            EXPECT_TRUE(DecodedWithoutWaitingForTheOperator([&] { Dispatch(RxidChangeReply{5, 9, digit}); }));
            EXPECT_EQ(DeviceIds(), devicesBefore);
            EXPECT_EQ(ColorRows(), coloursBefore);
            {
                // The lock is taken because the dispatch ran on another thread that touched these
                // tables.
                SharedTablesLock lock;
                EXPECT_EQ(g_deviceTable[0].id, 5);
                EXPECT_EQ(Record(5).rxid, 5);
                EXPECT_EQ(Record(5).online, 1);
                // The new RXID's record is neither online nor marked as moved.
                EXPECT_EQ(Record(9).online, 0);
                EXPECT_EQ(Record(9).moved, 0);
                EXPECT_EQ(g_onlineReceivers.rxids[0], 5);
            }
            EXPECT_TRUE(effects.Events().empty()) << "no strip takes the new RXID";
            EXPECT_TRUE(Sent().empty());
            testsupport::PumpPending();
            // After pumping, the posted box appears, and only once.
            EXPECT_EQ(m_boxes.Count(), 1u);

            // Disconnect writes the table back: Device1 and Color still agree,
            // and the receiver keeps its own colours.
            m_file.Run("drop trigger refuse;");
            // The table still holds 5, so writing it back leaves the file as before the move and
            // does not carry the refused move into it.
            testsupport::WriteTableBackOnce();
            EXPECT_EQ(DeviceIds(), devicesBefore);
            EXPECT_EQ(ColorRows(), coloursBefore);
            // Effects are cleared so the next case starts with no events.
            effects.Clear();
        }
    }
}

// The unit has moved the receiver and the database cannot follow: one box,
// posted, names the receiver as the operator reads it, says where the unit
// has it and where the program still has it, which file failed and why.
TEST_F(RxidMoveStoreTest, AMoveThatCannotBeStoredSaysWhereTheUnitHasTheReceiver) {
    using Breaker = std::function<std::shared_ptr<void>(const std::string& path)>;
    // This breaker runs SQL against the file and holds nothing, so its returned pointer is empty.
    const auto run = [](const char* sql) -> Breaker {
        return [sql](const std::string& path) {
            testsupport::RunSql(path, sql);
            return std::shared_ptr<void>();
        };
    };
    // This breaker deletes the file; with leaveJournal it also writes a 600-byte junk journal
    // beside it.
    const auto removeFile = [](bool leaveJournal) -> Breaker {
        return [leaveJournal](const std::string& path) {
            EXPECT_TRUE(std::filesystem::remove(path));
            if (leaveJournal) std::ofstream(path + "-journal") << std::string(600, 'x');
            return std::shared_ptr<void>();
        };
    };
    const struct {
        const char* what;
        Breaker breakFile;
        bool rowsRead;  // Device1 can still be read
        std::function<std::string(const std::string& path)> error;
    } cases[] = {
        {"read-only",
         run("create trigger refuse before update on Device1 begin"
             " select raise(abort, 'attempt to write a readonly database'); end;"),
         true, [](const std::string&) { return "attempt to write a readonly database"; }},
        {"full",
         run("create trigger refuse before insert on Color begin select raise(abort, 'database or disk is full'); end;"),
         true, [](const std::string&) { return "database or disk is full"; }},
        {"locked by another program",
         [](const std::string& path) {
             // A second connection opens a write transaction with begin immediate and keeps it
             // open. Returned as shared_ptr<void>, it lives as long as the hold around the
             // dispatch.
             auto holder = std::make_shared<platform::SqliteConnection>();
             std::string error;
             EXPECT_TRUE(holder->Open(path, error)) << error;
             EXPECT_TRUE(holder->Execute("begin immediate", {}, error)) << error;
             return std::static_pointer_cast<void>(holder);
         },
         true, [](const std::string&) { return "database is locked"; }},
        {"deleted", removeFile(false), true,
         [](const std::string& path) {
             // The expected error text names the file path.
             return "the database file " + path + " was deleted or moved while the program had it open";
         }},
        {"Device1 unreadable", run("alter table Device1 rename to Device1Kept;"), false,
         [](const std::string&) { return "no such table: Device1"; }},
        {"deleted, its journal left beside it", removeFile(true), false,
         [](const std::string&) { return "disk I/O error"; }},
    };
    const std::string path = m_file.path();
    // The seeded file is copied aside because some breakers delete or rename what later cases
    // need; it is restored after each case.
    const std::string kept = m_file.folder() + "/kept.db";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Seed();
        std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing);
        {
            SharedTablesLock lock;
            // The padding is set in the table, but the expected box text shows "R5" without it.
            g_deviceTable[0].name = "R5    ";  // as the receiver reports it, padded
        }
        m_boxes.Clear();
        {
            // The hold keeps any breaker state alive across the dispatch and releases it when the
            // block ends.
            const std::shared_ptr<void> hold = c.breakFile(path);
            Dispatch(RxidChangeReply{5, 9, 0});
        }
        EXPECT_TRUE(m_boxes.ShownSoFar().empty()) << "the receive thread does not wait for the operator";
        // For "read-only" the whole expected text is: The unit moved receiver 5 "R5" to RXID 9,
        // but <path> did not store the move: the unit has it at 9, the program still at 5., then a
        // new line and attempt to write a readonly database.
        const std::string why = c.rowsRead ? path + " did not store the move"
                                           : "Device1 could not be read from " + path + ", so the move was not stored";
        EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"The unit moved receiver 5 \"R5\" to RXID 9, but " + why +
                                                            ": the unit has it at 9, the program still at 5.\n" +
                                                            c.error(path)});
        {
            SharedTablesLock lock;
            EXPECT_EQ(g_deviceTable[0].id, 5);
            EXPECT_EQ(Record(5).rxid, 5);
        }
        EXPECT_TRUE(effects.Events().empty());
        effects.Clear();

        testsupport::ResetSharedState();  // closes the database
        // A journal left by the dispatch or by the breaker is removed before the seeded copy is
        // restored over the file.
        std::filesystem::remove(path + "-journal");
        std::filesystem::copy_file(kept, path, std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(RxidMoveStoreTest, TheUnitRepeatingAStoredMoveChangesNothingAndSaysNothing) {
    for (const int digit : {0, 1}) {
        SCOPED_TRACE(digit);
        Seed();
        Dispatch(RxidChangeReply{5, 9, digit});
        ASSERT_EQ(g_deviceTable[0].id, 9);
        const auto devices = DeviceIds();
        const auto colours = ColorRows();
        // The frame count is taken after the first move so the repeat can be shown to send
        // nothing.
        const std::size_t framesBefore = Sent().size();
        effects.Clear();
        m_boxes.Clear();

        // The same reply again: the entry already has 9 and previousId 5.
        Dispatch(RxidChangeReply{5, 9, digit});
        testsupport::PumpPending();
        EXPECT_TRUE(m_boxes.Texts().empty());
        EXPECT_TRUE(effects.Events().empty());
        EXPECT_EQ(Sent().size(), framesBefore);
        EXPECT_EQ(DeviceIds(), devices);
        EXPECT_EQ(ColorRows(), colours);
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceTable[0].id, 9);
        // The repeat leaves previousId at 5.
        EXPECT_EQ(g_deviceTable[0].previousId, 5);
        EXPECT_EQ(Record(9).rxid, 9);
        EXPECT_EQ(Record(9).online, 1) << "the record left behind is not copied back over the receiver";
    }
}

TEST_F(RxidMoveStoreTest, AReceiverMovedBackAndForthIsMovedEachTime) {
    // Each reply moves the receiver from where the previous one left it: 5 to 9, back to 5, then
    // to 9 again.
    Dispatch(RxidChangeReply{5, 9, 1});
    Dispatch(RxidChangeReply{9, 5, 1});
    Dispatch(RxidChangeReply{5, 9, 1});
    EXPECT_EQ(g_deviceTable[0].id, 9);
    // The rows end as after a single move to 9.
    EXPECT_EQ(DeviceIds(), (std::vector<std::pair<int, int>>{{105, 9}, {107, 7}, {112, 12}}));
    EXPECT_EQ(ColorRows(), (std::vector<std::pair<int, int>>{{7, 777}, {9, 111}, {9, 222}}));
    testsupport::PumpPending();
    EXPECT_TRUE(m_boxes.Texts().empty());
}

TEST_F(RxidMoveStoreTest, ARecordedReceiverKeepsRecordingUnderItsNewRxidOnly) {
    // The recording flag is checked to follow the receiver to its new record.
    Record(5).recording = 1;
    Dispatch(RxidChangeReply{5, 9, 1});
    EXPECT_EQ(Record(9).recording, 1);
    // The flag leaves the old record.
    EXPECT_EQ(Record(5).recording, 0);
}

TEST_F(RxidMoveStoreTest, TableLoadAndLinkStartForgetEveryPendingMove) {
    const struct {
        const char* what;
        std::function<void()> reset;
        bool reloadsTable;
    } cases[] = {
        {"table load", [] { LoadDeviceTableFromDatabase(); }, true},
        {"link start", [] { ResetLinkOwnership(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            SharedTablesLock lock;
            // An entry whose previousId differs from its id marks an unfinished move.
            g_deviceTable[0].previousId = 3;  // a move of an earlier link
            Record(7).moved = 1;
            // 40 is held by no table entry; its mark must be cleared too.
            Record(40).moved = 1;
        }
        c.reset();
        SharedTablesLock lock;
        // Every status record is checked, not only those of table entries.
        for (const ChannelStatus& record : g_linkData.status) EXPECT_EQ(record.moved, 0);
        // Only the table load rebuilds entries: it loads 5 and 7, not 12, and afterwards each
        // entry's previousId equals its id.
        if (c.reloadsTable) {
            ASSERT_EQ(g_deviceCount, 2);
            for (int i = 0; i < g_deviceCount; ++i) EXPECT_EQ(g_deviceTable[i].previousId, g_deviceTable[i].id);
        }
    }
}

}  // namespace
