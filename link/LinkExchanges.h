#pragma once
// The link's exchanges with the unit. An exchange is one object the link owns
// from its first frame to its last consequence:
//  - its frames, one sequence of the runner, the gaps held on the wire;
//  - the confirmation it awaits from one of its receivers, whose tickets are
//    armed by the frame it answers (the last one unless said otherwise):
//    only an answer raised after that frame left counts. The outcome is
//    decided once all its frames have left; the wait runs out
//    CONFIRMATION_LIMIT_MS after that;
//  - its follow-up, decided here on confirmation or timeout (the dialog may
//    have gone) and sent through the runner;
//  - its hold on "reports stopped", dropped once the follow-up has left.
// A dialog starts an exchange and observes its outcome through a slot it
// holds (the link keeps it weakly); closing the dialog never changes what
// goes on the wire.
//
// "Reports stopped" is a count of holds: a setting, a sweep, a band scan, a
// pick each keep one while they need the live reports quiet. g_settingsBusy
// is raised while any hold is kept and is written by nobody else. When the
// last hold drops the report lists go out through the runner; lists that
// anybody asks for meanwhile wait for that moment.
//
// Steps leave when due: a single-shot timer is armed for the runner's next
// due step; the link's 100 ms timer also ticks, for confirmations and
// timeouts. UI thread only, except RequestReportLists and RequestStatusPoll.

#include "link/ConfirmationRouter.h"
#include "link/SequenceRunner.h"
#include "platform/MessageWindow.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DeviceCommands;

class LinkExchanges : public platform::MessageWindow {
public:
    static constexpr int CONFIRMATION_LIMIT_MS = 10000;  // an unanswered exchange frees the offline check
    static constexpr UINT TIMER_NEXT_STEP = 1;

    using Step = SequenceRunner::Step;
    using Steps = std::deque<Step>;
    // Keeps the reports stopped while any copy of it lives.
    using Hold = std::shared_ptr<const void>;
    using Id = std::uint64_t;

    struct Outcome {
        bool confirmed = false;  // false: nobody answered in time (true when nothing was awaited)
        int result = 0;          // the sync result digit
    };
    // Held by the dialog that started an exchange; filled when it ends.
    struct OutcomeSlot {
        std::optional<Outcome> outcome;
    };
    struct Exchange {
        int target = SequenceRunner::WHOLE_UNIT;
        Steps steps;
        // Awaited from any of these receivers, in answer to the frame of the
        // step at awaitedStep (-1: the last step).
        std::optional<Confirmation> awaited;
        std::vector<int> answering;
        int awaitedStep = -1;
        int limitMs = CONFIRMATION_LIMIT_MS;
        bool holdsReports = true;
        // Frames the link sends once the outcome is known; decided then.
        std::function<Steps(const Outcome&)> followUp;
        std::weak_ptr<OutcomeSlot> observer;
    };

    explicit LinkExchanges(DeviceCommands& commands);
    ~LinkExchanges() override;

    SequenceRunner& Runner() { return m_runner; }
    ConfirmationRouter& Confirmations() { return m_router; }
    DeviceCommands& Commands() const { return m_runner.Commands(); }

    // Starts an exchange; 0 (nothing sent) while the link is ending.
    Id Run(Exchange exchange);
    // Frames on the runner without an awaited answer or a hold of their own.
    Id Start(int target, Steps steps, SequenceRunner::Done done = {});
    // Withdraws what a sequence has not handed over yet (SequenceRunner::Cancel).
    void Cancel(SequenceRunner::Id id);
    // An exchange for this receiver has not ended (frames, wait or follow-up).
    bool Running(int target) const;
    // Some exchange has not ended, or frames wait on the runner.
    bool Busy() const { return !m_exchanges.empty() || !m_runner.Idle(); }
    // Some exchange still has frames to send.
    bool Sending() const;
    // Runs action once no exchange for target is left; at once when none is.
    void AfterExchangesOf(int target, std::function<void()> action);

    Hold HoldReports();
    int Holds() const { return m_holds; }

    // The report lists through the runner, or when the last hold drops.
    // Any thread: from another one it is posted to the UI thread.
    void RequestReportLists();
    // The first round of a status poll through the runner. Any thread.
    void RequestStatusPoll();

    void Tick(std::int64_t nowMs);
    void OnTimer(UINT id) override;

    // The link is ending: no exchange starts, no lists are asked for; what
    // runs goes on so that its frames leave before the stop frame.
    void BeginEnd() { m_ending = true; }
    bool Ending() const { return m_ending; }
    // Ends the link now: drops what has not gone out, hands over the stop
    // frame last, and returns the receivers whose frames were dropped. Every
    // exchange left ends unconfirmed for its observer.
    std::vector<int> EndLink();
    // A new link starts (or a test): everything is forgotten, nothing sent.
    void Reset();

private:
    struct ExchangeState;

    void ReleaseHold();
    void Finish(ExchangeState& exchange, const Outcome& outcome);
    void RunDeferred();
    void ArmNextStep();

    SequenceRunner m_runner;
    ConfirmationRouter m_router;
    std::vector<std::shared_ptr<ExchangeState>> m_exchanges;
    std::vector<std::pair<int, std::function<void()>>> m_deferred;
    Id m_lastId = 0;
    int m_holds = 0;
    bool m_ending = false;
    bool m_silent = false;        // releases send nothing (the link ends or resets)
    bool m_inTick = false;
};

// The link's one set of exchanges, on the program's command service.
LinkExchanges& TheLinkExchanges();
