// The link's exchanges: holds on the reports and the busy flag derived from
// them, report lists that wait for the last hold, steps woken by the link's
// own single-shot timer, and actions that wait for a receiver's exchanges.

#include "app/DeviceTables.h"
#include "link/CommandFrames.h"
#include "link/LinkExchanges.h"
#include "link/DeviceCommands.h"
#include "link/LinkFlags.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/ClockedWireTransport.h"
#include "tests/support/EventLoop.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/RecordingTransport.h"
#include "tests/support/ScopedManualClock.h"
#include "tests/support/SharedStateReset.h"
#include "tests/support/TempDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>

namespace {

class LinkExchangesTest : public testing::Test {
protected:
    void SetUp() override {
        // A Delete acts on the program's database.
        ASSERT_TRUE(m_file.OpenAsProgramDatabase());
        SharedTablesLock lock;
        for (int rxid : {3, 7}) {
            DeviceEntry& entry = g_deviceTable[g_deviceCount++];
            entry = DeviceEntry{};
            entry.id = rxid;
            entry.answered = 1;
            g_onlineReceivers.Append(rxid);
        }
    }

    // A Delete that waits behind the exchanges of rxid and notes its run; its
    // receiver is in neither the table nor Device1, so the lists stay as they are.
    static ReceiverDeletion DeleteBehind(int rxid, std::function<void()> deleted) {
        return {200 + rxid, {rxid}, std::move(deleted)};
    }

    static std::vector<std::string> Lists() {
        const int online[] = {3, 7};
        return {BuildPortListFrame(0, online)};
    }

