// An RXID move against the test peer over loopback: the unit confirms the
// set-RXID command in its guarded form, and the link stores the move with no
// dialog open.

#include "app/CDeviceDatabase.h"
#include "link/LinkExchanges.h"
#include "link/RxidMoveStore.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/PeerLinkFixture.h"
#include "tools/testpeer/SimulatedReceivers.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace {

using IdPairs = std::vector<std::pair<int, int>>;

class RxidMoveEndToEndTest : public linktest::PeerLinkFixture {
protected:
    void SetUp() override {
        PeerLinkFixture::SetUp();
        m_peer.SetResponder('D', [this](const std::string& query) { return m_receivers.AnswerStatusQuery(query, 0.0); });
        m_peer.SetResponder('I', testpeer::SimulatedReceivers::AnswerSetRxid);
    }

    // Two columns of a table, read through the program's own connection
    // (which the receive thread shares, one statement at a time).
    static IdPairs Read(const std::string& sql, const std::string& first, const std::string& second) {
        IdPairs rows;
        const RecordsetPtr read = g_database.GetRecordSet(sql);
        for (; read && !read->IsEOF(); read->MoveNext()) rows.emplace_back(read->GetInt(first), read->GetInt(second));
        return rows;
    }
    static IdPairs StoredIds() { return Read("select SerialID, ID from Device1 order by SerialID", "SerialID", "ID"); }
    static IdPairs ColourRows() { return Read("select ID, Color from Color order by ID, rowid", "ID", "Color"); }

    // Another program takes the database's write lock and keeps it until Release.
    void LockTheDatabase() { m_otherProgram.Take(); }
    void ReleaseTheDatabase() { m_otherProgram.Release(); }

    // Receiver 5 answers; then, with the database locked by another program,
    // the unit reports its move to 9 and Disconnect is pressed while the
    // receive thread waits in the database to store it.
    void CloseWhileTheUnitsMoveWaitsForTheLock() {
        AddRows({{1, 5, "Five", "", 0}});
        Connect();
        ASSERT_TRUE(g_linkUp);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Answered(5); }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(LockTheDatabase());
        ASSERT_TRUE(m_peer.Send(testpeer::RxidChangeReply{5, 9, 0}));
        ASSERT_TRUE(testsupport::PumpUntil([] { return RxidMoveStore::InProgress(); }, kWaitMs))
            << "the receive thread did not begin to store the move";
        g_pendingAction = ACTION_DISCONNECT;
        m_control.OnPendingActionTimer();
    }

    // Receiver 5 answers; with the database locked by another program, the
    // link asks it to take RXID 9 (afterStart runs once that exchange has
    // started), and the receive thread waits in the database to store the
    // unit's report of the move.
    void AskForAMoveThatWaitsForTheLock(const std::function<void()>& afterStart = {}) {
        AddRows({{1, 5, "Five", "", 0}});
        Connect();
        ASSERT_TRUE(g_linkUp);
        ASSERT_TRUE(testsupport::PumpUntil([&] { return Answered(5); }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(LockTheDatabase());
        LinkExchanges::Exchange move;
        move.target = 5;
        move.steps = {{[](DeviceCommands& commands) { commands.SendSetRxid(5, 9, 0, 1); }}};
        move.movesTo = 9;
        ASSERT_NE(TheLinkExchanges().Run(std::move(move)), 0u);
        if (afterStart) afterStart();
        ASSERT_TRUE(testsupport::PumpUntil([] {
            testsupport::TickLink();
            return RxidMoveStore::InProgress();
        }, kWaitMs)) << "the receive thread did not begin to store the move";
        ASSERT_TRUE(WaitUntilSent());
    }

    testpeer::SimulatedReceivers m_receivers;
    testsupport::HeldDatabaseLock m_otherProgram{m_file.path()};
};

TEST_F(RxidMoveEndToEndTest, AMoveConfirmedWithDigitOneTakesItsRowsAndColourAtOnce) {
    AddRows({{1, 5, "Five", "", 0}, {2, 7, "Seven", "", 1}});
    m_rows.Color(5, 111).Color(5, 222).Color(7, 777);
    Connect();
    ASSERT_TRUE(g_linkUp);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Answered(5) && Answered(7); }, kWaitMs));

    const std::uint64_t movesBefore = RxidMoveStore::LastMoveNumber();
    TheCommandService().SendSetRxid(5, 9, 0, 1);
    // The receive thread writes the rows first and moves the tables after, so
    // the move is whole once it is noted as stored.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return RxidMoveStore::LastMoveNumber() > movesBefore; }, kWaitMs));
    EXPECT_EQ(StoredIds(), (IdPairs{{1, 9}, {2, 7}}));
    EXPECT_EQ(ColourRows(), (IdPairs{{7, 777}, {9, 111}, {9, 222}}));
    EXPECT_EQ(ReceivedOnceRecorded(BuildSetRxidFrame(5, 9, 0)), 1);
    {
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceTable[0].id, 9);
        EXPECT_EQ(g_deviceTable[0].previousId, 5);
        EXPECT_EQ(g_linkData.status[9].rxid, 9);
        EXPECT_EQ(g_linkData.status[9].online, 1);
        EXPECT_EQ(g_linkData.status[5].online, 0);
    }
    // The unit is told the new lists, the moved receiver under its new RXID.
    const int port0[] = {9};
    EXPECT_TRUE(testsupport::PumpUntil([&] { return Received(BuildPortListFrame(0, port0)) >= 1; }, kWaitMs));
    EXPECT_TRUE(BoxTexts(platform::MessageBoxKind::Standard).empty());
}

