#pragma once
// The link's exchanges with the unit. An exchange is one object the link owns
// from its first frame to its last consequence:
//  - its frames, one sequence of the runner, the gaps held on the wire;
//  - the confirmation it awaits from one of its receivers, whose tickets are
//    armed by the frame it answers (the last one unless said otherwise):
//    only an answer raised after that frame left counts, and of several
//    exchanges awaiting it from one receiver the newest takes it; the older
//    ones end then too, not confirmed (Outcome::answeredLater). The outcome
//    is decided once all its frames have left; the wait runs out
//    CONFIRMATION_LIMIT_MS after that;
//  - its follow-up, decided here on confirmation or timeout (the dialog may
//    have gone) and sent through the runner;
//  - its hold on "reports stopped", dropped once the follow-up has left, or
//    earlier, once its frames have left and the unit has answered any
//    exchange since (a setting done, a sync result, a band scan's end): it
//    then awaits its own answer without holding the reports;
//  - when it asks the receiver to take another RXID, the unit's report of
//    that move ('P'), which the receive thread stores whole before it is
//    raised. It does not decide the outcome; the exchange ends once it has
//    come, or CONFIRMATION_LIMIT_MS after the frames left.
// A dialog starts an exchange and observes its outcome through a slot it
// holds (the link keeps it weakly); closing the dialog never changes what
// goes on the wire.
//
// "Reports stopped" is a count of holds: a setting, a sweep, a band scan, a
// pick each keep one while they need the live reports quiet. g_settingsBusy
// is raised while any hold is kept and is written by nobody else. When the
// last hold drops the report lists go out through the runner; lists that
// anybody asks for meanwhile wait for that moment, and lists asked for while
// a request for them is still queued and unsent are that request. Holds
// belong to one link: a new link starts with none, and a hold taken under an
// earlier link changes nothing when it drops.
//
// Status queries and report lists are queries: at the link's end those not
// yet on the wire are dropped, while the exchanges' frames still go out.
//
// From the start of the link's end (BeginEnd) until the next link starts
// (Reset) nothing new starts: Run, Start and the queries refuse and send
// nothing. Only the frames of an exchange already running (Continue: a
// follow-up, a sweep's stop, a band scan's restore) still go out, and only
// until the link has ended (EndLink).
//
// A Delete the operator confirmed is the link's too (ReceiverDeletions.h):
// it runs once no exchange of its receiver is left. At once, as the
// operator's OK, on the program's connection; once the exchanges it waited
// for have ended, with nobody pressing anything, on the link's ticks without
// waiting for the database (DeletionTries.h). From the start of the link's
// end it waits for the link's end instead, those still tried too, which
// stores it with the device table (DeviceTableStore.h) once the receive
// thread has ended: the window never waits for the database there.
//
// Steps leave when due: a single-shot timer is armed for the runner's next
// due step; the link's 100 ms timer also ticks, for confirmations and
// timeouts. UI thread only, except RequestReportLists and RequestStatusPoll.

