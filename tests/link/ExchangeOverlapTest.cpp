// Pairs of the link's exchanges started at offsets from each other, on the
// manual clock with a clocked wire: no frame of one sequence lands between
// two steps of another, every started exchange completes (or the link end
// names its receiver), the holds on the reports drop to zero, and the report
// lists leave only while nothing holds the reports.

#include "link/CommandFrames.h"
#include "link/LinkExchanges.h"
#include "tests/support/ClockedWireTransport.h"
#include "tests/support/LinkControlFixture.h"
#include "tests/support/LinkTicks.h"
#include "tests/support/ScopedManualClock.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The clocked wire, noting which sequence handed each frame over and
// whether the reports were held at that moment.
class LabelledWire : public linktest::ClockedWireTransport {
public:
    // One entry per frame handed to the wire, in order. RaiseDueAnswers treats entry i and the
    // base class's Frames()[i] as the same frame.
    struct Handed {
        std::string label;  // empty: the link's own (report lists, stop frame)
        std::string frame;
        bool reportsHeld = false;
    };

    // Records the label and whether g_settingsBusy held the reports at hand-over, then lets the
    // clocked wire take the frame and its gap.
    void SendFrame(const std::string& frame, int gapAfterMs) override {
        m_handed.push_back({m_label, frame, g_settingsBusy.load()});
        ClockedWireTransport::SendFrame(frame, gapAfterMs);
    }
    // Frame sets the label around each step and clears it afterwards, so anything the link sends
    // on its own between steps stays unlabelled.
    void Label(std::string label) { m_label = std::move(label); }
    const std::vector<Handed>& HandedFrames() const { return m_handed; }

private:
    std::string m_label;
    std::vector<Handed> m_handed;
};

// Start builds a labelled sequence for most kinds. Delete goes through LinkExchanges::Delete and
// Disconnect through LinkControl::Disconnect, so neither labels any frames.
enum class Kind { Set, Sync, Delete, Pick, SweepStartStop, BandScan, PollRetry, Disconnect };
// How the awaited confirmation is raised: 50 ms after the awaited frame left (InTime), 5 s after
// it (Late), never, or once before the exchange is run (Stale).
enum class Answer { InTime, Late, Stale, Never };

struct Started {
    Kind kind;
    // For the second sequence, the number of ms after the first sequence's start at which it
    // begins. A sweep also schedules its stop 1500 ms past this offset.
    int offsetMs;
    Answer answer = Answer::InTime;
};

struct Row {
    const char* what;
    Started first, second;
};

class ExchangeOverlapTest : public linktest::LinkControlFixture, public testing::WithParamInterface<Row> {
protected:
    void SetUp() override {
        LinkControlFixture::SetUp();
        // Puts four answered, online receivers 3 to 6 into the table under the lock, each with
        // serial 100 + rxid. The Delete rows rely on 103 being receiver 3's serial.
        g_linkUp = true;
        SharedTablesLock lock;
        for (int rxid : {3, 4, 5, 6}) {
            DeviceEntry& entry = g_deviceTable[g_deviceCount++];
            entry = DeviceEntry{};
            entry.id = rxid;
            entry.serialId = 100 + rxid;
            entry.answered = 1;
            g_onlineReceivers.Append(rxid);
        }
    }

    using Steps = LinkExchanges::Steps;

    // A step that labels its frame with the sequence it belongs to.
    LinkExchanges::Step Frame(const std::string& label, std::function<void(DeviceCommands&)> send, int gapMs) {
        // Captures label and send by value, so the step outlives the call that built it.
        return {[this, label, send](DeviceCommands& commands) {
                    m_wire.Label(label);
                    send(commands);
                    m_wire.Label({});
                },
                gapMs};
    }