    testsupport::SharedStateReset m_sharedState;
    testsupport::TempDatabase m_file;
    testsupport::RecordedCommands m_sent;
};

TEST_F(LinkExchangesTest, TheBusyFlagFollowsTheHoldsAndTheLastOneToDropResumesTheReports) {
    LinkExchanges& exchanges = TheLinkExchanges();
    LinkExchanges::Hold setting = exchanges.HoldReports();
    LinkExchanges::Hold sweep = exchanges.HoldReports();
    EXPECT_EQ(exchanges.Holds(), 2);
    EXPECT_TRUE(g_settingsBusy);
    exchanges.RequestReportLists();  // asked for meanwhile: waits for the last hold
    setting.reset();
    EXPECT_TRUE(g_settingsBusy) << "the sweep still holds the reports";
    EXPECT_TRUE(m_sent.Frames().empty());
    LinkExchanges::Hold copy = sweep;
    sweep.reset();
    EXPECT_TRUE(g_settingsBusy) << "a copy of a hold holds";
    EXPECT_TRUE(m_sent.Frames().empty());
    copy.reset();
    EXPECT_EQ(exchanges.Holds(), 0);
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_EQ(m_sent.Frames(), Lists()) << "once, when the last hold dropped";
}

TEST_F(LinkExchangesTest, ListsAskedForOnAnotherThreadGoThroughTheRunnerOnTheUiThread) {
    std::thread receiver([] { TheLinkExchanges().RequestReportLists(); });
    receiver.join();
    EXPECT_TRUE(m_sent.Frames().empty()) << "nothing leaves from the other thread";
    ASSERT_TRUE(testsupport::PumpUntil([&] { return !m_sent.Frames().empty(); }));
    EXPECT_EQ(m_sent.Frames(), Lists());
}

// No tick of the link's 100 ms timer here: the single-shot timer armed for
// the next due step alone takes the sequence through its gaps.
TEST_F(LinkExchangesTest, StepsLeaveWhenDueWithoutTheLinksTick) {
    LinkExchanges& exchanges = TheLinkExchanges();
    bool done = false;
    exchanges.Start(3,
                    {{[](DeviceCommands& commands) { commands.SendStatusQuery(1, 0, 1); }, 30},
                     {[](DeviceCommands& commands) { commands.SendStatusQuery(2, 0, 1); }, 30},
                     {[](DeviceCommands& commands) { commands.SendStatusQuery(3, 0, 1); }, 0}},
                    [&done] { done = true; });
    EXPECT_EQ(m_sent.Frames().size(), 1u);
    EXPECT_TRUE(exchanges.IsTimerRunning(LinkExchanges::TIMER_NEXT_STEP));
    ASSERT_TRUE(testsupport::PumpUntil([&] { return done; }));
    EXPECT_EQ(m_sent.Frames().size(), 3u);
    EXPECT_FALSE(exchanges.IsTimerRunning(LinkExchanges::TIMER_NEXT_STEP)) << "nothing left to wake for";
}

TEST_F(LinkExchangesTest, AnActionWaitsForTheReceiversExchangeToEndItsConfirmationIncluded) {
    testsupport::ScopedManualClock clock;
    LinkExchanges& exchanges = TheLinkExchanges();
    LinkExchanges::Exchange setting;
    setting.target = 3;
    setting.steps = {{[](DeviceCommands& commands) { commands.SendStopReports(1); }, 100},
                     {[](DeviceCommands& commands) { commands.SendSetRxid(3, 9, 0, 1); }, 0}};
    setting.awaited = Confirmation::SettingDone;
    setting.answering = {3, 9};
    exchanges.Run(std::move(setting));
    std::vector<std::string> ran;
    exchanges.Delete(DeleteBehind(3, [&ran] { ran.push_back("after 3"); }));
    exchanges.Delete(DeleteBehind(7, [&ran] { ran.push_back("after 7"); }));
    EXPECT_EQ(ran, std::vector<std::string>{"after 7"}) << "nothing runs for 7";
    testsupport::RunLinkFor(clock, 200);
    EXPECT_EQ(ran.size(), 1u) << "its frames are out; it waits for the answer";
    RaiseConfirmation(Confirmation::SettingDone, 9);
    testsupport::RunLinkFor(clock, 10);
    EXPECT_EQ(ran, (std::vector<std::string>{"after 7", "after 3"}));
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_EQ(m_sent.Frames().back(), Lists().back());
}

// The pause the link asks after a frame inside a step (a poll round's): the
// runner hands the next step over at once, the wire keeps it back.
constexpr int kWirePauseMs = 500;

// An answer raised after the awaited frame was handed over but before it left
// answers an earlier frame: only one raised after it left counts.
TEST_F(LinkExchangesTest, AnAnswerRaisedBeforeItsFrameLeftIsNotTaken) {
    testsupport::ScopedManualClock clock;
    linktest::ClockedWireTransport wire;
    ScopedCommandTransport onWire(wire);
    LinkExchanges& exchanges = TheLinkExchanges();
    LinkExchanges::Exchange setting;
    setting.target = 3;
    setting.steps = {{[](DeviceCommands& commands) {
                          commands.SendStopReports(1);
                          commands.PauseAfterLast(kWirePauseMs);
                      }},
                     {[](DeviceCommands& commands) { commands.SendSetFrequency(3, "75300", 1, 1, 0, 1); }}};
    setting.awaited = Confirmation::SettingDone;
    setting.answering = {3};
    auto outcome = std::make_shared<LinkExchanges::OutcomeSlot>();
    setting.observer = outcome;
    exchanges.Run(std::move(setting));
    ASSERT_EQ(wire.Frames().size(), 2u) << "both frames are handed over at once";
    ASSERT_GT(wire.Frames()[1].leftMs, clock.MonotonicMs()) << "the awaited frame waits on the wire";

    clock.AdvanceMs(kWirePauseMs / 2);
    RaiseConfirmation(Confirmation::SettingDone, 3);  // the stop frame has left, the awaited one not
    testsupport::RunLinkFor(clock, kWirePauseMs);
    EXPECT_FALSE(outcome->outcome.has_value())
        << "an answer raised before the awaited frame left was taken for its answer";

    RaiseConfirmation(Confirmation::SettingDone, 3);
    testsupport::TickLink();
    ASSERT_TRUE(outcome->outcome.has_value()) << "the answer raised after the frame left was not taken";
    EXPECT_TRUE(outcome->outcome->confirmed);
}

// The single-shot timer wakes the runner when its next step is due, not later.
TEST_F(LinkExchangesTest, TheStepTimerIsArmedForWhenTheNextStepIsDue) {
    testsupport::ScopedManualClock clock;
    LinkExchanges& exchanges = TheLinkExchanges();
    exchanges.Start(3, {{[](DeviceCommands& commands) { commands.SendStatusQuery(1, 0, 1); }, 30},
                        {[](DeviceCommands& commands) { commands.SendStatusQuery(2, 0, 1); }, 0}});
    EXPECT_EQ(exchanges.TimerPeriod(LinkExchanges::TIMER_NEXT_STEP), std::optional<UINT>(30))
        << "the step timer is not armed for the next step's gap";
    clock.AdvanceMs(20);
    testsupport::TickLink();
    EXPECT_EQ(exchanges.TimerPeriod(LinkExchanges::TIMER_NEXT_STEP), std::optional<UINT>(10))
        << "the step timer is not armed for what is left of the gap";
}

// Lists asked for while a sequence runs (one without a hold on the reports)
// go through the runner: after its last frame, never between two of its steps.
TEST_F(LinkExchangesTest, ListsAskedForWhileASequenceRunsLeaveAfterIt) {
    testsupport::ScopedManualClock clock;
    LinkExchanges& exchanges = TheLinkExchanges();
    exchanges.Start(3, {{[](DeviceCommands& commands) { commands.SendStatusQuery(1, 0, 1); }, 100},
                        {[](DeviceCommands& commands) { commands.SendStatusQuery(2, 0, 1); }, 0}});
    exchanges.RequestReportLists();
    testsupport::RunLinkFor(clock, 200);
    std::vector<std::string> expected{BuildStatusQueryFrame(1, 0), BuildStatusQueryFrame(2, 0)};
    for (const std::string& list : Lists()) expected.push_back(list);
    EXPECT_EQ(m_sent.Frames(), expected) << "the report lists did not go through the runner";
}

// A faulty unit's flood of status replies asks for the lists each time: a
// request still queued and unsent answers every later one.
TEST_F(LinkExchangesTest, ListRequestsMergeWhileOneIsQueuedAndUnsent) {
    testsupport::ScopedManualClock clock;
    LinkExchanges& exchanges = TheLinkExchanges();
    exchanges.Start(3, {{[](DeviceCommands& commands) { commands.SendStatusQuery(1, 0, 1); }, 100}});
    for (int reply = 0; reply < 2000; ++reply) exchanges.RequestReportLists();
    EXPECT_EQ(exchanges.Runner().Targets().size(), 2u) << "one list request waits behind the query";
    testsupport::RunLinkFor(clock, 200);
    std::vector<std::string> expected{BuildStatusQueryFrame(1, 0)};
    for (const std::string& list : Lists()) expected.push_back(list);
    EXPECT_EQ(m_sent.Frames(), expected);

    // Once handed over, a request is no longer waiting: the next one is new.
    exchanges.RequestReportLists();
    EXPECT_EQ(m_sent.Frames().size(), expected.size() + Lists().size());
}

// A list request handed over whose frame has not left yet is no longer
// waiting either: lists asked for then come again, read from the tables
// after the change that asked for them.
TEST_F(LinkExchangesTest, ListRequestsDoNotMergeIntoOneAlreadyHandedOver) {
    testsupport::ScopedManualClock clock;
    linktest::ClockedWireTransport wire;
    ScopedCommandTransport onWire(wire);
    LinkExchanges& exchanges = TheLinkExchanges();
    exchanges.Start(3, {{[](DeviceCommands& commands) { commands.SendStatusQuery(1, 0, 1); }, 100}});
    exchanges.RequestReportLists();
    clock.AdvanceMs(100);
    testsupport::TickLink();
    ASSERT_EQ(wire.Frames().size(), 2u) << "the lists were not handed over when the query's gap ran out";
    ASSERT_FALSE(exchanges.Runner().Idle()) << "the lists' frame left at once: this case cannot tell";
    exchanges.RequestReportLists();
    EXPECT_EQ(exchanges.Runner().Targets().size(), 2u)
        << "lists asked for after a request was handed over were merged into it";
    testsupport::RunLinkFor(clock, 200);
    std::vector<std::string> frames;
    for (const linktest::ClockedWireTransport::WireFrame& frame : wire.Frames()) frames.push_back(frame.frame);
    std::vector<std::string> expected{BuildStatusQueryFrame(1, 0)};
    for (int twice = 0; twice < 2; ++twice) {
        for (const std::string& list : Lists()) expected.push_back(list);
    }
    EXPECT_EQ(frames, expected);
}

// From the start of the link's end until the next link starts, nothing new
// starts: exchanges, sequences and queries are refused and send nothing,
// their done runs at once; the frames of an exchange already running go out
// until the link has ended. A Delete confirmed meanwhile waits for the link's
// end to store it with the device table, never on the window's thread.
TEST_F(LinkExchangesTest, NothingStartsFromTheLinksEndUntilTheNextLink) {
    testsupport::ScopedManualClock clock;
    LinkExchanges& exchanges = TheLinkExchanges();
    const auto setName = [](int rxid) {
        return LinkExchanges::Steps{{[rxid](DeviceCommands& commands) { commands.SendSetName(rxid, "NEW   ", 0, 1); }}};
    };
    const auto tryEverything = [&](const char* when) {
        SCOPED_TRACE(when);
        LinkExchanges::Exchange exchange;
        exchange.target = 7;
        exchange.steps = setName(7);
        EXPECT_EQ(exchanges.Run(std::move(exchange)), 0u);
        bool done = false;
        EXPECT_EQ(exchanges.Start(7, setName(7), [&done] { done = true; }), 0u);
        EXPECT_TRUE(done) << "a refused start left its done waiting";
        EXPECT_EQ(exchanges.StartQueries(setName(7)), 0u);
        exchanges.RequestReportLists();
        exchanges.RequestStatusPoll();
        bool deleted = false;
        EXPECT_EQ(exchanges.Delete(DeleteBehind(7, [&deleted] { deleted = true; })), LinkExchanges::DeleteResult::Waiting);
        EXPECT_FALSE(deleted) << "a Delete ran on the window's thread while the link ended";
        EXPECT_TRUE(exchanges.Deleting(207));
        EXPECT_FALSE(exchanges.Accepting());
    };
    LinkExchanges::Exchange running;
    running.target = 3;
    running.steps = setName(3);
    running.awaited = Confirmation::SettingDone;
    running.answering = {3};
    ASSERT_NE(exchanges.Run(std::move(running)), 0u);
    testsupport::RunLinkFor(clock, 10);
    const std::size_t before = m_sent.Frames().size();

    exchanges.BeginEnd();
    EXPECT_NE(exchanges.Continue(3, setName(3)), 0u) << "a running exchange's frames are refused while the link ends";
    const std::size_t continued = m_sent.Frames().size();
    EXPECT_EQ(continued, before + 1);
    tryEverything("while the link ends");
    exchanges.EndLink();
    EXPECT_EQ(exchanges.Continue(3, setName(3)), 0u) << "frames went out on a link that has ended";
    tryEverything("after the link ended");
    EXPECT_FALSE(g_settingsBusy) << "a hold outlived its link";
    EXPECT_EQ(exchanges.Holds(), 0);
    EXPECT_EQ(m_sent.Frames().size(), continued + 1) << "only the stop frame goes out";
    EXPECT_EQ(m_sent.Frames().back(), BuildStopReportsFrame());

    // The link's end takes them; the next link starts with none waiting.
    EXPECT_EQ(exchanges.Deletions().TakeForLinkEnd().size(), 2u);
    exchanges.Reset();  // the next link
    EXPECT_TRUE(exchanges.Accepting());
    EXPECT_NE(exchanges.Start(7, setName(7)), 0u);
}

// An exchange that awaits no answer is done once its frames have left. The
// link's end cuts one whose frames have not all left: it ends unconfirmed,
// its follow-up is never decided as confirmed, and nothing of it is handed
// over, inside the link's end or after its stop frame; nor is what the done
// of a sequence the link's end drops would continue.
TEST_F(LinkExchangesTest, AnExchangeTheLinksEndCutsIsNeverConfirmedAndNothingFollowsTheStopFrame) {
    using Slot = std::shared_ptr<LinkExchanges::OutcomeSlot>;
    const auto cutSteps = [] {
        return LinkExchanges::Steps{{[](DeviceCommands& commands) { commands.SendSetName(3, "NEW   ", 0, 1); }, 400},
                                    {[](DeviceCommands& commands) { commands.SendSetRxid(3, 9, 0, 1); }}};
    };
    const auto query = [] {
        return LinkExchanges::Steps{{[](DeviceCommands& commands) { commands.SendStatusQuery(3, 0, 1); }, 100},
                                    {[](DeviceCommands& commands) { commands.SendStatusQuery(3, 0, 1); }}};
    };
    const struct {
        const char* what;
        std::function<void(std::vector<bool>& decided, const Slot& observed)> start;
        bool observed;
    } cases[] = {
        {"an exchange awaiting nothing, with a follow-up",
         [&](std::vector<bool>& decided, const Slot& observed) {
             LinkExchanges::Exchange cut;
             cut.target = 3;
             cut.steps = cutSteps();
             cut.followUp = [&decided, &query](const LinkExchanges::Outcome& outcome) {
                 decided.push_back(outcome.confirmed);
                 return query();
             };
             cut.observer = observed;
             ASSERT_NE(TheLinkExchanges().Run(std::move(cut)), 0u);
         },
         true},
        {"a sequence whose done continues it",
         [&](std::vector<bool>&, const Slot&) {
             ASSERT_NE(TheLinkExchanges().Start(3, cutSteps(), [&query] { TheLinkExchanges().Continue(3, query()); }),
                       0u);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ResetSharedState();
        m_sent.Clear();
        testsupport::ScopedManualClock clock;
        LinkExchanges& exchanges = TheLinkExchanges();
        std::vector<bool> decided;
        const Slot observed = std::make_shared<LinkExchanges::OutcomeSlot>();
        ASSERT_NO_FATAL_FAILURE(c.start(decided, observed));
        testsupport::RunLinkFor(clock, 100);
        ASSERT_EQ(m_sent.Frames(), std::vector<std::string>{BuildSetNameFrame(3, "NEW   ", 0)});

        exchanges.BeginEnd();
        const std::vector<LinkExchanges::Unfinished> unfinished = exchanges.EndLink();
        EXPECT_EQ(std::count(decided.begin(), decided.end(), true), 0) << "its follow-up was decided as confirmed";
        if (c.observed) {
            ASSERT_TRUE(observed->outcome.has_value()) << "the cut exchange's observer was told nothing";
            EXPECT_FALSE(observed->outcome->confirmed) << "the cut exchange was reported confirmed";
        }
        ASSERT_EQ(unfinished.size(), 1u);
        EXPECT_EQ(unfinished[0].rxid, 3);
        EXPECT_TRUE(unfinished[0].framesCut);
        testsupport::RunLinkFor(clock, 1000);
        EXPECT_EQ(m_sent.Frames(),
                  (std::vector<std::string>{BuildSetNameFrame(3, "NEW   ", 0), BuildStopReportsFrame()}))
            << "a frame went out at the link's end that it had cut";
        EXPECT_TRUE(exchanges.Runner().Idle());
        EXPECT_EQ(exchanges.Holds(), 0);
    }
}

// A hold kept past the link it was taken under neither keeps the next link's
// reports stopped nor counts against its holds when it drops.
TEST_F(LinkExchangesTest, HoldsBelongToOneLink) {
    LinkExchanges& exchanges = TheLinkExchanges();
    LinkExchanges::Hold leaked = exchanges.HoldReports();
    exchanges.Reset();  // a new link
    EXPECT_EQ(exchanges.Holds(), 0) << "the count of holds was not reset for the new link";
    EXPECT_FALSE(g_settingsBusy);

    LinkExchanges::Hold current = exchanges.HoldReports();
    leaked.reset();
    EXPECT_EQ(exchanges.Holds(), 1) << "a hold of the old link dropped one of the new link's";
    EXPECT_TRUE(g_settingsBusy);
    EXPECT_TRUE(m_sent.Frames().empty());
    current.reset();
    EXPECT_EQ(exchanges.Holds(), 0);
    EXPECT_FALSE(g_settingsBusy);
    EXPECT_EQ(m_sent.Frames(), Lists());
}

// A Set that moves the RXID ends once the unit has reported the move, so
// that what waits behind it (a Delete) finds the rows moved.
TEST_F(LinkExchangesTest, AnExchangeThatMovesTheRxidEndsWithTheUnitsReport) {
    testsupport::ScopedManualClock clock;
    LinkExchanges& exchanges = TheLinkExchanges();
    LinkExchanges::Exchange setting;
    setting.target = 3;
    setting.steps = {{[](DeviceCommands& commands) { commands.SendSetFrequency(3, "75300", 1, 1, 0, 1); }, 100},
                     {[](DeviceCommands& commands) { commands.SendSetRxid(3, 9, 0, 1); }}};
    setting.awaited = Confirmation::SettingDone;
    setting.awaitedStep = 0;
    setting.answering = {3, 9};
    setting.movesTo = 9;
    auto outcome = std::make_shared<LinkExchanges::OutcomeSlot>();
    setting.observer = outcome;
    exchanges.Run(std::move(setting));
    RaiseConfirmation(Confirmation::SettingDone, 3);
    testsupport::RunLinkFor(clock, 200);
    ASSERT_TRUE(outcome->outcome.has_value()) << "the outcome is the 'H''s";
    EXPECT_TRUE(exchanges.Running(3)) << "the exchange ended before the unit reported the move";
    RaiseConfirmation(Confirmation::RxidMove, 3);
    testsupport::TickLink();
    EXPECT_FALSE(exchanges.Running(3));

    // Without the report the exchange ends when the wait runs out.
    LinkExchanges::Exchange silent;
    silent.target = 4;
    silent.steps = {{[](DeviceCommands& commands) { commands.SendSetRxid(4, 10, 0, 1); }}};
    silent.movesTo = 10;
    exchanges.Run(std::move(silent));
    testsupport::RunLinkFor(clock, LinkExchanges::CONFIRMATION_LIMIT_MS - 100);
    EXPECT_TRUE(exchanges.Running(4));
    testsupport::RunLinkFor(clock, 200);
    EXPECT_FALSE(exchanges.Running(4));
}

// Receiver 3's setting has sent its frames and awaits its answer, which never
// comes; then receiver 7's exchange goes out and the unit answers it. A
// setting done, a sync result or a band scan's end is an answer of the unit:
// the reports resume, receiver 3's setting awaiting its own without holding
// them. A band scan's start or a move report is not one. A sweep keeps its
// own hold whatever answers come.
struct AnswerRow {
    const char* name;
    Confirmation awaited;   // what receiver 7's exchange awaits
    Confirmation raised;    // what the unit sends
    bool resumes;
};

using testsupport::PrintTo;

class AnAnswerOfTheUnit : public LinkExchangesTest, public testing::WithParamInterface<AnswerRow> {};

TEST_P(AnAnswerOfTheUnit, ResumesTheReportsUnlessItIsNoneOrASweepHoldsThem) {
    const AnswerRow& row = GetParam();
    for (const bool sweeping : {false, true}) {
        SCOPED_TRACE(sweeping ? "while a sweep runs" : "without a sweep");
        testsupport::ScopedManualClock clock;
        LinkExchanges& exchanges = TheLinkExchanges();
        exchanges.Reset();
        LinkExchanges::Hold sweep = sweeping ? exchanges.HoldReports() : nullptr;
        const auto run = [&exchanges](int rxid, Confirmation awaited, std::optional<int> movesTo) {
            LinkExchanges::Exchange exchange;
            exchange.target = rxid;
            exchange.steps = {
                {[rxid](DeviceCommands& commands) { commands.SendSetFrequency(rxid, "75300", 1, 1, 0, 1); }, 100}};
            exchange.awaited = awaited;
            exchange.answering = {rxid};
            exchange.movesTo = movesTo;
            ASSERT_NE(exchanges.Run(std::move(exchange)), 0u);
        };
        ASSERT_NO_FATAL_FAILURE(run(3, Confirmation::SettingDone, std::nullopt));
        testsupport::RunLinkFor(clock, 200);
        const bool move = row.raised == Confirmation::RxidMove;
        ASSERT_NO_FATAL_FAILURE(run(7, row.awaited, move ? std::optional<int>(9) : std::nullopt));
        testsupport::RunLinkFor(clock, 200);
        // The recorder keeps counting: its count is the frames' wire numbers.
        const std::size_t before = m_sent.Frames().size();
        const auto sentSince = [this, before] {
            const std::vector<std::string> frames = m_sent.Frames();
            return std::vector<std::string>(frames.begin() + static_cast<std::ptrdiff_t>(before), frames.end());
        };
        RaiseConfirmation(row.raised, 7);
        testsupport::RunLinkFor(clock, 200);

        EXPECT_TRUE(exchanges.Running(3)) << "receiver 3's setting no longer awaits its answer";
        const bool resumed = row.resumes && !sweeping;
        EXPECT_EQ(g_settingsBusy, !resumed);
        EXPECT_EQ(sentSince(), resumed ? Lists() : std::vector<std::string>{});
        if (!sweeping) continue;
        sweep.reset();
        EXPECT_EQ(g_settingsBusy, !row.resumes) << "after the sweep's hold dropped";
        EXPECT_EQ(sentSince(), row.resumes ? Lists() : std::vector<std::string>{});
    }
}

const AnswerRow kAnswerRows[] = {
    {"setting done", Confirmation::SettingDone, Confirmation::SettingDone, true},
    {"sync result", Confirmation::Sync, Confirmation::Sync, true},
    {"band scan end", Confirmation::ScanEnd, Confirmation::ScanEnd, true},
    {"band scan start", Confirmation::ScanStart, Confirmation::ScanStart, false},
    {"move report", Confirmation::SettingDone, Confirmation::RxidMove, false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, AnAnswerOfTheUnit, testing::ValuesIn(kAnswerRows),
                         [](const testing::TestParamInfo<AnswerRow>& info) { return "Row" + std::to_string(info.index); });

}  // namespace
