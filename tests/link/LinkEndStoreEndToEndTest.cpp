// The link's end writes the device table back while another program stands
// in its way: it holds the database's write lock (a sqlite3 shell in "begin
// immediate"), it reads in a transaction of its own (a shell in "begin;
// select ..."), which keeps every commit out, it keeps readers out too (a
// shell in "begin exclusive"), so that even the names Device1 holds cannot
// be read back, or the database refuses one receiver's row (a trigger).
// Eight receivers answer the test peer over loopback with their names,
// Disconnect is pressed and timer 1 carries the close to its end. No
// connection waits for a lock meanwhile (SQLite's busy handler sleeps
// nowhere), the window shows the link closing until the store has ended,
// and Device1 holds every reported name or none.

#include "app/CDeviceDatabase.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/LockWaits.h"
#include "tests/support/PeerLinkFixture.h"
#include "tests/support/TimedCloseTicks.h"
#include "tools/testpeer/SimulatedReceivers.h"

#include <optional>
#include <string>
#include <vector>

namespace {

enum class OtherProgram { HoldsTheWriteLock, Reads, KeepsReadersOut, RefusesTheFifthRow };

struct StoreCase {
    const char* name;
    OtherProgram other;
    std::optional<int> leavesBeforeTick;  // nothing: stays until the close has ended
    bool stored;                          // Device1 takes the reported names
    const char* why;                      // the driver's words that end the box when not stored
};
using testsupport::PrintTo;

class LinkEndStoreEndToEndTest : public linktest::PeerLinkFixture, public testing::WithParamInterface<StoreCase> {
protected:
    void SetUp() override {
        PeerLinkFixture::SetUp();
        m_peer.SetResponder('D', [this](const std::string& query) { return m_receivers.AnswerStatusQuery(query, 0.0); });
    }

    // Receivers 10 to 17, named "OLD10".. in Device1, answer as "RX10"..
    void LinkEightReceivers() {
        std::vector<linktest::DeviceRow> rows;
        for (int rxid = 10; rxid < 18; ++rxid) rows.push_back({rxid, rxid, "OLD" + std::to_string(rxid), "A1", 0});
        AddRows(rows);
        Connect();
        ASSERT_TRUE(g_linkUp);
        ASSERT_TRUE(testsupport::PumpUntil([] {
            for (int rxid = 10; rxid < 18; ++rxid) {
                if (!Answered(rxid)) return false;
            }
            return true;
        }, kWaitMs));
    }

    static std::vector<std::string> TableNames() {
        std::vector<std::string> names;
        SharedTablesLock lock;
        for (int i = 0; i < g_deviceCount; ++i) names.push_back(g_deviceTable[i].name);
        return names;
    }
    static std::vector<std::string> StoredNames() {
        std::vector<std::string> names;
        const RecordsetPtr rows = g_database.GetRecordSet("select Name from Device1 order by SerialID");
        for (; rows && !rows->IsEOF(); rows->MoveNext()) names.push_back(rows->GetText("Name"));
        return names;
    }

    testpeer::SimulatedReceivers m_receivers;
    // What the other program does from before Disconnect on.
    void StandInTheWay(OtherProgram other) {
        switch (other) {
            case OtherProgram::HoldsTheWriteLock: m_otherProgram.Take(); break;
            case OtherProgram::Reads: m_otherProgram.TakeReadLock(); break;
            case OtherProgram::KeepsReadersOut: m_otherProgram.TakeExclusiveLock(); break;
            case OtherProgram::RefusesTheFifthRow:
                m_file.Run("create trigger refuse before update on Device1 when old.SerialID = 14 begin"
                           " select raise(abort, 'receiver 14 refused'); end;");
                break;
        }
    }

