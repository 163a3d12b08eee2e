/*
 * Feeds setting replies for receiver 3, and RXID-change replies for receiver 5, through the reply
 * dispatcher, then checks the status record, the confirmations delivered to waiting tickets, the
 * UI effects and the frames sent. ConfirmationWatch arms one ticket per confirmation kind before a
 * reply, and Take routes them and reads them back, so a case sees only what its own reply
 * confirmed. Table cases reset shared state and effects each time. Offline F, J, T and H replies
 * are ignored while G and M still act, and short frames are dropped for every letter.
 */
#include "link/CommandFrames.h"
#include "link/ConfirmationRouter.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ReplyTest.h"
#include "tests/support/TempDatabase.h"

#include <functional>

namespace {

using linktest::AddDevice;
using linktest::ReplyTest;
using namespace testpeer;

class SettingReplies : public ReplyTest {
protected:
    // Tests pump and check this to show no reply raises a box.
    testsupport::MessageBoxRecorder boxes;
};

// What receiver 3 confirmed, as tickets armed before the reply see it.
struct Confirmed {
    // One flag per confirmation kind, plus the result carried by the sync confirmation.
    bool scanStart = false, scanEnd = false, settingDone = false, sync = false;
    int syncResult = 0;
};

class ConfirmationWatch {
public:
    // One ticket per kind for receiver 3, each armed before any reply arrives, in the order Take
    // reads them.
    ConfirmationWatch() {
        for (Confirmation kind : {Confirmation::ScanStart, Confirmation::ScanEnd, Confirmation::SettingDone,
                                  Confirmation::Sync}) {
            m_tickets.push_back(m_router.Expect(kind, 3));
            ConfirmationRouter::Arm(*m_tickets.back(), 0);
        }
    }
    Confirmed Take() {
        // Route delivers pending confirmations to the tickets before they are read.
        m_router.Route();
        // The fields follow the constructor's order: ScanStart, ScanEnd, SettingDone, Sync, with
        // the result taken from the Sync ticket.
        return {m_tickets[0]->arrived, m_tickets[1]->arrived, m_tickets[2]->arrived, m_tickets[3]->arrived,
                m_tickets[3]->result};
    }

private:
    ConfirmationRouter m_router;
    std::vector<ConfirmationRouter::TicketPtr> m_tickets;
};

TEST_F(SettingReplies, FlagsAndValuesTable) {
    const struct {
        const char* what;
        std::string frame;
        bool online;  // the receiver's state before the reply
        std::function<void(const ChannelStatus&, const Confirmed&)> check;
        // The exact effect events the reply must raise, in order.
        std::vector<std::string> effects;
    } cases[] = {
        {"F flag 0: value 500 whatever the field holds", BuildFrame(ScanStartReply{3, 0, 0x123}), true,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) {
             EXPECT_TRUE(c.scanStart);
             // With flag 0 the field (0x123) is ignored and the value is 500.
             EXPECT_EQ(r.scanValue, 500);
         },
         {}},
        {"F flag 1 with 190: value 400", BuildFrame(ScanStartReply{3, 1, 0x190}), true,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) {
             EXPECT_TRUE(c.scanStart);
             // With flag 1 the value comes from the field: 0x190 gives 400.
             EXPECT_EQ(r.scanValue, 400);
         },
         {}},
        {"F flag 2: nothing", BuildFrame(ScanStartReply{3, 2, 0x190}), true,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) {
             EXPECT_FALSE(c.scanStart);
             // Flag 2 confirms nothing and leaves the seeded -7.
             EXPECT_EQ(r.scanValue, -7);
         },
         {}},
        {"F offline: nothing", BuildFrame(ScanStartReply{3, 1, 0x190}), false,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) { EXPECT_FALSE(c.scanStart); }, {}},
        {"J", BuildFrame(ScanEndReply{3}), true, [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) { EXPECT_TRUE(c.scanEnd); }, {}},
        {"J offline: nothing", BuildFrame(ScanEndReply{3}), false,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) { EXPECT_FALSE(c.scanEnd); }, {}},
        {"G digit 0 offline: fail received", BuildFrame(SyncReply{3, 0}), false,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) {
             // A G reply confirms sync even for an offline receiver, here with result 0.
             EXPECT_EQ(c.syncResult, 0);
             EXPECT_TRUE(c.sync);
         },
         {}},
        {"G digit A: success", BuildFrame(SyncReply{3, 0xA}), true,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) {
             EXPECT_EQ(c.syncResult, 0xA);
             EXPECT_TRUE(c.sync);
         },
         {}},
        {"M: name labels only, name not stored", BuildFrame(NameReply{3, "NEWNAM"}), false,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) { EXPECT_EQ(r.name, "OLD"); }, {"UpdateNameLabel 3"}},
        {"T volume 08: every value", BuildFrame(SettingsReply{3, 1, 2, 3, 8, 4, 1, 5, 1, 6}), true,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) {
             EXPECT_EQ(r.mode, 1);
             EXPECT_EQ(r.squelch, 2);
             EXPECT_EQ(r.settingA, 3);
             // Volume 8 is stored, while 9 and FF in the next cases leave the seeded 4.
             EXPECT_EQ(r.volume, 8);
             EXPECT_EQ(r.settingB, 4);
             EXPECT_EQ(r.rxLock, 1);
             EXPECT_EQ(r.settingC, 5);
             EXPECT_EQ(r.txLock, 1);
             EXPECT_EQ(r.settingD, 6);
         },
         {"RefreshStrip 3"}},
        {"T volume 09: volume kept", BuildFrame(SettingsReply{3, 1, 2, 3, 9, 4, 1, 5, 1, 6}), true,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) {
             EXPECT_EQ(r.volume, 4);
             EXPECT_EQ(r.squelch, 2);
             EXPECT_EQ(r.settingD, 6);
         },
         {"RefreshStrip 3"}},
        {"T volume FF: volume kept", BuildFrame(SettingsReply{3, 0, 2, 0, 0xFF, 0, 0, 0, 0, 0}), true,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) { EXPECT_EQ(r.volume, 4); }, {"RefreshStrip 3"}},
        {"T offline: nothing", BuildFrame(SettingsReply{3, 1, 2, 3, 8, 4, 1, 5, 1, 6}), false,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) {
             // An offline T reply stores nothing, so squelch keeps its reset value 0.
             EXPECT_EQ(r.volume, 4);
             EXPECT_EQ(r.squelch, 0);
         },
         {}},
        {"H: setting done, rxid set", BuildFrame(SettingDoneReply{3, 1, 0x12345}), true,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) {
             EXPECT_TRUE(c.settingDone);
             // The H reply sets the record's rxid to 3.
             EXPECT_EQ(r.rxid, 3);
         },
         {}},
        {"H offline: nothing", BuildFrame(SettingDoneReply{3, 1, 0}), false,
         [](const ChannelStatus& r, [[maybe_unused]] const Confirmed& c) {
             EXPECT_FALSE(c.settingDone);
             // Offline, rxid stays at the reset value -1.
             EXPECT_EQ(r.rxid, -1);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        effects.Clear();
        // The state is seeded after the reset: -7, 4 and "OLD" are values no reply here writes, so
        // any change shows.
        Record(3).online = c.online ? 1 : 0;
        Record(3).scanValue = -7;
        Record(3).volume = 4;
        Record(3).name = "OLD";
        // The watch is built before the dispatch so its tickets are armed before the reply.
        ConfirmationWatch watch;
        dispatcher.DispatchReply(c.frame);
        c.check(Record(3), watch.Take());
        EXPECT_EQ(effects.Events(), c.effects);
        EXPECT_EQ(Record(3).online, c.online ? 1 : 0);  // none of these changes it
    }
    // None of these replies sends a frame.
    EXPECT_TRUE(Sent().empty());
}

