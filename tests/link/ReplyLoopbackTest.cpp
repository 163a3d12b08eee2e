// The reply decoder behind the real receive thread, fed by the test peer over
// loopback: the peer answers the hello and the status queries and then sends
// a burst of mixed replies; the tables end as the replies say and the panel
// effects come in reply order.

#include "link/CommandFrames.h"
#include "link/LinkExchanges.h"
#include "platform/MessageBoxes.h"
#include "tests/support/LoopbackLinkTest.h"
#include "tests/support/TempDatabase.h"

#include <cstdlib>

namespace {

using namespace testpeer;

using ReplyLoopback = linktest::LoopbackLinkTest;

TEST_F(ReplyLoopback, BurstOfMixedRepliesEndsInTheExpectedTables) {
    // The RXID move in the burst is stored in Device1 before the tables follow.
    const testsupport::TempDatabase database("insert into Device1 (SerialID, ID, Name, Spare1, BandID, TypeID, Port, "
                                             "Spare2) values (103, 3, 'RX3', 0, '', 0, 0, 0), "
                                             "(104, 4, 'RX4', 0, '', 0, 1, 0);",
                                             testsupport::TempDatabase::Use::AsProgramDatabase);
    linktest::AddDevice(3, 0, 103);
    linktest::AddDevice(4, 1, 104);
    g_linkData.scan.scanning = 1;

    // Every status query is answered with the receiver's status.
    peer.SetResponder('D', [](const std::string& query) {
        StatusReply status;
        status.rxid = std::atoi(query.substr(4, 2).c_str());
        status.mode = 1;
        status.channelOrKhz = 470000 + status.rxid;
        status.volume = 4;
        status.name = "RX" + std::to_string(status.rxid) + "   ";
        return std::vector<std::string>{BuildFrame(status)};
    });
    TheCommandService().SendHostAddress(1);
    ASSERT_TRUE(WaitForEffects(4));

    LevelReply level;
    level.rxid = 3;
    level.mode = 1;
    level.channelOrKhz = 470003;
    level.rf1Level = 0x21;
    level.battery = 5;
    ASSERT_TRUE(peer.SendRaw(BuildFrame(level) + BuildFrame(RxidChangeReply{4, 10, 1}) +
                             BuildFrame(SettingsReply{3, 1, 6, 0, 2, 0, 1, 0, 0, 0}) +
                             BuildFrame(NameReply{3, "RX3   "})));
    SweepReply sweep;
    sweep.levels[0] = 0x33;
    ASSERT_TRUE(peer.Send(sweep));
    ASSERT_TRUE(peer.Send(ScanPointReply{1, 1, 470500, 0x7F}));
    ASSERT_TRUE(peer.Send(NameReply{63, "END   "}));
    ASSERT_TRUE(WaitForEffects(10));
    // The peer answers before it records what it heard, so its thread may
    // still be catching up with the last port lists: hello, 2 queries, and
    // at least the last request's two lists. The lists go out through the
    // link's runner on the UI thread; once it is idle and the peer has the
    // moved receiver's list, all have arrived.
    const int port0[] = {3};
    const int port1[] = {10};
    EXPECT_TRUE(testsupport::PumpUntil([&] {
        const std::vector<std::string> texts = peer.ReceivedTexts();
        return TheLinkExchanges().Runner().Idle() && texts.size() >= 5 &&
               texts.back() == BuildPortListFrame(1, port1);
    }, kWaitMs));

    EXPECT_EQ(effects.Events(),
              std::vector<std::string>({"Connected", "StartPollTimer", "RefreshStrip 3", "RefreshStrip 4",
                                        "RefreshLevels 3", "RefreshIndicator 3", "UpdateIdLabel 4->10",
                                        "RefreshStrip 3", "UpdateNameLabel 3", "UpdateNameLabel 63"}));

    SharedTablesLock lock;
    EXPECT_EQ(g_sweepSettings.unitAnswered, 1);
    EXPECT_EQ(g_sweepSettings.centreKHz, 600000);
    EXPECT_EQ(g_deviceTable[0].id, 3);
    EXPECT_EQ(g_deviceTable[0].answered, 1);
    EXPECT_EQ(g_deviceTable[0].name, "RX3   ");
    EXPECT_EQ(g_deviceTable[0].frequencyKhz, 470003.0f);
    EXPECT_EQ(g_deviceTable[1].id, 10);
    EXPECT_EQ(g_deviceTable[1].previousId, 4);
    EXPECT_EQ(g_deviceTable[1].answered, 1);
    EXPECT_EQ(g_onlineReceivers.count, 2u);
    EXPECT_EQ(g_onlineReceivers.rxids[0], 3);
    EXPECT_EQ(g_onlineReceivers.rxids[1], 10);

    const ChannelStatus& r3 = g_linkData.status[3];
    EXPECT_EQ(r3.rf1Level, 0x21);
    EXPECT_EQ(r3.battery, 5);
    EXPECT_EQ(r3.squelch, 6);
    EXPECT_EQ(r3.volume, 2);
    EXPECT_EQ(r3.rxLock, 1);
    EXPECT_EQ(r3.online, 1);
    const ChannelStatus& r10 = g_linkData.status[10];
    EXPECT_EQ(r10.rxid, 10);
    EXPECT_EQ(r10.online, 1);
    EXPECT_EQ(r10.name, "RX4   ");
    EXPECT_EQ(r10.frequencyKhz, 470004.0f);
    EXPECT_EQ(g_linkData.status[4].rxid, -1);
    EXPECT_EQ(g_linkData.status[4].online, 0);

    const ScanBuffer& scan = g_linkData.scan;
    EXPECT_EQ(scan.pointCount, SWEEP_POINTS + 1);
    EXPECT_EQ(scan.pointLevel[0], 0x33);
    EXPECT_EQ(scan.pointLevel[SWEEP_POINTS], 0x7F);
    EXPECT_EQ(scan.pointFrequency[SWEEP_POINTS], 470500.0);
    EXPECT_EQ(scan.scanDone, 1);
    EXPECT_EQ(scan.sweepFrameCounter, 1);

    // The unit heard the hello, one status query per receiver and the port lists.
    const std::vector<std::string> heard = peer.ReceivedTexts();
    int queries = 0, lists = 0;
    for (const std::string& text : heard) {
        queries += text.rfind("%D03", 0) == 0 ? 1 : 0;
        lists += text.rfind("%L", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(queries, 2);
    // Three requests for the lists (each status, the RXID change), each sent
    // by the link with the receivers online when it goes out; one made while
    // another waits unsent is that one. The first has port 0 alone, or both
    // ports when the second status came in before it went; the last carries
    // the moved receiver.
    EXPECT_GE(lists, 2);
    EXPECT_LE(lists, 6);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[heard.size() - 2], BuildPortListFrame(0, port0));
    EXPECT_EQ(heard.back(), BuildPortListFrame(1, port1));
}

}  // namespace