    // An awaited exchange; its answer is raised as the row says.
    void RunAwaited(const std::string& label, int rxid, Confirmation kind, Steps steps, Answer answer,
                    int awaitedStep = -1) {
        LinkExchanges::Exchange exchange;
        exchange.target = rxid;
        exchange.steps = std::move(steps);
        exchange.awaited = kind;
        exchange.answering = {rxid};
        exchange.awaitedStep = awaitedStep;
        auto slot = std::make_shared<LinkExchanges::OutcomeSlot>();
        exchange.observer = slot;
        m_outcomes[label] = slot;
        // Raised before Run, so this confirmation exists before the exchange's frame has gone out.
        // The row expects the exchange not to take it as its answer.
        if (answer == Answer::Stale) RaiseConfirmation(kind, rxid);  // before its frame: not its answer
        // The 1-based position of the awaited frame among the exchange's labelled frames. With no
        // awaitedStep it is the last step (a two-step Sync waits for frame 2); awaitedStep 3 means
        // frame 4. This count assumes one frame per step.
        const int awaitedFrame = awaitedStep < 0 ? static_cast<int>(exchange.steps.size()) : awaitedStep + 1;
        TheLinkExchanges().Run(std::move(exchange));
        m_answers.push_back({label, rxid, kind, answer, awaitedFrame});
    }

    void Start(const Started& started, int index) {
        const std::string tag = std::to_string(index);
        LinkExchanges& exchanges = TheLinkExchanges();
        switch (started.kind) {
        case Kind::Set:
            // Five frames in all. The answer is awaited after SendSetFrequency, the fourth frame,
            // while SendSetRxid still follows it.
            RunAwaited("set" + tag, 3, Confirmation::SettingDone,
                       {Frame("set" + tag, [](DeviceCommands& c) { c.SendStopReports(1); }, 10),
                        Frame("set" + tag, [](DeviceCommands& c) { c.SendSetName(3, "NEW   ", 0, 1); }, 400),
                        Frame("set" + tag, [](DeviceCommands& c) { c.SendSettings(3, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1); }, 400),
                        Frame("set" + tag, [](DeviceCommands& c) { c.SendSetFrequency(3, "75300", 1, 1, 0, 1); }, 1000),
                        Frame("set" + tag, [](DeviceCommands& c) { c.SendSetRxid(3, 8, 0, 1); }, 0)},
                       started.answer, 3);
            break;
        case Kind::Sync:
            RunAwaited("sync" + tag, 4, Confirmation::Sync,
                       {Frame("sync" + tag, [](DeviceCommands& c) { c.SendStopReports(1); }, 50),
                        Frame("sync" + tag, [](DeviceCommands& c) { c.SendSync(4, 0, 1); }, 0)},
                       started.answer);
            break;
        case Kind::Delete:
            // 103 is receiver 3's serial. The callback's event is expected exactly once in
            // m_events by the end.
            exchanges.Delete({103, {3}, [this, tag] { m_events.push_back("delete" + tag); }});
            m_expectedEvents.push_back("delete" + tag);
            break;
        case Kind::Pick:
            RunAwaited("pick" + tag, 5, Confirmation::SettingDone,
                       {Frame("pick" + tag, [](DeviceCommands& c) { c.SendSweepRequest(1, 0, 0, 0, 600000, 32000, 0, 1); }, 200),
                        Frame("pick" + tag, [](DeviceCommands& c) { c.SendStopReports(1); }, 100),
                        Frame("pick" + tag, [](DeviceCommands& c) { c.SendSetFrequency(5, "72BF0", 1, 1, 0, 1); }, 0)},
                       started.answer);
            break;
        case Kind::SweepStartStop: {
            // The sweep holds the reports from its start until its stop has left.
            auto hold = std::make_shared<LinkExchanges::Hold>(exchanges.HoldReports());
            exchanges.Start(SequenceRunner::WHOLE_UNIT,
                            {Frame("sweep" + tag, [](DeviceCommands& c) { c.SendStopReports(1); }, 100),
                             Frame("sweep" + tag, [](DeviceCommands& c) { c.SendSweepRequest(1, 0, 0, 0, 600000, 32000, 1, 1); }, 0)});
            // RunFor runs this once 1500 ms past the sequence's offset have passed since the test
            // began. The stop sequence's completion callback resets the shared Hold, and the
            // test's end expects Holds() to be 0.
            m_later.push_back({started.offsetMs + 1500, [this, tag, hold] {
                                   TheLinkExchanges().Start(
                                       SequenceRunner::WHOLE_UNIT,
                                       {Frame("stop" + tag, [](DeviceCommands& c) { c.SendSweepRequest(1, 0, 0, 0, 600000, 32000, 0, 1); }, 0)},
                                       [hold] { hold->reset(); });
                               }});
            break;
        }
        case Kind::BandScan:
            RunAwaited("scan" + tag, 6, Confirmation::ScanEnd,
                       {Frame("scan" + tag, [](DeviceCommands& c) { c.SendStopReports(1); }, 1000),
                        Frame("scan" + tag, [](DeviceCommands& c) { c.SendBandScan(6, 1, 1, 0, 1); }, 0)},
                       started.answer);
            break;
        case Kind::PollRetry:
            // Not awaited, and aimed at receivers outside the table. Its three queries share one
            // step, so they must reach the wire with no other frame between them.
            exchanges.Start(SequenceRunner::WHOLE_UNIT, {Frame("poll" + tag, [](DeviceCommands& c) {
                                                              for (int rxid : {10, 11, 12}) {
                                                                  c.SendStatusQuery(rxid, 0, 1);
                                                                  c.PauseAfterLast(100);
                                                              }
                                                          }, 0)});
            break;
        case Kind::Disconnect:
            // Recorded so the end expects the stop frame last instead of a list, and skips the
            // answer check.
            m_control.Disconnect();
            m_disconnected = true;
            break;
        }
    }