struct RxidChangeCase {
    const char* what;
    std::string body;
    bool oldOnline;
    std::vector<std::string> effects;
    bool sendsLists;
    // Where entry 0 ends up: 9 after a move, 5 otherwise.
    int entryId;      // of the entry that had RXID 5
    // What slot 0 of the online list holds after the reply.
    int onlineSlot;   // first slot of the online list
    // Expected rxid, moved mark and online state of the target record, checked only when a move
    // happens.
    int newRecordRxid;
    int newMoved;
    int newOnline;
};

// Builds the reply body of an RXID change for FrameOf to wrap.
std::string P(int oldRxid, int newRxid, int digit) { return ReplyBody(RxidChangeReply{oldRxid, newRxid, digit}); }

TEST_F(SettingReplies, RxidChangeTable) {
    const RxidChangeCase cases[] = {
        {"old and new equal", P(5, 5, 1), true, {}, false, 5, 5, -1, 0, 0},
        {"new 64", P(5, 64, 1), true, {"Notice RXID is Out of range."}, false, 5, 5, -1, 0, 0},
        {"new -1", P(5, -1, 0), true, {"Notice RXID is Out of range."}, false, 5, 5, -1, 0, 0},
        {"old 70: dropped", P(70, 9, 0), true, {}, false, 5, 5, -1, 0, 0},
        {"digit 1, receiver offline", P(5, 9, 1), false, {}, false, 5, 5, -1, 0, 0},
        {"digit 1, guarded move", P(5, 9, 1), true, {"UpdateIdLabel 5->9"}, true, 9, 9, 9, 0, 1},
        {"digit 0, forced move of an offline receiver", P(5, 9, 0), false, {"UpdateIdLabel 5->9"}, true, 9, 9,
         9, 1, 0},
        {"digit 2: no move, lists sent", P(5, 9, 2), true, {}, true, 5, 5, -1, 0, 0},
        {"short frame: dropped", P(5, 9, 1).substr(0, 7), true, {}, false, 5, 5, -1, 0, 0},
    };
    for (const RxidChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        effects.Clear();
        boxes.Clear();
        // A fresh file per case, holding only receivers 5 and 7.
        testsupport::TempDatabase file;
        ASSERT_TRUE(file.OpenAsProgramDatabase());
        testsupport::DatabaseRows(file.path()).Devices({{105, 5, "R5"}, {107, 7, "R7"}});
        // Counts are taken before the reply so only its frames and its trace row are checked.
        const std::size_t sentBefore = Sent().size();
        const std::size_t traceRows = trace.Rows().size();
        AddDevice(5, 0, 105);
        AddDevice(7, 1, 107);
        Record(5).rxid = 5;
        Record(5).online = c.oldOnline ? 1 : 0;
        Record(5).name = "R5";
        // These fields are checked to be copied onto the new record after a move.
        Record(5).rf1Level = 55;
        Record(5).frequencyHistory[3] = 470.5;
        g_onlineReceivers.Append(5);

        const std::string frame = testpeer::FrameOf(c.body);
        dispatcher.DispatchReply(frame);
        const std::vector<std::string> all = Sent();
        const std::vector<std::string> sent(all.begin() + static_cast<long>(sentBefore), all.end());

        // Every frame, even a dropped one, adds one trace row holding the frame.
        EXPECT_EQ(trace.Rows().size(), traceRows + 1);
        EXPECT_EQ(trace.Rows().back(), frame);
        EXPECT_EQ(effects.Events(), c.effects);
        testsupport::PumpPending();
        EXPECT_TRUE(boxes.Texts().empty());  // none of these tells the operator anything
        EXPECT_EQ(g_deviceTable[0].id, c.entryId);
        EXPECT_EQ(g_deviceTable[1].id, 7);
        EXPECT_EQ(g_onlineReceivers.rxids[0], c.onlineSlot);
        // A move is recognised by entry 0 no longer holding 5.
        const bool moved = c.entryId != 5;
        if (moved) {
            const ChannelStatus& to = Record(c.entryId);
            EXPECT_EQ(g_deviceTable[0].previousId, 5);
            EXPECT_EQ(to.rxid, c.newRecordRxid);
            EXPECT_EQ(to.moved, c.newMoved);
            EXPECT_EQ(to.online, c.newOnline);
            EXPECT_EQ(to.name, "R5");
            EXPECT_EQ(to.rf1Level, 55);
            EXPECT_EQ(to.frequencyHistory[3], 470.5);
            // The old record loses its rxid and goes offline.
            EXPECT_EQ(Record(5).rxid, -1);
            EXPECT_EQ(Record(5).online, 0);
            EXPECT_EQ(Record(5).name, "R5");  // the old record keeps its other fields
        } else {
            EXPECT_EQ(Record(5).rxid, 5);
            EXPECT_EQ(Record(9).rxid, -1);
        }
        if (c.sendsLists) {
            // The moved receiver keeps its entry's port.
            const int entryPort = 0;
            const int listed[] = {c.onlineSlot};
            // One port list frame for entry 0's port, listing the online slot.
            EXPECT_EQ(sent, std::vector<std::string>{BuildPortListFrame(entryPort, listed)});
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(SettingReplies, AMoveOntoAListedRxidKeepsItOnceInTheReportLists) {
    testsupport::TempDatabase file;
    ASSERT_TRUE(file.OpenAsProgramDatabase());
    testsupport::DatabaseRows(file.path()).Devices({{105, 5, "R5"}});
    AddDevice(5, 0, 105);
    Record(5).rxid = 5;
    Record(5).online = 1;
    g_onlineReceivers.Append(5);
    // The online list starts as [5, 9].
    g_onlineReceivers.Append(9);  // answered, but no receiver of the table has 9
    const std::size_t sentBefore = Sent().size();

    Dispatch(RxidChangeReply{5, 9, 0});

    // 5 becomes 9 and the duplicate is dropped, leaving [9].
    EXPECT_EQ(std::vector<int>(g_onlineReceivers.rxids, g_onlineReceivers.rxids + g_onlineReceivers.count),
              std::vector<int>{9});
    const std::vector<std::string> all = Sent();
    const int listed[] = {9};
    // The list frame names 9 once.
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(sentBefore), all.end()),
              std::vector<std::string>{BuildPortListFrame(0, listed)});
}

TEST_F(SettingReplies, ShortFramesOfEveryLetterAreDropped) {
    Record(3).online = 1;
    ConfirmationWatch watch;
    const std::string bodies[] = {ReplyBody(ScanStartReply{3, 1, 5}), ReplyBody(ScanEndReply{3}),
                                  ReplyBody(SyncReply{3, 1}),         ReplyBody(NameReply{3, "ABCDEF"}),
                                  ReplyBody(SettingsReply{3, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
                                  ReplyBody(SettingDoneReply{3, 1, 1})};
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        // Each body is cut by its last character; none of them confirms, stores or raises an
        // effect.
        DispatchBody(body.substr(0, body.size() - 1));
    }
    const Confirmed confirmed = watch.Take();
    EXPECT_FALSE(confirmed.scanStart || confirmed.scanEnd || confirmed.sync || confirmed.settingDone);
    // Squelch keeps its reset 0, so the short T frame stored nothing.
    EXPECT_EQ(Record(3).squelch, 0);
    EXPECT_TRUE(effects.Events().empty());
}

}  // namespace
