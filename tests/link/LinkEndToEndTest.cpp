// Link control against the test peer: connect, poll, offline check and
// disconnect over loopback.

#include "link/LinkExchanges.h"
#include "platform/UiThread.h"
#include "tests/support/PeerLinkFixture.h"

#include <cstdio>
#include <map>

namespace {

using linktest::DeviceRow;
using platform::MessageBoxKind;

// The name a receiver reports in its status: six bytes, as on the wire.
std::string ReportedName(int rxid) {
    char name[8];
    std::snprintf(name, sizeof name, "Mic-%02d", rxid);
    return name;
}

// A receiver's status reply frame.
std::string StatusReplyFrame(int rxid) {
    testpeer::StatusReply status;
    status.rxid = rxid;
    status.name = ReportedName(rxid);
    return testpeer::BuildFrame(status);
}

class LinkEndToEndTest : public linktest::PeerLinkFixture {
protected:
    void SetUp() override {
        PeerLinkFixture::SetUp();
        m_peer.SetResponder('D', [this](const std::string& query) { return AnswerStatusQuery(query); });
    }

    // The receiver answers from its n-th status query on (0: never).
    void AnswerFromQuery(int rxid, int n) {
        std::lock_guard lock(m_answerMutex);
        m_answerFrom[rxid] = n;
    }

    std::vector<std::string> AnswerStatusQuery(const std::string& query) {
        const int rxid = std::atoi(query.substr(4, 2).c_str());
        std::lock_guard lock(m_answerMutex);
        const int asked = ++m_asked[rxid];
        const auto it = m_answerFrom.find(rxid);
        if (it == m_answerFrom.end() || it->second == 0 || asked < it->second) return {};
        return {StatusReplyFrame(rxid)};
    }

    // One tick of the retry timer. Its period is longer than a round of a
    // few receivers takes on the wire, and a tick queues no round while the
    // one before is still leaving: the tick comes once the queue is empty.
    void TickPollRetry() {
        // The link's own timer sees what it has queued out on the wire.
        ASSERT_TRUE(testsupport::PumpUntil([] { return TheLinkExchanges().Runner().Idle(); }, kWaitMs));
        m_control.OnPollRetryTimer();
    }

    int HellosReceived() {
        int hellos = 0;
        for (const std::string& text : m_peer.ReceivedTexts()) hellos += testpeer::ParseHello(text) ? 1 : 0;
        return hellos;
    }

