#pragma once
// Link control: runs the link with the networked unit from the device
// panel's three timers. Timer 1 carries out the pending action code and the
// frame's close request, timer 80 repeats the status query to receivers
// that stay silent (a round only once the one before has left the paced
// queue) and ends the poll, timer 40 takes silent receivers
// offline. Everything here runs on the UI thread, except StartStatusPoll,
// which the hello reply also calls on the receive thread. Commands go
// through the command service's paced queue: no tick sleeps for pacing.
//
// The panel owns one object and calls it from OnTimer; it reaches the panel
// only through ILinkControlHost, so it runs without a window.

#include "link/DeviceCommands.h"
#include "link/DeviceReceiveThread.h"
#include "link/DeviceTableStore.h"
#include "link/ILinkControlHost.h"
#include "link/LinkExchanges.h"
#include "link/SequenceRunner.h"
#include "platform/PlatformConstants.h"
#include "platform/SqliteConnection.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class LinkControl {
public:
    static constexpr UINT TIMER_PENDING_ACTION = 1;
    static constexpr UINT PENDING_ACTION_PERIOD_MS = 100;
    static constexpr UINT TIMER_OFFLINE_CHECK = 40;
    static constexpr UINT OFFLINE_CHECK_PERIOD_MS = 2000;
    static constexpr UINT TIMER_POLL_RETRY = 80;
    static constexpr UINT POLL_RETRY_PERIOD_MS = 2000;

    static constexpr int MAX_POLL_RETRIES = 8;   // status queries per receiver and poll, the first included
    static constexpr int OFFLINE_SECONDS = 6;
    // The gap after each retry query and after the closing port lists,
    // beyond the encoder's own.
    static constexpr int POLL_RETRY_PAUSE_MS = 100;
    // How long Connect waits for the receive thread to bind or fail.
    static constexpr std::chrono::milliseconds SOCKET_SETUP_LIMIT{5000};
    // How long Connect waits for the previous link's thread to end.
    static constexpr std::chrono::milliseconds PREVIOUS_THREAD_LIMIT = DeviceReceiveThread::PREVIOUS_THREAD_LIMIT;
    // How long a close waits for the receive thread to end.
    static constexpr std::chrono::milliseconds CLOSE_THREAD_LIMIT{2000};
    // How much longer it waits while the thread stores a move: each of the
    // move's three statements may wait the database's busy timeout.
    static constexpr std::chrono::milliseconds MOVE_STORE_LIMIT{3 * platform::SqliteConnection::kBusyTimeoutMs};
    // How long the link's end waits for the stop frame to leave.
    static constexpr std::chrono::milliseconds STOP_FRAME_LIMIT{1000};
    // How long one tick of the close looks for the stop frame to leave and
    // for the receive thread to end: both come within a few milliseconds
    // when nothing is wrong, so an idle close ends in one tick, and no tick
    // waits more than twice this.
    static constexpr std::chrono::milliseconds CLOSE_STAGE_LOOK{20};
    // How long the link's end waits for the exchanges in progress to send
    // their frames and take their answers: the longest, a Set that moves the
    // RXID, takes about 2 s of pauses and its answers, and one more may wait
    // behind it.
    static constexpr std::int64_t LINK_END_LIMIT_MS = 4000;

    explicit LinkControl(ILinkControlHost& host) : m_host(host) {}
    ~LinkControl();
    LinkControl(const LinkControl&) = delete;
    LinkControl& operator=(const LinkControl&) = delete;

    // The decoder of the replies; set before the first link starts.
    void SetReplyDecoder(IReplyDecoder* decoder) { m_receiveThread.SetDecoder(decoder); }

    // The panel's timer handler: true for the three timers of link control.
    bool OnTimer(UINT id);
    void OnPendingActionTimer();
    void OnPollRetryTimer();
    void OnOfflineCheckTimer();

    // Action 1: ends a link that is up (see Disconnect), runs the search
    // dialog, and on OK starts the new link.
    void Connect();
    // Starts the receive thread and waits until it has bound its socket;
    // then loads the device table and greets the unit. False, with the link
    // left down, when the socket could not be set up (the thread has told
    // the operator).
    bool StartLink();
    // Ends the link after its exchanges. Closing is a state of its own,
    // entered once and carried on by timer 1's ticks, none of which waits
    // more than a moment (CLOSE_STAGE_LOOK, twice):
    //  1. the status shows the link closing; status queries and report lists
    //     not on the wire yet are dropped; the exchanges in progress send
    //     their frames, take their answers (an RXID move the unit reports
    //     included) and run what waits behind them, at most LINK_END_LIMIT_MS;
    //  2. the stop frame is handed over last and leaves (STOP_FRAME_LIMIT);
    //  3. the receive thread is asked to stop and ends (CLOSE_THREAD_LIMIT,
    //     and MOVE_STORE_LIMIT more while it stores a move in a database that
    //     another program keeps locked); what it decodes until then is stored
    //     as on a running link;
    //  4. once the thread has ended, the device table is written back with
    //     the Deletes that waited, in one transaction, tried on the ticks
    //     without waiting for another program's lock, for at most one busy
    //     timeout (DeviceTableStore); a thread that outlived its bounds is
    //     named, and the tables are left to it;
    //  5. the tables are cleared; a receiver whose frames could not all go
    //     out, or whose answer did not come, is named to the operator in one
    //     box, where it is now, unless a Delete that waited removed it.
    // Actions, a Connect pressed again and the frame's close wait meanwhile;
    // from its start until the next link is up no exchange starts. Of a
    // Connect and a Disconnect pressed meanwhile the last wins: a Disconnect
    // pressed during a Connect's close drops that Connect, and is that close.
    // Called again while the link closes (it is public), it changes only
    // what follows the close. While the link is down only "Cannot connect!".
    void Disconnect();
    // The link is closing (see Disconnect).
    bool Closing() const { return m_closeStage != CloseStage::None; }
    // Asks every receiver that has not answered for its status and starts the
    // poll retry timer. Any thread.
    void StartStatusPoll();
    // Action 7: the menu's and the panel's Refresh Device.
    void OnRefreshDevice();

    // Asks the receive thread to end and waits for it while serving the UI
    // queue (the thread may be waiting on the UI thread), at most limit;
    // true when no receive thread runs afterwards.
    bool StopReceiveThread(std::chrono::milliseconds limit);

    DeviceReceiveThread& ReceiveThread() { return m_receiveThread; }

