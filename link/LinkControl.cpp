#include "link/LinkControl.h"
#include "link/StatusPoll.h"

#include "app/DeviceTables.h"
#include "app/PendingAction.h"
#include "link/DeviceTableStore.h"
#include "link/LinkExchanges.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "link/RxidMoveStore.h"
#include "link/StoredNames.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

void ShowCannotConnect() { ShowMessageBox("Cannot connect!", "Warming", MB_ICONINFORMATION); }

struct PollTarget {
    bool exists = false;
    bool answered = false;
    int id = -1;
    int port = 0;
    int pollCount = 0;
};

PollTarget ReadPollTarget(int index) {
    SharedTablesLock lock;
    if (index >= g_deviceCount) return {};
    const DeviceEntry& entry = g_deviceTable[index];
    return {true, entry.answered != 0, entry.id, entry.port, entry.pollCount};
}

void AddPoll(int index) {
    SharedTablesLock lock;
    if (index < g_deviceCount) ++g_deviceTable[index].pollCount;
}

bool EveryEntryAnswered() {
    SharedTablesLock lock;
    for (int i = 0; i < g_deviceCount; ++i) {
        if (!g_deviceTable[i].answered) return false;
    }
    return true;
}

}  // namespace

// The receive thread, if one still runs, is stopped and joined with its object.
LinkControl::~LinkControl() = default;

bool LinkControl::OnTimer(UINT id) {
    switch (id) {
        case TIMER_PENDING_ACTION: OnPendingActionTimer(); return true;
        case TIMER_OFFLINE_CHECK: OnOfflineCheckTimer(); return true;
        case TIMER_POLL_RETRY: OnPollRetryTimer(); return true;
        default: return false;
    }
}

// --- timer 1 -----------------------------------------------------------------

void LinkControl::OnPendingActionTimer() {
    // The link's exchanges go on whether or not a dialog is open, also while
    // an action's dialog runs inside this timer.
    TheLinkExchanges().Tick(platform::CurrentClock().MonotonicMs());
    // Waiting for a receive thread serves the UI queue, so this timer can
    // tick again inside an action: that tick leaves the codes to a later one.
    if (m_inPendingAction) return;
    m_inPendingAction = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{m_inPendingAction};
    // The program is quitting: nothing pressed meanwhile runs, not even once
    // the link has closed, and a Connect waiting for the link's end opens nothing.
    const auto dropWhileQuitting = [this] {
        if (!g_closeRequested && !g_quitting) return;
        DropConnect();
        g_pendingAction = ACTION_NONE;
    };
    dropWhileQuitting();
    // Actions and the frame's close wait while the link closes.
    if (Closing() && !ContinueClose()) return;
    dropWhileQuitting();
    for (int code = ACTION_CONNECT; code <= ACTION_FIRMWARE_UPDATE; ++code) {
        int expected = code;
        // Taken before the action runs: a code stored meanwhile waits for a later tick.
        if (g_pendingAction.compare_exchange_strong(expected, ACTION_NONE)) RunAction(code);
    }
    if (g_closeRequested) {
        // The frame closes once the receive thread has ended. A link that an
        // action of this tick already took down has nothing left to end; one
        // that is still closing keeps the request for a later tick.
        if (g_linkUp) Disconnect();
        if (Closing()) return;
        g_closeRequested = false;
        // The close has waited for the thread's end on its ticks: this only collects it.
        StopReceiveThread(std::chrono::milliseconds(0));
    }
}

void LinkControl::RunAction(int code) {
    switch (code) {
        case ACTION_CONNECT: Connect(); break;
        case ACTION_DISCONNECT: Disconnect(); break;
        case ACTION_REFRESH_DEVICE: OnRefreshDevice(); break;
        case ACTION_ADD_DEVICE:
            if (m_host.RunActionDialog(code) == IDOK) m_host.ReloadChannelStrips();
            break;
        case ACTION_DEVICE_SETTING:
            m_host.RunActionDialog(code);
            m_host.ReloadChannelStrips();
            break;
        default: m_host.RunActionDialog(code); break;
    }
}

// --- connect and disconnect --------------------------------------------------

void LinkControl::Connect() {
    if (g_linkUp) {
        BeginClose(AfterClose::Connect);
        return;
    }
    RunSearchAndStart();
}