    bool ThreadEnded() {
        return testsupport::PumpUntil(
            [&] { return !g_receiveThreadRunning && m_control.ReceiveThread().CurrentState() ==
                                                        DeviceReceiveThread::State::Ended; },
            kWaitMs);
    }

private:
    std::mutex m_answerMutex;
    std::map<int, int> m_answerFrom;
    std::map<int, int> m_asked;
};

TEST_F(LinkEndToEndTest, ConnectPollOfflineAndDisconnect) {
    AddRows({{1, 3, "Three", "A1", 0}, {2, 5, "Five", "A1", 1}, {3, 7, "Seven", "B2", 0}});
    AnswerFromQuery(3, 1);
    AnswerFromQuery(7, 3);  // answers late
    m_host.visibleStrips = {3, 5, 7};

    Connect();
    ASSERT_TRUE(g_linkUp);
    EXPECT_EQ(m_host.searchDialogRuns, 1);
    EXPECT_EQ(m_host.stripReloads, 1);
    // Hello, 'X', the first query to each; 3 answers at once.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_host.pollTimerRunning && Answered(3); }));
    EXPECT_EQ(HellosReceived(), 1);
    EXPECT_TRUE(g_pollInProgress);

    TickPollRetry();
    TickPollRetry();  // the third query to 7
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Answered(7); }));
    int ticks = 2;
    while (m_host.pollTimerRunning && ticks < 20) {
        TickPollRetry();
        ++ticks;
    }
    EXPECT_EQ(ticks, 8);
    EXPECT_FALSE(g_pollInProgress);

    const int online[] = {3, 7};
    const std::string portList = BuildPortListFrame(0, online);
    // The lists go out when 7 answers and again when the poll ends.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Received(portList) == 2; }));
    EXPECT_EQ(Received(BuildStatusQueryFrame(5, 1)), 8);
    EXPECT_EQ(Received(BuildStatusQueryFrame(7, 0)), 3);
    EXPECT_EQ(Received(BuildStatusQueryFrame(3, 0)), 1);
    EXPECT_EQ(m_peer.ReceivedTexts().back(), portList);

    // Silence: nothing goes offline while a setting is busy, then one per tick.
    g_settingsBusy = true;
    m_clock.AdvanceMs(6000);
    m_control.OnOfflineCheckTimer();
    EXPECT_TRUE(m_host.indicatorRefreshes.empty());
    g_settingsBusy = false;
    for (int tick = 0; tick < 3; ++tick) m_control.OnOfflineCheckTimer();
    EXPECT_EQ(m_host.indicatorRefreshes, (std::vector<int>{3, 7}));

    {
        SharedTablesLock lock;
        g_deviceTable[0].name = "O'Brie";  // as the receiver reported it
    }
    m_peer.ClearReceived();
    g_pendingAction = ACTION_DISCONNECT;
    ASSERT_TRUE(TickUntilClosed());
    EXPECT_FALSE(g_linkUp);
    ASSERT_TRUE(m_peer.WaitForReceived(1, kWaitMs));
    EXPECT_EQ(m_peer.ReceivedTexts(), std::vector<std::string>{BuildStopReportsFrame()});
    EXPECT_EQ(StoredRows(), (std::vector<DeviceRow>{{1, 3, "O'Brie", "A1", 0},
                                                    {2, 5, "Five", "A1", 1},
                                                    {3, 7, ReportedName(7), "B2", 0}}));
    EXPECT_EQ(g_deviceCount, 0);
    EXPECT_TRUE(ThreadEnded());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LinkEndToEndTest, ConnectWhileLinkedThenCancelEndsTheLinkAndTheNextConnectLinksAgain) {
    AddRows({{1, 3, "Three", "A1", 0}});
    AnswerFromQuery(3, 1);
    Connect();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Answered(3); }));

    m_host.searchResult = IDCANCEL;
    Connect();
    ASSERT_TRUE(TickUntilClosed());
    EXPECT_EQ(m_host.searchDialogRuns, 2);
    EXPECT_FALSE(g_linkUp);
    EXPECT_TRUE(ThreadEnded());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Received(BuildStopReportsFrame()) == 1; }));
    EXPECT_EQ(HellosReceived(), 1);

    // The stop request of that disconnect does not end the next link's thread.
    m_host.searchResult = IDOK;
    Connect();
    ASSERT_TRUE(g_linkUp);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Answered(3); }));
    EXPECT_EQ(HellosReceived(), 2);
    EXPECT_EQ(m_control.ReceiveThread().CurrentState(), DeviceReceiveThread::State::Receiving);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LinkEndToEndTest, APeerThatNeverAnswersTheHelloLeavesTheLinkUsable) {
    m_peer.SetResponder('X', {});
    AddRows({{1, 3, "Three", "A1", 0}});
    Connect();
    ASSERT_TRUE(g_linkUp);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return HellosReceived() == 1; }));

    m_control.OnRefreshDevice();
    EXPECT_TRUE(g_pollInProgress);
    for (int tick = 0; tick < 3; ++tick) TickPollRetry();
    m_control.OnRefreshDevice();
    EXPECT_EQ(BoxTexts(MessageBoxKind::Standard), std::vector<std::string>{"Already sending."});
    ASSERT_TRUE(m_peer.WaitForReceived(2, kWaitMs));
    EXPECT_EQ(Received(BuildStatusQueryFrame(3, 0)), 1);

    m_control.Disconnect();
    ASSERT_TRUE(TickUntilClosed());
    EXPECT_FALSE(g_pollInProgress);
    EXPECT_TRUE(ThreadEnded());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Received(BuildStopReportsFrame()) == 1; }));
}