// The unit's move that the receive thread stores while another program
// keeps the database locked makes the thread wait in the database: the link's
// end waits for it beyond its usual bound, on ticks that only look, and
// writes the table back and clears it only once the thread has ended, so the
// move is not written over with the old RXID.
TEST_F(RxidMoveEndToEndTest, TheLinksEndWritesTheTableBackOnlyAfterAMoveStoredAgainstALockedDatabase) {
    ASSERT_NO_FATAL_FAILURE(CloseWhileTheUnitsMoveWaitsForTheLock());
    // Three seconds on the link's clock: past the 2 s the close waits for an
    // idle thread. The thread waits for the lock meanwhile (the database's
    // busy timeout is 2 s of real time; these ticks take a few milliseconds).
    for (int tick = 0; tick < 6; ++tick) {
        m_clock.AdvanceMs(500);
        m_control.OnPendingActionTimer();
        ASSERT_TRUE(m_control.Closing() && RxidMoveStore::InProgress())
            << "the close ended, or the move's store gave up, while the receive thread stored the unit's move: a "
               "tick of the close waited for the thread instead of looking a moment, or the table was written "
               "back before the thread had ended";
        SharedTablesLock lock;
        ASSERT_EQ(g_deviceCount, 1) << "the tables were cleared under the receive thread";
    }

    ASSERT_NO_FATAL_FAILURE(ReleaseTheDatabase());
    ASSERT_TRUE(TickUntilClosed());
    EXPECT_EQ(StoredIds(), (IdPairs{{1, 9}})) << "the table written back at the link's end undid the unit's move";
    EXPECT_TRUE(BoxTexts(platform::MessageBoxKind::Standard).empty());
    EXPECT_FALSE(g_linkUp);
    SharedTablesLock lock;
    EXPECT_EQ(g_deviceCount, 0);
}