void LinkControl::RunSearchAndStart() {
    if (m_host.RunSearchDialog() != IDOK) return;
    if (StartLink()) g_linkUp = true;
}

bool LinkControl::StartLink() {
    // The previous link's thread may still be on its way out.
    StopReceiveThread(PREVIOUS_THREAD_LIMIT);
    g_receiveStopEvent.Reset();  // no stop request left over from an earlier link
    g_pollInProgress = false;    // nor a poll that a late reply of it started
    m_receiveThread.ClearReceiveRemainder();
    if (!m_receiveThread.Start() || !m_receiveThread.WaitUntilBound(static_cast<int>(SOCKET_SETUP_LIMIT.count()))) {
        const bool reported = m_receiveThread.CurrentState() == DeviceReceiveThread::State::Failed;
        StopReceiveThread(PREVIOUS_THREAD_LIMIT);
        // A thread that failed has told the operator itself.
        if (!reported) platform::StandardMessageBox("Winsock error!", "Warming", MB_ICONINFORMATION);
        return false;
    }

    ResetLinkOwnership();
    TheLinkExchanges().Reset();
    m_host.ReloadChannelStrips();
    LoadDeviceTableFromDatabase();
    TheCommandService().OpenLink();
    TheCommandService().SendHostAddress(1);
    return true;
}

void LinkControl::Disconnect() {
    if (!g_linkUp) {
        ShowCannotConnect();
        return;
    }
    BeginClose(AfterClose::Nothing);
}

void LinkControl::DropConnect() {
    m_afterClose = AfterClose::Nothing;
    int expected = ACTION_CONNECT;
    g_pendingAction.compare_exchange_strong(expected, ACTION_NONE);
}

void LinkControl::BeginClose(AfterClose after) {
    m_afterClose = after;
    // Entered once; its ticks carry it on. Called again meanwhile (Connect
    // and Disconnect are public), the last call says what follows the close.
    if (Closing()) return;
    m_closeStage = CloseStage::Exchanges;
    m_closeStageSinceMs = platform::CurrentClock().MonotonicMs();
    m_movesBeforeEnd = RxidMoveStore::LastMoveNumber();
    // No retry round starts while the link ends, and the queries still
    // waiting are dropped: only the exchanges' frames go out.
    m_host.StopPollRetryTimer();
    TheLinkExchanges().BeginEnd();
    m_host.ShowClosing();
    ContinueClose();
}

bool LinkControl::ContinueClose() {
    LinkExchanges& exchanges = TheLinkExchanges();
    const std::int64_t now = platform::CurrentClock().MonotonicMs();
    // Each stage looks whether what it waits for has happened, at most
    // CLOSE_STAGE_LOOK: the link's ticks carry the close on.
    switch (m_closeStage) {
    case CloseStage::None: return true;
    case CloseStage::Exchanges:
        exchanges.Tick(now);
        if (exchanges.Busy() && now - m_closeStageSinceMs < LINK_END_LIMIT_MS) return false;
        // Queries, lists and sequence steps still waiting are for the link
        // that ends; the stop frame goes next, nothing after it.
        m_unfinished = exchanges.EndLink();
        EnterCloseStage(CloseStage::StopFrame, now);
        [[fallthrough]];
    case CloseStage::StopFrame:
        // The stop frame leaves before the receive thread closes the socket.
        if (!exchanges.Commands().WaitUntilSent(CLOSE_STAGE_LOOK) &&
            now - m_closeStageSinceMs < STOP_FRAME_LIMIT.count()) {
            return false;
        }
        g_receiveStopEvent.Set();
        m_receiveThread.RequestStop();
        EnterCloseStage(CloseStage::ReceiveThread, now);
        [[fallthrough]];
    case CloseStage::ReceiveThread:
        // Until the thread has stopped, an answer it decodes (a move the unit
        // confirms) is stored whole, with the tables it needs still loaded.
        // Its one blocking call is the database's: a move stored against a
        // file another program has locked is waited for, never written over.
        if (!StopReceiveThread(CLOSE_STAGE_LOOK)) {
            if (RxidMoveStore::InProgress()) m_closeSawMoveStore = true;
            const std::chrono::milliseconds limit =
                CLOSE_THREAD_LIMIT + (m_closeSawMoveStore ? MOVE_STORE_LIMIT : std::chrono::milliseconds(0));
            if (now - m_closeStageSinceMs < limit.count()) return false;
            m_threadOutlivedClose = true;
        }
        EnterCloseStage(CloseStage::Store, now);
        // Nothing but this close writes the table from here; a thread still
        // running keeps it, and the database.
        if (!m_threadOutlivedClose) m_tableStore.emplace(exchanges.Deletions());
        [[fallthrough]];
    case CloseStage::Store:
        if (m_tableStore && m_tableStore->Try(now) == DeviceTableStore::State::Waiting) return false;
        break;
    }
    m_closeStage = CloseStage::None;
    FinishDisconnect();
    AfterClose after = std::exchange(m_afterClose, AfterClose::Nothing);
    // A Disconnect pressed while the link closed is this close: the last
    // press wins over the Connect it follows, and the link stays down.
    int disconnect = ACTION_DISCONNECT;
    if (g_pendingAction.compare_exchange_strong(disconnect, ACTION_NONE)) after = AfterClose::Nothing;
    if (after == AfterClose::Connect) {
        // A Connect pressed again while the link closed is this one.
        DropConnect();
        RunSearchAndStart();
    }
    return true;
}

