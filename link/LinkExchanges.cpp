#include "link/LinkExchanges.h"

#include "app/CDeviceDatabase.h"
#include "app/DeviceTables.h"
#include "link/DeviceCommands.h"
#include "link/DeviceRowMove.h"
#include "link/LinkFlags.h"
#include "link/StatusPoll.h"
#include "platform/Clock.h"
#include "platform/UiThread.h"

#include <algorithm>
#include <cassert>
#include <utility>

struct LinkExchanges::ExchangeState {
    enum class Phase { Sending, Awaiting, FollowingUp, Ended };

    Id id = 0;
    int target = SequenceRunner::WHOLE_UNIT;
    Phase phase = Phase::Sending;
    std::vector<ConfirmationRouter::TicketPtr> awaited;
    int limitMs = CONFIRMATION_LIMIT_MS;
    std::int64_t framesLeftMs = 0;
    std::uint64_t lastFrame = 0;  // the wire number of its last frame
    std::function<Steps(const Outcome&)> followUp;
    std::weak_ptr<OutcomeSlot> observer;
    Hold hold;
    ConfirmationRouter::TicketPtr move;  // the unit's report of the RXID move asked for
    std::optional<int> movesTo;
    std::vector<int> serials;  // of the target's table entries when it started
    bool followedUp = false;
};

namespace {

std::int64_t NowMs() { return platform::CurrentClock().MonotonicMs(); }

std::vector<int> SerialsOf(int rxid) {
    std::vector<int> serials;
    SharedTablesLock lock;
    for (int i = 0; i < g_deviceCount; ++i) {
        if (g_deviceTable[i].id == rxid) serials.push_back(g_deviceTable[i].serialId);
    }
    return serials;
}

}  // namespace

LinkExchanges::LinkExchanges(DeviceCommands& commands) : m_runner(commands) {}

LinkExchanges::~LinkExchanges() {
    m_silent = true;
    m_exchanges.clear();
}

LinkExchanges::Id LinkExchanges::Run(Exchange exchange) {
    assert(platform::IsUiThread());
    if (!Accepting()) return 0;
    auto state = std::make_shared<ExchangeState>();
    state->id = ++m_lastId;
    state->target = exchange.target;
    if (exchange.target != SequenceRunner::WHOLE_UNIT) state->serials = SerialsOf(exchange.target);
    state->limitMs = exchange.limitMs;
    state->followUp = std::move(exchange.followUp);
    state->observer = std::move(exchange.observer);
    if (exchange.holdsReports) state->hold = HoldReports();
    if (exchange.movesTo && !exchange.steps.empty()) {
        state->movesTo = exchange.movesTo;
        state->move = m_router.Expect(Confirmation::RxidMove, exchange.target);
        exchange.steps.back().arms.push_back(state->move);
    }
    if (exchange.awaited && !exchange.steps.empty()) {
        const std::size_t last = exchange.steps.size() - 1;
        Step& answered = exchange.steps[exchange.awaitedStep < 0
                                            ? last
                                            : std::min(static_cast<std::size_t>(exchange.awaitedStep), last)];
        for (int rxid : exchange.answering) {
            ConfirmationRouter::TicketPtr ticket = m_router.Expect(*exchange.awaited, rxid);
            answered.arms.push_back(ticket);
            state->awaited.push_back(std::move(ticket));
        }
    }
    m_exchanges.push_back(state);
    std::weak_ptr<ExchangeState> weak = state;
    m_runner.Start(exchange.target, std::move(exchange.steps), [this, weak] {
        const std::shared_ptr<ExchangeState> sent = weak.lock();
        if (!sent || sent->phase != ExchangeState::Phase::Sending) return;
        sent->framesLeftMs = NowMs();
        sent->lastFrame = Commands().FramesHandedOver();
        sent->phase = ExchangeState::Phase::Awaiting;
        // Nothing awaited: the exchange is done once its frames have left.
        if (sent->awaited.empty()) Finish(*sent, {true, 0});
    });
    ArmNextStep();
    return state->id;
}

LinkExchanges::Id LinkExchanges::Start(int target, Steps steps, SequenceRunner::Done done) {
    if (!Accepting()) {
        if (done) done();
        return 0;
    }
    return Queue(target, std::move(steps), std::move(done));
}