// A receive thread that is still in the database when the close's bounds
// have run out (2 s, and 6 s more for a move's three statements) is named;
// the table is neither written back nor cleared under it, so the move it
// stores once the lock goes stays stored.
TEST_F(RxidMoveEndToEndTest, AReceiveThreadStillStoringAMovePastTheLinksBoundsIsNamedAndNotWrittenOver) {
    ASSERT_NO_FATAL_FAILURE(CloseWhileTheUnitsMoveWaitsForTheLock());
    int ticks = 0;
    for (; ticks < 20 && m_control.Closing(); ++ticks) {
        ASSERT_TRUE(RxidMoveStore::InProgress()) << "the store gave up before the close's bounds ran out";
        m_clock.AdvanceMs(1000);
        m_control.OnPendingActionTimer();
    }
    EXPECT_FALSE(m_control.Closing());
    EXPECT_GE(ticks, 8) << "the close gave up on the thread before its bounds";
    const std::vector<std::string> boxes = BoxTexts(platform::MessageBoxKind::Standard);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "The link's receive thread did not end: the receivers' names and settings were not written "
                        "back to the database.");
    {
        SharedTablesLock lock;
        EXPECT_EQ(g_deviceCount, 1) << "the tables were cleared under the receive thread";
    }

    ASSERT_NO_FATAL_FAILURE(ReleaseTheDatabase());
    ASSERT_TRUE(m_control.StopReceiveThread(std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(StoredIds(), (IdPairs{{1, 9}})) << "the unit's move was written over";
}

// A Set's move whose report comes while the link closes, and which the
// database then refuses (another program keeps it locked past the busy
// timeout): the box tells the operator as fact where the unit has the
// receiver, and the box at the link's end does not say again that it may
// have moved.
TEST_F(RxidMoveEndToEndTest, AMoveTheDatabaseRefusedDuringTheCloseIsToldOnce) {
    ASSERT_NO_FATAL_FAILURE(AskForAMoveThatWaitsForTheLock());
    g_pendingAction = ACTION_DISCONNECT;
    m_control.OnPendingActionTimer();
    ASSERT_TRUE(m_control.Closing());
    // The close's 4 s for the exchanges run out on the link's clock while the
    // thread still waits for the lock (2 s of real time): the link ends with
    // the move unreported.
    m_clock.AdvanceMs(LinkControl::LINK_END_LIMIT_MS);
    m_control.OnPendingActionTimer();
    ASSERT_TRUE(m_control.Closing() && RxidMoveStore::InProgress())
        << "the move was stored or refused before the link ended: this case cannot tell";
    ASSERT_TRUE(testsupport::PumpUntil([] { return !RxidMoveStore::InProgress(); }, kWaitMs))
        << "the database's busy timeout did not end the store";
    ASSERT_NO_FATAL_FAILURE(ReleaseTheDatabase());
    ASSERT_TRUE(TickUntilClosed());

    EXPECT_EQ(StoredIds(), (IdPairs{{1, 5}}));
    const std::vector<std::string> boxes = BoxTexts(platform::MessageBoxKind::Standard);
    // The peer's receiver reports its name as RX05.
    EXPECT_EQ(boxes, std::vector<std::string>{"The unit moved receiver 5 \"RX05\" to RXID 9, but " + m_file.path() +
                                              " did not store the move: the unit has it at 9, the program still at "
                                              "5.\ndatabase is locked"})
        << "the move was not told, or told more than once";
}

// The unit's report of a move ('P') counts for the exchange that asked for
// it only once the move is stored: what waits behind that exchange (a
// Delete) finds the rows moved. A store held up by another program's lock
// holds the exchange.
TEST_F(RxidMoveEndToEndTest, TheUnitsMoveCountsForItsExchangeOnlyOnceStored) {
    bool ranBehind = false;
    // A Delete of a receiver Device1 does not hold: it changes no row.
    ASSERT_NO_FATAL_FAILURE(AskForAMoveThatWaitsForTheLock([&ranBehind] {
        EXPECT_EQ(TheLinkExchanges().Delete({2, {5}, [&ranBehind] { ranBehind = true; }}),
                  LinkExchanges::DeleteResult::Waiting);
    }));
    for (int tick = 0; tick < 5; ++tick) {
        m_clock.AdvanceMs(10);
        testsupport::TickLink();
    }
    EXPECT_FALSE(ranBehind) << "the unit's move was raised for its exchange before it was stored";
    EXPECT_TRUE(TheLinkExchanges().Running(5));

    ASSERT_NO_FATAL_FAILURE(ReleaseTheDatabase());
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        testsupport::TickLink();
        return ranBehind;
    }, kWaitMs));
    EXPECT_EQ(StoredIds(), (IdPairs{{1, 9}}));
}

}  // namespace