private:
    enum class AfterClose { Nothing, Connect };
    enum class CloseStage { None, Exchanges, StopFrame, ReceiveThread, Store };

    void RunAction(int code);
    void BeginClose(AfterClose after);
    // True once the link has ended; false while it still closes.
    bool ContinueClose();
    void EnterCloseStage(CloseStage stage, std::int64_t nowMs);
    void FinishDisconnect();
    // What the link's end left open, in one text; empty when nothing was.
    std::string UnfinishedText();
    // A Connect that waits for the link's end, or waits as an action, is dropped.
    void DropConnect();
    void RunSearchAndStart();

    ILinkControlHost& m_host;
    DeviceReceiveThread m_receiveThread;
    bool m_inPendingAction = false;  // timer 1's action is running (UI thread only)
    SequenceRunner::Id m_pollRound = 0;  // the last retry round on the link
    CloseStage m_closeStage = CloseStage::None;
    std::int64_t m_closeStageSinceMs = 0;
    AfterClose m_afterClose = AfterClose::Nothing;
    std::vector<LinkExchanges::Unfinished> m_unfinished;  // what the link's end left open
    std::uint64_t m_movesBeforeEnd = 0;  // the last RXID move stored or told when the close began
    bool m_closeSawMoveStore = false;    // the receive thread stored a move during this stage of the close
    bool m_threadOutlivedClose = false;  // the receive thread had not ended when the close gave up on it
    std::optional<DeviceTableStore> m_tableStore;  // the close's write-back, once the thread has ended
};