    // Raises the answers due: in time 50 ms after the awaited frame left,
    // late 5 s after; never and stale ones not (the stale one was raised
    // before its frame).
    void RaiseDueAnswers() {
        // Finds when the awaitedFrame-th frame with this answer's label left the wire. Until that
        // frame has left and the delay has passed, the answer stays pending. Example: the frame
        // left at 1200 ms and the answer is InTime, so it is raised on the first call at 1250 ms
        // or later.
        const std::int64_t now = m_clock.MonotonicMs();
        for (PendingAnswer& pending : m_answers) {
            if (pending.raised || pending.answer == Answer::Never || pending.answer == Answer::Stale) continue;
            std::optional<std::int64_t> left;
            const std::vector<LabelledWire::Handed>& handed = m_wire.HandedFrames();
            int seen = 0;
            for (std::size_t i = 0; i < handed.size() && !left; ++i) {
                if (handed[i].label == pending.label && ++seen == pending.awaitedFrame) left = m_wire.Frames()[i].leftMs;
            }
            const int delay = pending.answer == Answer::InTime ? 50 : 5000;
            if (!left || now < *left + delay) continue;
            RaiseConfirmation(pending.kind, pending.rxid);
            pending.raised = true;
        }
    }

    void RunFor(int ms) {
        // Works in 10 ms steps. A count not divisible by 10 rounds up (30 gives 3 steps), and 0
        // runs no steps, so a second sequence at offset 0 starts right after the first.
        for (int elapsed = 0; elapsed < ms; elapsed += 10) {
            for (auto it = m_later.begin(); it != m_later.end();) {
                // Deferred actions fall due by time since the test began (m_startMs), not since
                // their own sequence started.
                if (m_clock.MonotonicMs() - m_startMs >= it->first) {
                    // The function is copied before erase, because erasing destroys the stored one
                    // that is about to run.
                    const std::function<void()> run = it->second;
                    it = m_later.erase(it);
                    run();
                } else {
                    ++it;
                }
            }
            // Order within each step: due actions, then due answers, then the clock moves 10 ms
            // and the link and timer 1 tick. An answer raised now is therefore seen by this same
            // step's ticks.
            RaiseDueAnswers();
            m_clock.AdvanceMs(10);
            testsupport::TickLink();
            m_control.OnPendingActionTimer();
        }
    }

    struct PendingAnswer {
        std::string label;
        int rxid;
        Confirmation kind;
        Answer answer;
        int awaitedFrame;  // the awaited frame is the exchange's n-th
        bool raised = false;
    };

    testsupport::ScopedManualClock m_clock;
    LabelledWire m_wire;
    // Sends the command service's frames to m_wire for the fixture's lifetime. It must be declared
    // after m_wire, which it refers to.
    ScopedCommandTransport m_onWire{m_wire};
    LinkControl m_control{m_host};
    std::int64_t m_startMs = 0;
    std::map<std::string, std::shared_ptr<LinkExchanges::OutcomeSlot>> m_outcomes;
    std::vector<PendingAnswer> m_answers;
    // Pairs of (ms since m_startMs, action). RunFor runs each action once and removes it.
    std::vector<std::pair<int, std::function<void()>>> m_later;
    std::vector<std::string> m_events, m_expectedEvents;
    bool m_disconnected = false;
};

