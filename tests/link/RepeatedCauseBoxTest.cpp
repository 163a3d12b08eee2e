// A cause that repeats faster than the operator answers is told in one box:
// the unit's refusals in a burst, and one database failure for every
// receiver that Disconnect writes back.

#include "app/CDeviceDatabase.h"
#include "link/DeviceTableStore.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ReplyTest.h"
#include "tests/support/TableWriteBack.h"
#include "tests/support/TempDatabase.h"

#include <string>
#include <vector>

namespace {

using testpeer::RxidChangeReply;

// Receivers 5 and 7 are linked; the unit keeps asking to move 5 onto 7's RXID.
class RepeatedRefusalTest : public linktest::ReplyTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_file.OpenAsProgramDatabase());
        testsupport::DatabaseRows(m_file.path()).Devices({{105, 5, "R5"}, {107, 7, "R7"}});
        linktest::AddDevice(5, 0, 105);
        linktest::AddDevice(7, 1, 107);
        Record(5).rxid = 5;
        Record(5).online = 1;
    }
    void Refuse(int times) {
        for (int i = 0; i < times; ++i) Dispatch(RxidChangeReply{5, 7, 1});
    }

    testsupport::TempDatabase m_file;
    testsupport::MessageBoxRecorder m_boxes;
};

TEST_F(RepeatedRefusalTest, ABurstOfRefusalsIsToldInOneBoxWithItsCount) {
    Refuse(20);
    testsupport::PumpPending();
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Rxid repeat.\n(20 times)"});
}

TEST_F(RepeatedRefusalTest, RefusalsWhileTheBoxIsUpAreNotShownAgainButALaterOneIs) {
    int refusedWhileUp = 0;
    m_boxes.WhileShown([&](const testsupport::RecordedBox&) {
        // The operator reads the box while the unit goes on refusing.
        if (refusedWhileUp == 0) {
            refusedWhileUp = 5;
            Refuse(refusedWhileUp);
            testsupport::PumpPending();
        }
    });
    Refuse(1);
    testsupport::PumpPending();
    EXPECT_EQ(m_boxes.Texts(), std::vector<std::string>{"Rxid repeat."});

    // The box is closed: the next refusal is a new event.
    Refuse(1);
    testsupport::PumpPending();
    EXPECT_EQ(m_boxes.Texts(), (std::vector<std::string>{"Rxid repeat.", "Rxid repeat."}));
}

TEST(RepeatedDatabaseFailure, DisconnectsWriteBackOfEveryReceiverIsToldInOneBox) {
    testsupport::SharedStateReset sharedState;
    testsupport::TempDatabase file;
    ASSERT_TRUE(file.OpenAsProgramDatabase());
    std::vector<testsupport::DeviceRow> rows;
    for (int id = 0; id < 64; ++id) rows.push_back({100 + id, id, "R" + std::to_string(id)});
    testsupport::DatabaseRows(file.path()).Devices(rows);
    ASSERT_EQ(LoadDeviceTableFromDatabase(), 64);
    // Every write fails alike, as in a folder the program may not write.
    file.Run("create trigger refuse before update on Device1 begin"
             " select raise(abort, 'attempt to write a readonly database'); end;");

    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(testsupport::WriteTableBackOnce(), DeviceTableStore::State::NotStored);
    testsupport::PumpPending();
    // One box names every receiver that was not stored, and why.
    std::string receivers;
    for (int id = 0; id < 64; ++id) {
        receivers += (id > 0 ? ", " : "") + std::to_string(id) + " \"R" + std::to_string(id) + "\"";
    }
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Not stored in " + file.path() +
                                                      ": the names and settings of receivers " + receivers +
                                                      ".\nattempt to write a readonly database"});

    // Another failure is told on its own.
    EXPECT_FALSE(g_database.ExecuteSql("delete from Nowhere"));
    testsupport::PumpPending();
    ASSERT_EQ(boxes.Count(), 2u);
    EXPECT_NE(boxes.Texts()[1].find("no such table: Nowhere"), std::string::npos) << boxes.Texts()[1];
}

// Receivers report their names padded to their length on the wire; a box
// names them as the operator reads them.
TEST(WriteBackFailure, NamesEachReceiverWithoutItsPadding) {
    testsupport::SharedStateReset sharedState;
    testsupport::TempDatabase file;
    ASSERT_TRUE(file.OpenAsProgramDatabase());
    testsupport::DatabaseRows(file.path()).Devices({{103, 3, "RX01  "}, {104, 4, ""}, {105, 5, "B 2   "}});
    ASSERT_EQ(LoadDeviceTableFromDatabase(), 3);
    file.Run("create trigger refuse before update on Device1 begin"
             " select raise(abort, 'attempt to write a readonly database'); end;");

    testsupport::MessageBoxRecorder boxes;
    EXPECT_EQ(testsupport::WriteTableBackOnce(), DeviceTableStore::State::NotStored);
    testsupport::PumpPending();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Not stored in " + file.path() +
                                                      ": the names and settings of receivers 3 \"RX01\", 4, "
                                                      "5 \"B 2\".\nattempt to write a readonly database"});
}

}  // namespace
