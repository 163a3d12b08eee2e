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
#include "link/ILinkControlHost.h"
#include "link/SequenceRunner.h"
#include "platform/PlatformConstants.h"

#include <chrono>
#include <cstdint>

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
    // How long Disconnect waits for the stop frame to leave.
    static constexpr std::chrono::milliseconds STOP_FRAME_LIMIT{1000};
    // How long the link's end waits for the exchanges in progress to send
    // their frames: the longest, a Set that moves the RXID, takes about 2 s
    // of pauses, and one more may wait behind it.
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
    // Ends the link after its exchanges: while frames of exchanges in
    // progress are still to go out, the status shows the link closing and
    // timer 1 waits for them (actions and the frame's close wait too), at
    // most LINK_END_LIMIT_MS; a receiver whose frames could not all go out
    // is named to the operator. Then the stop frame, the device table
    // written back, the tables cleared and the receive thread stopped; the
    // stop frame leaves before the socket closes. While the link is down
    // only "Cannot connect!".
    void Disconnect();
    // The link is closing (see Disconnect).
    bool Closing() const { return m_closing; }
    // Asks every receiver that has not answered for its status and starts the
    // poll retry timer. Any thread.
    void StartStatusPoll();
    // The Refresh Device button and action 7.
    void OnRefreshDevice();

    // Asks the receive thread to end and waits for it while serving the UI
    // queue (the thread may be waiting on the UI thread), at most limit;
    // true when no receive thread runs afterwards.
    bool StopReceiveThread(std::chrono::milliseconds limit);

    DeviceReceiveThread& ReceiveThread() { return m_receiveThread; }

private:
    enum class AfterClose { Nothing, Connect };

    void RunAction(int code);
    void BeginClose(AfterClose after);
    // True once the link has ended; false while it still closes.
    bool ContinueClose();
    void FinishDisconnect();
    void RunSearchAndStart();

    ILinkControlHost& m_host;
    DeviceReceiveThread m_receiveThread;
    bool m_inPendingAction = false;  // timer 1's action is running (UI thread only)
    SequenceRunner::Id m_pollRound = 0;  // the last retry round on the link
    bool m_closing = false;
    std::int64_t m_closingSinceMs = 0;
    AfterClose m_afterClose = AfterClose::Nothing;
};
