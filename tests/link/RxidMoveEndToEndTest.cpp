// An RXID move against the test peer over loopback: the unit confirms the
// set-RXID command in its guarded form, and the link stores the move with no
// dialog open.

#include "app/CDeviceDatabase.h"
#include "link/RxidMoveStore.h"
#include "tests/support/PeerLinkFixture.h"
#include "tools/testpeer/SimulatedReceivers.h"

#include <cstdint>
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

    testpeer::SimulatedReceivers m_receivers;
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
    EXPECT_EQ(Received(BuildSetRxidFrame(5, 9, 0)), 1);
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

}  // namespace
