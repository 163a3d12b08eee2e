#include "link/LinkControl.h"
#include "link/StatusPoll.h"

#include "app/DeviceTables.h"
#include "app/PendingAction.h"
#include "link/DeviceTableStore.h"
#include "link/LinkExchanges.h"
#include "link/LinkFlags.h"
#include "link/LinkGlobals.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

#include <string>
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
    // Actions and the frame's close wait while the link closes.
    if (m_closing && !ContinueClose()) return;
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
        if (m_closing) return;
        g_closeRequested = false;
        StopReceiveThread(CLOSE_THREAD_LIMIT);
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

void LinkControl::BeginClose(AfterClose after) {
    if (after == AfterClose::Connect) m_afterClose = after;
    if (!m_closing) {
        m_closing = true;
        m_closingSinceMs = platform::CurrentClock().MonotonicMs();
        TheLinkExchanges().BeginEnd();
        m_host.ShowClosing();
    }
    ContinueClose();
}

bool LinkControl::ContinueClose() {
    if (!m_closing) return true;
    LinkExchanges& exchanges = TheLinkExchanges();
    exchanges.Tick(platform::CurrentClock().MonotonicMs());
    if (!exchanges.Runner().Idle() && exchanges.Commands().WaitUntilSent(STOP_FRAME_LIMIT)) {
        // What was handed over has left; a sequence that only waited for
        // that ends now, one with steps still due goes on on later ticks.
        exchanges.Tick(platform::CurrentClock().MonotonicMs());
    }
    const std::int64_t now = platform::CurrentClock().MonotonicMs();
    if (!exchanges.Runner().Idle() && now - m_closingSinceMs < LINK_END_LIMIT_MS) return false;
    m_closing = false;
    FinishDisconnect();
    const AfterClose after = m_afterClose;
    m_afterClose = AfterClose::Nothing;
    if (after == AfterClose::Connect) RunSearchAndStart();
    return true;
}

void LinkControl::FinishDisconnect() {
    {
        SharedTablesLock lock;
        g_sweepSettings.unitAnswered = 0;
    }
    m_host.ShowDisconnected();
    // Queries, lists and sequence steps still waiting are for the link that
    // ends; the stop frame goes next, nothing after it, and it leaves before
    // the receive thread closes the socket.
    DeviceCommands& commands = TheCommandService();
    const std::vector<int> unfinished = TheLinkExchanges().EndLink();
    WriteDeviceTableBack();
    ClearTablesAfterDisconnect();
    m_host.ResetStripsAfterDisconnect();

    m_host.StopPollRetryTimer();
    g_pollInProgress = false;
    g_linkUp = false;
    commands.WaitUntilSent(STOP_FRAME_LIMIT);
    g_receiveStopEvent.Set();
    m_receiveThread.RequestStop();
    if (!unfinished.empty()) {
        std::string names;
        for (int rxid : unfinished) {
            if (names.find(" " + std::to_string(rxid) + ",") != std::string::npos) continue;
            names += " " + std::to_string(rxid) + ",";
        }
        names.pop_back();
        platform::StandardMessageBox("The link closed before every setting had gone out. Receiver" + names +
                                         " may be half-set.",
                                     "", MB_OK);
    }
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
        m_pollRound = exchanges.Start(SequenceRunner::WHOLE_UNIT, {{[asked](DeviceCommands& commands) {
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