TEST_P(ExchangeOverlapTest, KeepTheirFramesTogetherAndEndWithTheReportsResumed) {
    {
        const Row& row = GetParam();
        m_startMs = m_clock.MonotonicMs();
        Start(row.first, 1);
        RunFor(row.second.offsetMs);
        Start(row.second, 2);
        // 20 s leaves room for a late answer 5 s after its frame, plus every sequence's pauses, in
        // every row.
        RunFor(20000);

        // Each labelled sequence is one run of frames on the wire.
        const std::vector<LabelledWire::Handed>& handed = m_wire.HandedFrames();
        std::map<std::string, int> runs;
        for (std::size_t i = 0; i < handed.size(); ++i) {
            // A new run is counted whenever the label changes, including after an unlabelled
            // frame. So the link's own frames landing between two steps of one sequence also split
            // it.
            if (!handed[i].label.empty() && (i == 0 || handed[i - 1].label != handed[i].label)) ++runs[handed[i].label];
        }
        for (const auto& [label, count] : runs) EXPECT_EQ(count, 1) << label << " was cut into";
        // The lists leave only while nothing holds the reports.
        for (const LabelledWire::Handed& frame : handed) {
            // Frames starting with %L are the report lists. One handed over while g_settingsBusy
            // was set fails the row.
            if (frame.frame.starts_with("%L")) {
                EXPECT_FALSE(frame.reportsHeld) << "lists while held";
            }
        }
        // Every exchange ends: with an outcome, or named at the link's end.
        for (const auto& [label, slot] : m_outcomes) EXPECT_TRUE(slot->outcome.has_value()) << label;
        EXPECT_EQ(m_events, m_expectedEvents);
        EXPECT_EQ(TheLinkExchanges().Holds(), 0);
        EXPECT_FALSE(g_settingsBusy);
        EXPECT_TRUE(TheLinkExchanges().Runner().Idle());
        if (m_disconnected) {
            // After a Disconnect the stop frame must come last. Otherwise the last frame must be a
            // list, showing the reports were resumed.
            EXPECT_EQ(handed.back().frame, BuildStopReportsFrame()) << "the stop frame last";
        } else {
            EXPECT_TRUE(handed.back().frame.starts_with("%L")) << "the reports resumed at the end";
        }
        for (const auto& [label, slot] : m_outcomes) {
            if (m_disconnected) break;  // the link's end leaves nothing to confirm
            const auto answer = std::find_if(m_answers.begin(), m_answers.end(),
                                             [&](const PendingAnswer& pending) { return pending.label == label; });
            if (!slot->outcome || answer == m_answers.end()) continue;
            // An outcome is confirmed exactly when the answer was InTime or Late. Never and Stale
            // must end unconfirmed, the stale one because it came before its frame.
            EXPECT_EQ(slot->outcome->confirmed, answer->answer == Answer::InTime || answer->answer == Answer::Late)
                << label;
        }
    }
}

// The offset in each pair is the second sequence's, counted from the first sequence's start. The
// Disconnect rows end the link part-way through a sequence.
const Row kRows[] = {
    {"set, then sync 500 ms in", {Kind::Set, 0}, {Kind::Sync, 500}},
    {"set, then a delete of its receiver", {Kind::Set, 0}, {Kind::Delete, 300}},
    {"set answered late, then a pick", {Kind::Set, 0, Answer::Late}, {Kind::Pick, 200}},
    {"set never answered, then a sweep", {Kind::Set, 0, Answer::Never}, {Kind::SweepStartStop, 100}},
    {"sweep, then a pick answered in time", {Kind::SweepStartStop, 0}, {Kind::Pick, 300}},
    {"band scan, then a set", {Kind::BandScan, 0}, {Kind::Set, 50}},
    {"poll retry inside a set", {Kind::Set, 0}, {Kind::PollRetry, 20}},
    {"set with a stale answer, then a sync", {Kind::Set, 0, Answer::Stale}, {Kind::Sync, 1000}},
    {"disconnect one second into a set", {Kind::Set, 0}, {Kind::Disconnect, 1000}},
    {"pick, then disconnect at once", {Kind::Pick, 0}, {Kind::Disconnect, 0}},
    {"sync, then a band scan answered late", {Kind::Sync, 0}, {Kind::BandScan, 30, Answer::Late}},
};

// Rows are named by index because their descriptions contain spaces and commas, which test names
// may not.
INSTANTIATE_TEST_SUITE_P(Pairs, ExchangeOverlapTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return "Row" + std::to_string(info.index); });

}  // namespace