    testsupport::HeldDatabaseLock m_otherProgram{m_file.path()};
    // Made before SetUp opens the program's database: every connection is seen.
    testsupport::LockWaits m_lockWaits;
};

TEST_P(LinkEndStoreEndToEndTest, NoTickOfTheCloseWaitsForTheLockAndDevice1HoldsEveryReportedNameOrNone) {
    const StoreCase& c = GetParam();
    const bool locks = c.other != OtherProgram::RefusesTheFifthRow;
    ASSERT_NO_FATAL_FAILURE(LinkEightReceivers());
    const std::vector<std::string> before = StoredNames();
    const std::vector<std::string> reported = TableNames();
    ASSERT_EQ(reported.size(), 8u);
    ASSERT_NE(reported, before);
    ASSERT_NO_FATAL_FAILURE(StandInTheWay(c.other));

    const std::int64_t pressedAt = m_clock.MonotonicMs();
    const int waitsBefore = m_lockWaits.Count();
    g_pendingAction = ACTION_DISCONNECT;
    const testsupport::TimedClose close = testsupport::TickTheCloseToItsEnd(m_control, m_clock, 100, [&](int tick) {
        if (tick > 0) {
            EXPECT_EQ(m_host.disconnectedShown, 0) << "the window showed the link down before the table was stored";
            SharedTablesLock lock;
            EXPECT_EQ(g_deviceCount, 8) << "the tables were cleared before the table was stored";
        }
        if (locks && c.leavesBeforeTick == tick) m_otherProgram.Release();
    });
    if (locks && !c.leavesBeforeTick) {
        ASSERT_NO_FATAL_FAILURE(m_otherProgram.Release());
    }
    testsupport::PumpPending();

    ASSERT_TRUE(close.ended);
    EXPECT_EQ(m_lockWaits.Count(), waitsBefore) << "a tick of the close waited for the database's lock";
    EXPECT_EQ(m_host.disconnectedShown, 1);
    EXPECT_EQ(StoredNames(), c.stored ? reported : before) << "Device1 holds part of what the receivers reported";
    if (c.stored) {
        EXPECT_TRUE(m_boxes.Boxes().empty());
        return;
    }
    if (locks) {
        // It gave up after one busy timeout, not before.
        EXPECT_GE(m_clock.MonotonicMs() - pressedAt, 2000);
    }
    std::string receivers;
    for (int rxid = 10; rxid < 18; ++rxid) {
        receivers += (receivers.empty() ? "" : ", ") + std::to_string(rxid) + " \"RX" + std::to_string(rxid) + "\"";
    }
    // With readers kept out the file cannot even be opened: the driver's words name it.
    const std::string why =
        c.other == OtherProgram::KeepsReadersOut ? std::string(c.why) + ": " + m_file.path() : std::string(c.why);
    EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard),
              std::vector<std::string>{"Not stored in " + m_file.path() + ": the names and settings of receivers " +
                                       receivers + ".\n" + why});
}

// Released after ten ticks: one second into the close, half of the busy
// timeout the store may wait. With readers kept out, the names Device1 holds
// cannot be read after the store has given up either. The row refused is the
// fifth one written.
const StoreCase kStoreCases[] = {
    {"HeldThroughout", OtherProgram::HoldsTheWriteLock, std::nullopt, false, "database is locked"},
    {"ReleasedHalfway", OtherProgram::HoldsTheWriteLock, 10, true, ""},
    {"ReaderStaysThroughout", OtherProgram::Reads, std::nullopt, false, "database is locked"},
    {"ReaderLeavesHalfway", OtherProgram::Reads, 10, true, ""},
    {"ReadersKeptOutThroughout", OtherProgram::KeepsReadersOut, std::nullopt, false, "database is locked"},
    {"FifthRowRefused", OtherProgram::RefusesTheFifthRow, std::nullopt, false, "receiver 14 refused"},
};

INSTANTIATE_TEST_SUITE_P(OtherProgram, LinkEndStoreEndToEndTest, testing::ValuesIn(kStoreCases),
                         [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

}  // namespace