LinkExchanges::Id LinkExchanges::Continue(int target, Steps steps, SequenceRunner::Done done) {
    if (m_ended) {
        if (done) done();
        return 0;
    }
    return Queue(target, std::move(steps), std::move(done));
}

LinkExchanges::Id LinkExchanges::Queue(int target, Steps steps, SequenceRunner::Done done) {
    const Id id = m_runner.Start(target, std::move(steps), std::move(done));
    ArmNextStep();
    return id;
}

LinkExchanges::Id LinkExchanges::StartQueries(Steps steps) {
    if (!Accepting()) return 0;
    std::erase_if(m_queries, [this](SequenceRunner::Id id) { return !m_runner.Queued(id); });
    const Id id = Start(SequenceRunner::WHOLE_UNIT, std::move(steps));
    if (m_runner.Queued(id)) m_queries.push_back(id);
    return id;
}

void LinkExchanges::Cancel(SequenceRunner::Id id) {
    m_runner.Cancel(id);
    ArmNextStep();
}

bool LinkExchanges::Running(int target) const {
    return m_runner.Busy(target) ||
           std::any_of(m_exchanges.begin(), m_exchanges.end(),
                       [target](const std::shared_ptr<ExchangeState>& state) { return state->target == target; });
}

bool LinkExchanges::Sending() const {
    return std::any_of(m_exchanges.begin(), m_exchanges.end(), [](const std::shared_ptr<ExchangeState>& state) {
        return state->phase == ExchangeState::Phase::Sending;
    });
}

LinkExchanges::DeleteResult LinkExchanges::Delete(ReceiverDeletion deletion) {
    assert(platform::IsUiThread());
    const bool waits = m_ending || m_deletions.HeldForLinkEnd() ||
                       std::any_of(deletion.waitsBehind.begin(), deletion.waitsBehind.end(),
                                   [this](int rxid) { return Running(rxid); });
    if (!waits) return RunDeletion(deletion);
    m_deletions.Add(std::move(deletion));
    return DeleteResult::Waiting;
}

void LinkExchanges::RunDeletions() {
    // From the start of the link's end they wait for its store: the window
    // never waits for the database while the link closes.
    if (m_ending || m_deletions.HeldForLinkEnd()) return;
    // Nobody pressed anything now: they are tried without waiting.
    for (ReceiverDeletion& deletion : m_deletions.TakeReady([this](int rxid) { return Running(rxid); })) {
        m_deletionTries.Add(std::move(deletion));
    }
    if (m_deletionTries.Try(NowMs(), m_deletions)) RequestReportLists();
}

void LinkExchanges::LeaveDeletionsToLinkEnd() {
    // No try holds anything between two ticks: each waits again, whole, and
    // the link's end stores it or tells it.
    for (ReceiverDeletion& deletion : m_deletionTries.TakeAll()) m_deletions.Add(std::move(deletion));
}

LinkExchanges::DeleteResult LinkExchanges::RunDeletion(const ReceiverDeletion& deletion) {
    // An operator's action: it may wait one busy timeout for the database.
    std::string error;
    if (!DeleteDeviceRows({deletion.serial}, error)) {
        ReceiverDeletions::TellNotStored(deletion.serial, error);
        return DeleteResult::Refused;
    }
    if (m_deletions.Deleted(deletion)) RequestReportLists();
    return DeleteResult::Deleted;
}

LinkExchanges::Hold LinkExchanges::HoldReports() {
    assert(platform::IsUiThread());
    ++m_holds;
    g_settingsBusy = true;
    return Hold(static_cast<const void*>(this), [this, link = m_link](const void*) { ReleaseHold(link); });
}

void LinkExchanges::ReleaseHold(std::uint64_t link) {
    // A hold of an earlier link was dropped with it.
    if (link != m_link) return;
    if (--m_holds > 0) return;
    g_settingsBusy = false;
    if (m_silent) return;
    RequestReportLists();
}

void LinkExchanges::RequestReportLists() {
    if (!platform::IsUiThread()) {
        platform::PostToUiThread([this] { RequestReportLists(); });
        return;
    }
    if (!Accepting() || m_silent) return;
    // The last hold to drop sends them.
    if (m_holds > 0) return;
    // The lists are read from the tables when their turn comes: one request
    // still waiting for it answers this one too.
    if (m_runner.Unsent(m_queuedLists)) return;
    m_queuedLists = StartQueries({{[](DeviceCommands& commands) { commands.SendActivePortLists(); }}});
}