void LinkControl::EnterCloseStage(CloseStage stage, std::int64_t nowMs) {
    m_closeStage = stage;
    m_closeStageSinceMs = nowMs;
    m_closeSawMoveStore = false;
}

void LinkControl::FinishDisconnect() {
    {
        SharedTablesLock lock;
        g_sweepSettings.unitAnswered = 0;
    }
    m_host.ShowDisconnected();
    // Read while the tables still say where each receiver is, after the
    // Deletes that waited have taken theirs out.
    const std::string unfinished = UnfinishedText();
    const bool threadEnded = !std::exchange(m_threadOutlivedClose, false);
    m_tableStore.reset();
    std::vector<int> renamed;
    if (threadEnded) {
        renamed = TakeStoredNamesIntoRecords();
        ClearTablesAfterDisconnect();
    } else {
        for (const ReceiverDeletion& deletion : TheLinkExchanges().Deletions().TakeForLinkEnd()) {
            ReceiverDeletions::TellNotDeleted(deletion.serial, "the link's receive thread did not end", "");
        }
    }
    m_host.ResetStripsAfterDisconnect(renamed);
    m_host.StopPollRetryTimer();
    g_pollInProgress = false;
    g_linkUp = false;
    if (!threadEnded) {
        // Nothing here may wait for the database: the thread keeps it.
        platform::StandardMessageBox(
            "The link's receive thread did not end: the receivers' names and settings were not written back to "
            "the database.",
            "", MB_OK);
    }
    if (!unfinished.empty()) platform::StandardMessageBox(unfinished, "", MB_OK);
}

