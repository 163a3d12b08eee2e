// A Delete the operator confirmed waits behind a Set of its receiver, and
// the Set's 'H' comes while another program holds the database's write lock
// (a sqlite3 shell in "begin immediate"). The Delete runs then, with nobody
// pressing anything: no tick of the link waits for the lock (SQLite's busy
// handler sleeps nowhere). Answered while the link is up, the Delete is
// tried on the link's ticks for one busy timeout (2 s), stays a waiting
// Delete meanwhile, and is stored once the lock goes or told once as not
// deleted; a close that begins while it is tried (a Disconnect, or the
// program quitting) takes it to the link's end. Answered during the close's
// first stage, it waits for the link's end. The link's end stores it with
// the device table, all of it or nothing (the database may refuse another
// receiver's row), or tells it as not deleted, before the close is over: a
// program that quits ticks no more then. Timer 1 ticks once per 100 ms of
// the link's clock. Receiver 4 stands beside receiver 3 in the table.

#include "link/ConfirmationRouter.h"
#include "link/DeviceTableStore.h"
#include "link/LinkExchanges.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/HeldOpenClose.h"
#include "tests/support/LinkControlFixture.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/LockWaits.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Four seconds of ticks: past every bound the Delete may wait for.
constexpr int kDeleteTicks = 40;
// Receiver 3's row in Device1, and receiver 4's.
constexpr int kSerial = 21;
constexpr int kOtherSerial = 22;

enum class Ending { Disconnect, Quit };

struct DeleteCase {
    const char* name;
    int answeredBeforeTick;                   // the Set's 'H'
    std::optional<int> endsBeforeTick;        // nothing: the link stays up
    std::optional<int> releasedBeforeTick;    // nothing: the lock is held throughout
    int decidedAtTick;                        // stored, or told as not deleted
    bool deleted;
    bool toldByTheLinksEnd;  // not deleted: the link's end tells it beside the table's names
    Ending ending = Ending::Disconnect;
    bool refusesReceiver4 = false;  // the database refuses receiver 4's row (a trigger)
    // A Set of receiver 4 runs beside receiver 3's, and holds the close's
    // first stage until its 'H' comes before this tick.
    std::optional<int> receiver4AnsweredBeforeTick = std::nullopt;
};
using testsupport::PrintTo;

// Ticks of 100 ms: the store of the link's end and a Delete tried on its own
// each give up 2 s (20 ticks) after their first try; the lock goes 1 s into
// it. With receiver 4's row refused the store fails whole at its first try,
// and the close is over in that tick. While receiver 4's Set holds the
// close, the lock goes before the store's first try, which stores it all in
// the tick of receiver 4's answer.
const DeleteCase kDeleteCases[] = {
    {"AnsweredWhileLinkedReleasedWithinTheBusyTimeout", 0, std::nullopt, 10, 10, true, false},
    {"AnsweredWhileLinkedHeldThroughout", 0, std::nullopt, std::nullopt, 20, false, false},
    {"CloseBeginsWhileTriedReleasedDuringTheStore", 0, 5, 15, 15, true, false},
    {"CloseBeginsWhileTriedHeldThroughout", 0, 5, std::nullopt, 25, false, true},
    {"CloseBeginsWhileTriedAnotherRowRefused", 0, 5, 15, 15, false, true, Ending::Disconnect, true},
    {"QuitBeginsWhileTriedAnotherSetHoldsTheClose", 0, 5, 8, 10, true, false, Ending::Quit, false, 10},
    {"AnsweredDuringTheClosesFirstStageReleasedDuringTheStore", 5, 0, 15, 15, true, false},
    {"AnsweredDuringTheClosesFirstStageHeldThroughout", 5, 0, std::nullopt, 25, false, true},
};

class DeleteBehindASetTest : public linktest::LinkControlFixture, public testing::WithParamInterface<DeleteCase> {
protected:
    void SetUp() override {
        LinkControlFixture::SetUp();
        AddRows({{kSerial, 3, "Three", "A1", 0}, {kOtherSerial, 4, "Four", "A1", 0}});
        LoadDeviceTableFromDatabase();
        g_linkUp = true;
    }

    bool RowStored() const {
        for (const linktest::DeviceRow& row : StoredRows()) {
            if (row.serialId == kSerial) return true;
        }
        return false;
    }
    static bool InTheTable() {
        SharedTablesLock lock;
        for (int i = 0; i < g_deviceCount; ++i) {
            if (g_deviceTable[i].serialId == kSerial) return true;
        }
        return false;
    }
    // The boxes that said receiver 3 stays.
    int NotDeletedTold() const {
        const std::vector<std::string> texts = BoxTexts(platform::MessageBoxKind::Standard);
        return static_cast<int>(std::count_if(texts.begin(), texts.end(), [](const std::string& text) {
            return text.starts_with("Receiver 3 \"Three\" was not deleted");
        }));
    }

