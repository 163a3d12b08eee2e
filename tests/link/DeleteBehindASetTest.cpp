// A Delete the operator confirmed waits behind a Set of its receiver, and
// the Set's 'H' comes while another program holds the database's write lock
// (a sqlite3 shell in "begin immediate"). The Delete runs then, with nobody
// pressing anything: no tick of the link waits for the lock. Answered while
// the link is up, the Delete is tried on the link's ticks for one busy
// timeout (2 s), stays a waiting Delete meanwhile, and is stored once the
// lock goes or told once as not deleted; a close that begins while it is
// tried takes it to the link's end. Answered during the close's first
// stage, it waits for the link's end, which stores it with the device table
// or tells it as not deleted. Timer 1 ticks once per 100 ms of the link's
// clock, each tick timed on the real clock.

#include "link/ConfirmationRouter.h"
#include "link/DeviceTableStore.h"
#include "link/LinkExchanges.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/HeldOpenClose.h"
#include "tests/support/LinkControlFixture.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

// A statement that waits for the lock waits the 2 s busy timeout: a tick
// that took half of it has waited.
constexpr std::chrono::milliseconds kTickFarInsideTheBusyTimeout{1000};
// Four seconds of ticks: past every bound the Delete may wait for.
constexpr int kDeleteTicks = 40;
// Receiver 3's row in Device1.
constexpr int kSerial = 21;

struct DeleteCase {
    const char* name;
    int answeredBeforeTick;                   // the Set's 'H'
    std::optional<int> disconnectBeforeTick;  // nothing: the link stays up
    std::optional<int> releasedBeforeTick;    // nothing: the lock is held throughout
    int decidedAtTick;                        // stored, or told as not deleted
    bool deleted;
    bool toldByTheLinksEnd;  // not deleted: the link's end tells it beside the table's names
};
using testsupport::PrintTo;

// Ticks of 100 ms: the store of the link's end and a Delete tried on its own
// each give up 2 s (20 ticks) after their first try; the lock goes 1 s into it.
const DeleteCase kDeleteCases[] = {
    {"AnsweredWhileLinkedReleasedWithinTheBusyTimeout", 0, std::nullopt, 10, 10, true, false},
    {"AnsweredWhileLinkedHeldThroughout", 0, std::nullopt, std::nullopt, 20, false, false},
    {"CloseBeginsWhileTriedReleasedDuringTheStore", 0, 5, 15, 15, true, false},
    {"CloseBeginsWhileTriedHeldThroughout", 0, 5, std::nullopt, 25, false, true},
    {"AnsweredDuringTheClosesFirstStageReleasedDuringTheStore", 5, 0, 15, 15, true, false},
    {"AnsweredDuringTheClosesFirstStageHeldThroughout", 5, 0, std::nullopt, 25, false, true},
};

class DeleteBehindASetTest : public linktest::LinkControlFixture, public testing::WithParamInterface<DeleteCase> {
protected:
    void SetUp() override {
        LinkControlFixture::SetUp();
        AddRows({{kSerial, 3, "Three", "A1", 0}});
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
    // One tick of timer 1, its real time.
    std::chrono::milliseconds TimedTick() {
        m_clock.AdvanceMs(LinkControl::PENDING_ACTION_PERIOD_MS);
        const auto start = std::chrono::steady_clock::now();
        m_control.OnPendingActionTimer();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }

    testsupport::ScopedManualClock m_clock;
    testsupport::RecordedCommands m_transport;
    LinkControl m_control{m_host};
    testsupport::HeldDatabaseLock m_otherProgram{m_file.path()};
};

TEST_P(DeleteBehindASetTest, NoTickWaitsForTheLockedDatabaseAndTheDeleteIsStoredOrToldOnce) {
    const DeleteCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(testsupport::RunAnUnansweredSet(3, "THREE ", 0));
    testsupport::RunLinkFor(m_clock, 100);
    int deletedRuns = 0;
    ASSERT_EQ(TheLinkExchanges().Delete({kSerial, {3}, [&deletedRuns] { ++deletedRuns; }}),
              LinkExchanges::DeleteResult::Waiting);
    ASSERT_NO_FATAL_FAILURE(m_otherProgram.Take());

    std::chrono::milliseconds longestTick{0};
    for (int tick = 0; tick < kDeleteTicks; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        if (c.answeredBeforeTick == tick) RaiseConfirmation(Confirmation::SettingDone, 3);
        if (c.disconnectBeforeTick == tick) g_pendingAction = ACTION_DISCONNECT;
        if (c.releasedBeforeTick == tick) m_otherProgram.Release();
        longestTick = std::max(longestTick, TimedTick());
        testsupport::PumpPending();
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

    EXPECT_LT(longestTick, kTickFarInsideTheBusyTimeout) << "a tick of the link waited for the database";
    EXPECT_FALSE(m_control.Closing());
    EXPECT_EQ(g_linkUp, !c.disconnectBeforeTick);
    EXPECT_FALSE(TheLinkExchanges().Deleting(kSerial));
    EXPECT_EQ(RowStored(), !c.deleted);
    EXPECT_EQ(deletedRuns, c.deleted ? 1 : 0) << "the Delete ran other than once";
    if (!c.disconnectBeforeTick) {
        EXPECT_EQ(InTheTable(), !c.deleted);
    }
    std::vector<std::string> told;
    if (!c.deleted) {
        if (c.toldByTheLinksEnd) {
            told.push_back("Not stored in " + m_file.path() +
                           ": the names and settings of receiver 3 \"Three\".\ndatabase is locked");
        }
        told.push_back("Receiver 3 \"Three\" was not deleted: " + m_file.path() +
                       " did not store the deletion, and the receiver stays.\ndatabase is locked");
    }
    EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard), told);
}

INSTANTIATE_TEST_SUITE_P(Delete, DeleteBehindASetTest, testing::ValuesIn(kDeleteCases),
                         [](const testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

}  // namespace