namespace {

// Where the receiver whose table entries carried these serials is now; none
// when a Delete has removed it.
std::optional<int> WhereNow(const std::vector<int>& serials) {
    SharedTablesLock lock;
    for (int i = 0; i < g_deviceCount; ++i) {
        if (std::find(serials.begin(), serials.end(), g_deviceTable[i].serialId) != serials.end()) {
            return g_deviceTable[i].id;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string LinkControl::UnfinishedText() {
    std::vector<LinkExchanges::Unfinished> unfinished = std::exchange(m_unfinished, {});
    // A move the unit reported while the link closed, up to the receive
    // thread's end, is stored: its report may have come too late for the
    // exchange, never too late for the rows. One the database refused has
    // been told as fact already.
    for (const RxidMoveStore::StoredMove& move : RxidMoveStore::MovesStoredOrToldAfter(m_movesBeforeEnd)) {
        for (LinkExchanges::Unfinished& entry : unfinished) {
            if (entry.rxid == move.oldRxid && entry.movingTo == move.newRxid) entry.movingTo.reset();
        }
    }
    std::string cut;
    std::vector<std::string> lines;
    for (LinkExchanges::Unfinished& entry : unfinished) {
        // The receiver is found by its serials: a Delete that waited for its
        // exchange has removed it (nothing to tell), or the unit has moved it.
        int now = entry.rxid;
        if (!entry.serials.empty()) {
            const std::optional<int> found = WhereNow(entry.serials);
            if (!found) continue;
            now = *found;
            if (entry.movingTo == now) entry.movingTo.reset();
        }
        const std::string name =
            now == entry.rxid ? std::to_string(now) : std::to_string(now) + " (was " + std::to_string(entry.rxid) + ")";
        if (entry.framesCut) cut += " " + name + ",";
        if (entry.movingTo) {
            lines.push_back("Receiver " + name + " may have moved to RXID " + std::to_string(*entry.movingTo) +
                            "; check it after the next Connect.");
        } else if (entry.unconfirmed) {
            lines.push_back("Receiver " + name +
                            " did not confirm its setting before the link closed; check it after the next Connect.");
        }
    }
    if (!cut.empty()) {
        cut.pop_back();
        lines.insert(lines.begin(),
                     "The link closed before every setting had gone out. Receiver" + cut + " may be half-set.");
    }
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

bool LinkControl::StopReceiveThread(std::chrono::milliseconds limit) { return m_receiveThread.StopAndJoin(limit); }

// --- status poll ---------------------------------------------------------------

void LinkControl::StartStatusPoll() {
    TheLinkExchanges().RequestStatusPoll();
    m_host.StartPollRetryTimer();
    g_pollInProgress = true;
}

void LinkControl::OnRefreshDevice() {
    if (!g_linkUp) {
        ShowCannotConnect();
        return;
    }
    if (g_pollInProgress) {
        platform::StandardMessageBox("Already sending.", "", MB_OK);
        return;
    }
    StartStatusPoll();
}

void LinkControl::OnPollRetryTimer() {
    {
        SharedTablesLock lock;
        if (!g_sweepSettings.unitAnswered) return;
    }
    LinkExchanges& exchanges = TheLinkExchanges();
    if (EveryEntryAnswered()) {
        exchanges.RequestReportLists();
        m_host.StopPollRetryTimer();
        g_pollInProgress = false;
    }
    // A round takes longer on the wire than the timer's period when many
    // receivers are silent: the next one is queued only once the one before
    // has left. A round is one step of the runner, its queries paced by the
    // queue, so no query lands between two steps of another sequence.
    if (exchanges.Runner().Queued(m_pollRound)) return;
    bool ended = false;
    std::vector<PollTarget> asked;
    for (int i = 0;; ++i) {
        const PollTarget target = ReadPollTarget(i);
        if (!target.exists) break;
        if (target.answered) continue;
        if (target.pollCount < MAX_POLL_RETRIES) {
            asked.push_back(target);
            AddPoll(i);
        } else if (!ended) {
            // This receiver has had its questions: the poll ends for everyone.
            m_host.StopPollRetryTimer();
            g_pollInProgress = false;
            ended = true;
        }
    }
    if (!asked.empty()) {
        m_pollRound = exchanges.StartQueries({{[asked](DeviceCommands& commands) {
            for (const PollTarget& target : asked) {
                commands.SendStatusQuery(target.id, target.port, 1);
                commands.PauseAfterLast(POLL_RETRY_PAUSE_MS);
            }
        }}});
    }
    if (ended) exchanges.RequestReportLists();
}

// --- timer 40 ------------------------------------------------------------------

void LinkControl::OnOfflineCheckTimer() {
    if (g_settingsBusy) return;
    const std::int64_t now = platform::CurrentClock().MonotonicMs();
    constexpr std::int64_t kSilenceMs = OFFLINE_SECONDS * 1000;
    int silent = -1;
    {
        SharedTablesLock lock;
        for (int rxid = 0; rxid < RXID_LIMIT; ++rxid) {
            ChannelStatus& status = g_linkData.status[rxid];
            if (status.online && now - status.lastSeen >= kSilenceMs) {
                status.online = 0;
                silent = rxid;
                break;
            }
        }
    }
    if (silent < 0) return;
    // The strip's refresh takes the tables' lock itself; it is not held here.
    if (m_host.RefreshIndicator(silent)) {
        SharedTablesLock lock;
        g_linkData.status[silent].lastSeen = now;
    }
}
