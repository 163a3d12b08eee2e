// The link's end writes the device table back while another program holds
// the database's write lock (a sqlite3 shell in "begin immediate"): eight
// receivers answer the test peer over loopback with their names, Disconnect
// is pressed and timer 1 carries the close to its end. No tick waits for the
// lock, the window shows the link closing until the store has ended, and
// Device1 holds every reported name or none.

#include "app/CDeviceDatabase.h"
#include "tests/support/EventLoop.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/PeerLinkFixture.h"
#include "tests/support/TimedCloseTicks.h"
#include "tools/testpeer/SimulatedReceivers.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

// One statement that waits for the lock waits the 2 s busy timeout: a tick
// that took half of it has waited.
constexpr std::chrono::milliseconds kFarInsideTheBusyTimeout{1000};

struct LockCase {
    const char* what;
    std::optional<int> releasedBeforeTick;  // nothing: held until the close has ended
    bool stored;                            // Device1 takes the reported names
};

class LinkEndStoreEndToEndTest : public linktest::PeerLinkFixture, public testing::WithParamInterface<LockCase> {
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
    testsupport::HeldDatabaseLock m_otherProgram{m_file.path()};
};

TEST_P(LinkEndStoreEndToEndTest, NoTickOfTheCloseWaitsForTheLockAndDevice1HoldsEveryReportedNameOrNone) {
    const LockCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(LinkEightReceivers());
    const std::vector<std::string> before = StoredNames();
    const std::vector<std::string> reported = TableNames();
    ASSERT_EQ(reported.size(), 8u);
    ASSERT_NE(reported, before);
    ASSERT_NO_FATAL_FAILURE(m_otherProgram.Take());

    const std::int64_t pressedAt = m_clock.MonotonicMs();
    g_pendingAction = ACTION_DISCONNECT;
    const testsupport::TimedClose close = testsupport::TickTheCloseToItsEnd(m_control, m_clock, 100, [&](int tick) {
        if (tick > 0) {
            EXPECT_EQ(m_host.disconnectedShown, 0) << "the window showed the link down before the table was stored";
            SharedTablesLock lock;
            EXPECT_EQ(g_deviceCount, 8) << "the tables were cleared before the table was stored";
        }
        if (c.releasedBeforeTick == tick) m_otherProgram.Release();
    });
    if (!c.releasedBeforeTick) {
        ASSERT_NO_FATAL_FAILURE(m_otherProgram.Release());
    }
    testsupport::PumpPending();

    ASSERT_TRUE(close.ended);
    EXPECT_LT(close.longestTick, kFarInsideTheBusyTimeout) << "a tick of the close waited for the database";
    EXPECT_EQ(m_host.disconnectedShown, 1);
    EXPECT_EQ(StoredNames(), c.stored ? reported : before) << "Device1 holds part of what the receivers reported";
    if (c.stored) {
        EXPECT_TRUE(m_boxes.Boxes().empty());
        return;
    }
    // It gave up after one busy timeout, not before.
    EXPECT_GE(m_clock.MonotonicMs() - pressedAt, 2000);
    std::string receivers;
    for (int rxid = 10; rxid < 18; ++rxid) {
        receivers += (receivers.empty() ? "" : ", ") + std::to_string(rxid) + " \"RX" + std::to_string(rxid) + "\"";
    }
    EXPECT_EQ(BoxTexts(platform::MessageBoxKind::Standard),
              std::vector<std::string>{"Not stored in " + m_file.path() + ": the names and settings of receivers " +
                                       receivers + ".\ndatabase is locked"});
}

// Released after ten ticks: one second into the close, half of the busy
// timeout the store may wait.
const LockCase kLockCases[] = {
    {"held until the close has ended", std::nullopt, false},
    {"released halfway", 10, true},
};

INSTANTIATE_TEST_SUITE_P(Lock, LinkEndStoreEndToEndTest, testing::ValuesIn(kLockCases),
                         [](const testing::TestParamInfo<LockCase>& info) {
                             return info.index == 0 ? std::string("HeldThroughout") : std::string("ReleasedHalfway");
                         });

}  // namespace