void LinkExchanges::RequestStatusPoll() {
    if (!platform::IsUiThread()) {
        platform::PostToUiThread([this] { RequestStatusPoll(); });
        return;
    }
    if (!Accepting() || m_silent) return;
    StartQueries({{[](DeviceCommands& commands) { SendFirstStatusQueries(commands); }}});
}

void LinkExchanges::Tick(std::int64_t nowMs) {
    assert(platform::IsUiThread());
    if (m_inTick) return;
    m_inTick = true;
    m_runner.Tick(nowMs);
    m_router.Route();
    // Finish may start sequences and end exchanges: walk a copy.
    const std::vector<std::shared_ptr<ExchangeState>> exchanges = m_exchanges;
    for (const std::shared_ptr<ExchangeState>& state : exchanges) {
        if (state->followedUp) EndIfMoveSettled(*state, nowMs);
        if (state->phase != ExchangeState::Phase::Awaiting) continue;
        const auto answered =
            std::find_if(state->awaited.begin(), state->awaited.end(),
                         [](const ConfirmationRouter::TicketPtr& ticket) { return ticket->arrived; });
        if (answered != state->awaited.end()) {
            Finish(*state, {true, (*answered)->result});
        } else if (std::any_of(state->awaited.begin(), state->awaited.end(),
                               [](const ConfirmationRouter::TicketPtr& ticket) { return ticket->superseded; })) {
            // A newer exchange took its answer: its follow-up still goes out.
            Finish(*state, {.confirmed = false, .result = 0, .answeredLater = true});
        } else if (nowMs - state->framesLeftMs >= state->limitMs) {
            Finish(*state, {false, 0});
        } else if (const std::optional<std::uint64_t> answer = m_router.LatestAnswerAfter();
                   answer && *answer >= state->lastFrame) {
            // The unit has answered since its frames left, if not to it: the
            // reports resume unless another exchange still holds them. It
            // keeps awaiting its own answer until its limit.
            state->hold.reset();
        }
    }
    std::erase_if(m_exchanges, [](const std::shared_ptr<ExchangeState>& state) {
        return state->phase == ExchangeState::Phase::Ended;
    });
    RunDeletions();
    m_inTick = false;
    ArmNextStep();
}

void LinkExchanges::Finish(ExchangeState& exchange, const Outcome& outcome) {
    exchange.phase = ExchangeState::Phase::FollowingUp;
    exchange.awaited.clear();  // later answers are nobody's
    Steps followUp = exchange.followUp ? exchange.followUp(outcome) : Steps{};
    if (const std::shared_ptr<OutcomeSlot> slot = exchange.observer.lock()) slot->outcome = outcome;
    const Id id = exchange.id;
    // The hold drops once the follow-up has left; an empty one ends at once
    // when nothing is queued in front of it. The exchange ends then too,
    // unless the unit has still to report the RXID move.
    Continue(exchange.target, std::move(followUp), [this, id] {
        for (const std::shared_ptr<ExchangeState>& state : m_exchanges) {
            if (state->id != id) continue;
            state->followedUp = true;
            state->hold.reset();
            EndIfMoveSettled(*state, NowMs());
        }
        std::erase_if(m_exchanges, [](const std::shared_ptr<ExchangeState>& state) {
            return state->phase == ExchangeState::Phase::Ended;
        });
        RunDeletions();
    });
}

void LinkExchanges::EndIfMoveSettled(ExchangeState& exchange, std::int64_t nowMs) {
    if (exchange.move && !exchange.move->Settled() && nowMs - exchange.framesLeftMs < exchange.limitMs) return;
    exchange.move.reset();  // a later report is nobody's
    exchange.phase = ExchangeState::Phase::Ended;
}

void LinkExchanges::OnTimer(UINT id) {
    if (id != TIMER_NEXT_STEP) return;
    KillTimer(TIMER_NEXT_STEP);
    Tick(NowMs());
}

void LinkExchanges::ArmNextStep() {
    if (m_inTick) return;
    const std::optional<std::int64_t> due = m_runner.NextDueMs();
    if (!due) {
        if (IsTimerRunning(TIMER_NEXT_STEP)) KillTimer(TIMER_NEXT_STEP);
        return;
    }
    SetTimer(TIMER_NEXT_STEP, static_cast<UINT>(std::max<std::int64_t>(*due - NowMs(), 0)));
}