TEST_F(LinkEndToEndTest, RepliesForReceiversNotInTheTableMixNothingUp) {
    AddRows({{1, 3, "Three", "A1", 0}, {2, 4, "Four", "B2", 1}});
    AnswerFromQuery(3, 1);
    AnswerFromQuery(4, 1);
    m_host.visibleStrips = {3, 4};
    Connect();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Answered(3) && Answered(4); }));
    ASSERT_TRUE(m_peer.SendRaw(StatusReplyFrame(40)));
    ASSERT_TRUE(m_peer.SendRaw(testpeer::BuildReply('S', "4E99") + "garbage#"));
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        SharedTablesLock lock;
        return g_linkData.status[40].online != 0;
    }));
    TickPollRetry();
    EXPECT_FALSE(g_pollInProgress);

    m_clock.AdvanceMs(6000);
    for (int tick = 0; tick < 3; ++tick) m_control.OnOfflineCheckTimer();
    EXPECT_EQ(m_host.indicatorRefreshes, (std::vector<int>{3, 4, 40}));

    m_control.Disconnect();
    ASSERT_TRUE(TickUntilClosed());
    EXPECT_EQ(StoredRows(),
              (std::vector<DeviceRow>{{1, 3, ReportedName(3), "A1", 0}, {2, 4, ReportedName(4), "B2", 1}}));
    EXPECT_TRUE(ThreadEnded());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(LinkEndToEndTest, AFailedSocketIsReportedAndTheLinkStaysDown) {
    AddRows({{1, 3, "Three", "A1", 0}});
    platform::UdpSocket blocker;
    ASSERT_TRUE(blocker.Open({linktest::ProgramAddress(), m_peer.Port(), false, false}));

    Connect();
    EXPECT_FALSE(g_linkUp);
    testsupport::PumpPending();
    const auto texts = BoxTexts(MessageBoxKind::Standard);
    ASSERT_EQ(texts.size(), 1u);
    // The first line stands as it is; the second names the port that was taken.
    EXPECT_EQ(texts[0].substr(0, texts[0].find('\n')), "Winsock error!");
    EXPECT_NE(texts[0].find(linktest::ProgramAddress() + ":" + std::to_string(m_peer.Port())), std::string::npos);
    EXPECT_EQ(m_boxes.Boxes().at(0).caption, "Warming");
    EXPECT_EQ(g_deviceCount, 0);
    EXPECT_EQ(m_host.stripReloads, 0);
    EXPECT_EQ(HellosReceived(), 0);
    m_control.Disconnect();
    EXPECT_EQ(BoxTexts(MessageBoxKind::Skinned), std::vector<std::string>{"Cannot connect!"});

    blocker.Close();
    AnswerFromQuery(3, 1);
    Connect();
    ASSERT_TRUE(g_linkUp);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Answered(3); }));
}

TEST_F(LinkEndToEndTest, SilentReceiversAreAskedRoundByRoundOnTheRetryTimer) {
    AddRows({{1, 2, "Two", "A1", 0}, {2, 4, "Four", "A1", 1}, {3, 6, "Six", "B2", 0}});
    Connect();
    ASSERT_TRUE(g_linkUp);
    // The hello's answer queued the first round and started the retries.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_host.pollTimerRunning.load(); }));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return m_peer.ReceivedTexts().size() >= 4; }));
    TickPollRetry();
    TickPollRetry();

    std::vector<std::string> expected;
    for (int round = 0; round < 3; ++round) {
        for (const auto& [rxid, port] : {std::pair{2, 0}, std::pair{4, 1}, std::pair{6, 0}})
            expected.push_back(BuildStatusQueryFrame(rxid, port));
    }
    ASSERT_TRUE(m_peer.WaitForReceived(1 + expected.size(), kWaitMs));
    const auto texts = m_peer.ReceivedTexts();
    EXPECT_TRUE(testpeer::ParseHello(texts.front()));
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), expected);
}

TEST_F(LinkEndToEndTest, CloseWhileLinkedSendsTheStopFrameAndEndsTheThreadOnTheLinksTicks) {
    AddRows({{1, 3, "Three", "A1", 0}});
    AnswerFromQuery(3, 1);
    Connect();
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Answered(3); }));
    // The answer's port lists have gone out: nothing of the poll is left to
    // leave after the stop frame.
    ASSERT_TRUE(testsupport::PumpUntil([&] {
        const auto texts = m_peer.ReceivedTexts();
        return std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("%L", 0) == 0; });
    }));

    g_closeRequested = true;
    ASSERT_TRUE(TickUntilClosed());
    EXPECT_FALSE(g_closeRequested);
    EXPECT_FALSE(g_linkUp);
    // Joined by the tick that ended the link: the frame may close as soon as it returns.
    EXPECT_FALSE(g_receiveThreadRunning);
    EXPECT_EQ(m_control.ReceiveThread().CurrentState(), DeviceReceiveThread::State::Ended);
    // It left before the socket closed.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return Received(BuildStopReportsFrame()) == 1; }));
    EXPECT_EQ(m_peer.ReceivedTexts().back(), BuildStopReportsFrame());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

}  // namespace