    testsupport::ScopedManualClock m_clock;
    testsupport::RecordedCommands m_transport;
    LinkControl m_control{m_host};
    testsupport::HeldDatabaseLock m_otherProgram{m_file.path()};
    // Made before SetUp opens the program's database: every connection is seen.
    testsupport::LockWaits m_lockWaits;
};

TEST_P(DeleteBehindASetTest, NoTickWaitsForTheLockedDatabaseAndTheDeleteIsStoredOrToldOnce) {
    const DeleteCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(testsupport::RunAnUnansweredSet(3, "THREE ", 0));
    if (c.receiver4AnsweredBeforeTick) {
        ASSERT_NO_FATAL_FAILURE(testsupport::RunAnUnansweredSet(4, "FOUR  ", 0));
    }
    testsupport::RunLinkFor(m_clock, 100);
    int deletedRuns = 0;
    ASSERT_EQ(TheLinkExchanges().Delete({kSerial, {3}, [&deletedRuns] { ++deletedRuns; }}),
              LinkExchanges::DeleteResult::Waiting);
    if (c.refusesReceiver4) {
        m_file.Run("create trigger refuse before update on Device1 when old.SerialID = 22 begin"
                   " select raise(abort, 'receiver 4 refused'); end;");
    }
    ASSERT_NO_FATAL_FAILURE(m_otherProgram.Take());
    const int waitsBefore = m_lockWaits.Count();

    bool closeOver = false;
    for (int tick = 0; tick < kDeleteTicks; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        if (c.answeredBeforeTick == tick) RaiseConfirmation(Confirmation::SettingDone, 3);
        if (c.receiver4AnsweredBeforeTick == tick) RaiseConfirmation(Confirmation::SettingDone, 4);
        if (c.endsBeforeTick == tick) {
            if (c.ending == Ending::Quit) {
                g_closeRequested = true;
            } else {
                g_pendingAction = ACTION_DISCONNECT;
            }
        }
        if (c.releasedBeforeTick == tick) m_otherProgram.Release();
        m_clock.AdvanceMs(LinkControl::PENDING_ACTION_PERIOD_MS);
        m_control.OnPendingActionTimer();
        testsupport::PumpPending();
        if (!closeOver && c.endsBeforeTick && tick >= *c.endsBeforeTick && !g_linkUp && !m_control.Closing() &&
            !g_closeRequested) {
            closeOver = true;
            // The close is over: the Delete it took has been stored with the
            // table, or told, once; a program that quits ends here.
            EXPECT_EQ(tick, c.decidedAtTick) << "the close did not end in the tick that decided the Delete";
            EXPECT_EQ(RowStored(), !c.deleted) << "the close ended before the Delete was stored or told";
            EXPECT_EQ(deletedRuns + NotDeletedTold(), 1)
                << "the close ended before the Delete was stored or told, or it was both";
            if (c.ending == Ending::Quit) break;
        }
        if (tick == c.decidedAtTick) {
            EXPECT_EQ(RowStored(), !c.deleted) << "not decided when due";
            EXPECT_EQ(m_boxes.Boxes().empty(), c.deleted) << "not decided when due";
        }
        if (tick >= c.decidedAtTick) continue;
        EXPECT_TRUE(RowStored()) << "the Delete was stored with the lock held";
        EXPECT_TRUE(m_boxes.Boxes().empty()) << "told before one busy timeout had passed";
        EXPECT_EQ(deletedRuns, 0);
        // While it is tried, its receiver is offered for nothing else.
        if (g_linkUp && !m_control.Closing()) {
            EXPECT_TRUE(TheLinkExchanges().Deleting(kSerial));
        }
    }
    if (!c.releasedBeforeTick) {
        ASSERT_NO_FATAL_FAILURE(m_otherProgram.Release());
    }
    testsupport::PumpPending();

    EXPECT_EQ(m_lockWaits.Count(), waitsBefore) << "a tick of the link waited for the database's lock";
    EXPECT_FALSE(m_control.Closing());
    EXPECT_EQ(g_linkUp, !c.endsBeforeTick);
    EXPECT_FALSE(TheLinkExchanges().Deleting(kSerial));
    EXPECT_EQ(RowStored(), !c.deleted);
    EXPECT_EQ(deletedRuns, c.deleted ? 1 : 0) << "the Delete ran other than once";
    if (!c.endsBeforeTick) {
        EXPECT_EQ(InTheTable(), !c.deleted);
    }
    const std::string why = c.refusesReceiver4 ? "receiver 4 refused" : "database is locked";
    std::vector<std::string> told;
    if (!c.deleted) {
        if (c.toldByTheLinksEnd) {
            told.push_back("Not stored in " + m_file.path() +
                           ": the names and settings of receivers 3 \"Three\", 4 \"Four\".\n" + why);
        }
        told.push_back("Receiver 3 \"Three\" was not deleted: " + m_file.path() +
                       " did not store the deletion, and the receiver stays.\n" + why);
    }
    EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard), told);
}

INSTANTIATE_TEST_SUITE_P(Delete, DeleteBehindASetTest, testing::ValuesIn(kDeleteCases),
                         [](const testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

}  // namespace