void LinkExchanges::BeginEnd() {
    m_ending = true;
    LeaveDeletionsToLinkEnd();
    DropQueries();
}

void LinkExchanges::DropQueries() {
    // Queries handed over by the running sequence are the only frames
    // waiting for the wire: the runner starts a sequence once the one before
    // has left. They are dropped there before the runner moves on.
    if (std::optional<SequenceRunner::Id> head = m_runner.Running();
        head && std::find(m_queries.begin(), m_queries.end(), *head) != m_queries.end()) {
        Commands().DiscardPending();
    }
    const std::vector<SequenceRunner::Id> queries = std::exchange(m_queries, {});
    for (SequenceRunner::Id id : queries) m_runner.Cancel(id);
    ArmNextStep();
}

std::vector<LinkExchanges::Unfinished> LinkExchanges::EndLink() {
    std::vector<Unfinished> unfinished;
    const auto entryOf = [&unfinished](int rxid) -> Unfinished& {
        for (Unfinished& entry : unfinished) {
            if (entry.rxid == rxid) return entry;
        }
        Unfinished& entry = unfinished.emplace_back();
        entry.rxid = rxid;
        return entry;
    };
    for (int target : m_runner.Targets()) {
        if (target != SequenceRunner::WHOLE_UNIT) entryOf(target).framesCut = true;
    }
    for (const std::shared_ptr<ExchangeState>& state : m_exchanges) {
        if (state->phase == ExchangeState::Phase::Sending || state->target == SequenceRunner::WHOLE_UNIT) continue;
        if (state->phase == ExchangeState::Phase::Awaiting) entryOf(state->target).unconfirmed = true;
        if (state->move && !state->move->Settled()) entryOf(state->target).movingTo = state->movesTo;
    }
    for (Unfinished& entry : unfinished) {
        // The first of the receiver's exchanges knew it before any of them moved it.
        const auto first = std::find_if(m_exchanges.begin(), m_exchanges.end(),
                                        [&entry](const std::shared_ptr<ExchangeState>& state) {
                                            return state->target == entry.rxid && !state->serials.empty();
                                        });
        entry.serials = first != m_exchanges.end() ? (*first)->serials : SerialsOf(entry.rxid);
    }
    // An exchange the link's end cuts short, or whose answer can no longer
    // come, ends unconfirmed for whoever observes it. It ends here: the
    // runner dropping its frames does not finish it as done, and no
    // follow-up is decided.
    for (const std::shared_ptr<ExchangeState>& state : m_exchanges) {
        state->phase = ExchangeState::Phase::Ended;
        const std::shared_ptr<OutcomeSlot> slot = state->observer.lock();
        if (slot && !slot->outcome) slot->outcome = Outcome{false, 0};
    }
    m_silent = true;
    // What the dropped sequences' done callbacks would continue is dropped
    // too: nothing is handed over before the stop frame or after it.
    m_ended = true;
    m_runner.DropAll();
    m_exchanges.clear();
    // What the operator confirmed behind the exchanges acts on the rows by
    // serial: it is stored with the device table once the receive thread has
    // ended, when none of the exchanges' frames or answers can follow it.
    LeaveDeletionsToLinkEnd();
    m_deletions.HoldForLinkEnd();
    m_queries.clear();
    m_router.Reset();
    Commands().EndLink();
    m_ending = false;
    EndHolds();
    m_silent = false;
    ArmNextStep();
    return unfinished;
}

void LinkExchanges::Reset() {
    m_silent = true;
    m_runner.DropAll();
    m_exchanges.clear();
    // No Delete waits when a link starts: the link's end took what waited,
    // and nothing started since. What a test left is forgotten.
    m_deletionTries.TakeAll();
    m_deletions.Clear();
    m_queries.clear();
    m_router.Reset();
    m_ending = false;
    m_ended = false;
    EndHolds();
    m_silent = false;
    ArmNextStep();
}

void LinkExchanges::EndHolds() {
    // Holds still kept belong to the link before; the next one starts with none.
    ++m_link;
    m_holds = 0;
    g_settingsBusy = false;
}

LinkExchanges& TheLinkExchanges() {
    static LinkExchanges exchanges(TheCommandService());
    return exchanges;
}