#include "link/ConfirmationRouter.h"
#include "link/DeletionTries.h"
#include "link/ReceiverDeletions.h"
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
        // Not confirmed because the answer went to a newer exchange that
        // awaited it from the same receiver (a retry): the unit did take a
        // setting, the newer exchange reports it, and this one shows nothing.
        bool answeredLater = false;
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
        // The last step asks the receiver (target) to take this RXID.
        std::optional<int> movesTo;
    };
    // What the link's end left open for one receiver.
    struct Unfinished {
        int rxid = 0;
        bool framesCut = false;        // some of its frames never went out
        bool unconfirmed = false;      // its frames went out, its answer did not come
        std::optional<int> movingTo;   // asked to take this RXID; the unit has not said it did
        // The serials the receiver's table entries carried when its first
        // exchange left open started: they find it after a move or a Delete.
        std::vector<int> serials;
    };

    explicit LinkExchanges(DeviceCommands& commands);
    ~LinkExchanges() override;

    SequenceRunner& Runner() { return m_runner; }
    ConfirmationRouter& Confirmations() { return m_router; }
    DeviceCommands& Commands() const { return m_runner.Commands(); }

    // New work is taken: a link has started (Reset) and is not ending.
    bool Accepting() const { return !m_ending && !m_ended; }
    // Starts an exchange; 0 (nothing sent) unless Accepting.
    Id Run(Exchange exchange);
    // Frames on the runner without an awaited answer or a hold of their own;
    // 0 (nothing sent, done run at once) unless Accepting.
    Id Start(int target, Steps steps, SequenceRunner::Done done = {});
    // More frames of an exchange already running (its stop, its restore):
    // they go out while the link ends too; once it has ended they are
    // dropped (0, done run at once).
    Id Continue(int target, Steps steps, SequenceRunner::Done done = {});
    // A status query round: on the runner like Start, dropped by the link's
    // end while not on the wire.
    Id StartQueries(Steps steps);
    // Withdraws what a sequence has not handed over yet (SequenceRunner::Cancel).
    void Cancel(SequenceRunner::Id id);
    // An exchange for this receiver has not ended (frames, wait or follow-up).
    bool Running(int target) const;
    // Some exchange has not ended, or frames wait on the runner.
    bool Busy() const { return !m_exchanges.empty() || !m_runner.Idle(); }
    // Some exchange still has frames to send.
    bool Sending() const;
    enum class DeleteResult { Deleted, Refused, Waiting };
    // A Delete the operator confirmed: at once when no exchange of its RXIDs
    // runs and the link is not ending (Refused when the database kept the
    // rows; the operator is told), else Waiting, until those exchanges have
    // ended (then tried on the ticks) or, from the start of the link's end,
    // for the link's end.
    DeleteResult Delete(ReceiverDeletion deletion);
    // A confirmed Delete of the receiver with this serial waits, or is tried.
    bool Deleting(int serial) const { return m_deletions.Waiting(serial) || m_deletionTries.Trying(serial); }
    ReceiverDeletions& Deletions() { return m_deletions; }

    Hold HoldReports();
    int Holds() const { return m_holds; }

    // The report lists through the runner, or when the last hold drops.
    // Any thread: from another one it is posted to the UI thread.
    void RequestReportLists();
    // The first round of a status poll through the runner. Any thread.
    void RequestStatusPoll();

    void Tick(std::int64_t nowMs);
    void OnTimer(UINT id) override;

    // The link is ending: no exchange starts, no lists are asked for, the
    // queries not on the wire yet are dropped; the exchanges go on so that
    // their frames leave before the stop frame and their answers come in.
    // The Deletes still tried wait for the link's end.
    void BeginEnd();
    bool Ending() const { return m_ending; }
    // Ends the link now: drops what has not gone out, hands over the stop
    // frame last, and returns what was left open, one entry per receiver.
    // Every exchange left ends unconfirmed for its observer, its follow-up
    // not decided. Nothing is handed over from here but the stop frame, and
    // nothing starts afterwards until Reset; the holds end with the link.
    // The Deletes that waited, and those confirmed until the link's end takes
    // them (ReceiverDeletions::TakeForLinkEnd), wait for the device table's
    // store.
    std::vector<Unfinished> EndLink();
    // A new link starts (or a test): everything is forgotten, nothing sent.
    // No Delete waits then: the link's end has taken them.
    void Reset();

private:
    struct ExchangeState;

    Id Queue(int target, Steps steps, SequenceRunner::Done done);
    void EndHolds();
    void ReleaseHold(std::uint64_t link);
    void Finish(ExchangeState& exchange, const Outcome& outcome);
    void EndIfMoveSettled(ExchangeState& exchange, std::int64_t nowMs);
    void DropQueries();
    void RunDeletions();
    DeleteResult RunDeletion(const ReceiverDeletion& deletion);
    void LeaveDeletionsToLinkEnd();
    void ArmNextStep();

    SequenceRunner m_runner;
    ConfirmationRouter m_router;
    std::vector<std::shared_ptr<ExchangeState>> m_exchanges;
    ReceiverDeletions m_deletions;
    DeletionTries m_deletionTries;  // Deletes whose exchanges ended, being stored
    std::vector<SequenceRunner::Id> m_queries;  // status rounds and report lists on the runner
    SequenceRunner::Id m_queuedLists = 0;       // report lists not handed over yet
    Id m_lastId = 0;
    std::uint64_t m_link = 0;  // counts the links; a hold belongs to the one it was taken under
    int m_holds = 0;
    bool m_ending = false;
    bool m_ended = true;          // no link has started since the last one ended
    bool m_silent = false;        // releases send nothing (the link ends or resets)
    bool m_inTick = false;
};

// The link's one set of exchanges, on the program's command service.
LinkExchanges& TheLinkExchanges();
