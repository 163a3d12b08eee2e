#pragma once
// The receive thread of the device link. It owns the link socket, bound to
// g_udpPort on the link bind address; senders on other threads reach the
// socket through g_deviceSocket. It reads the datagrams that come from the
// target address, cuts them into frames and hands every accepted frame to the
// reply decoder on this thread. It ends when g_receiveStopEvent is set or its
// owner stops it.

#include "link/FrameSplitter.h"
#include "link/ReplyDecoder.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

class DeviceReceiveThread {
public:
    static constexpr std::size_t RECEIVE_BUFFER_SIZE = 1024;
    static constexpr int IDLE_PAUSE_MS = 5;

    enum class State { NotStarted, Starting, Receiving, Failed, Ended };

    explicit DeviceReceiveThread(IReplyDecoder* decoder = nullptr) : m_decoder(decoder) {}
    ~DeviceReceiveThread();
    DeviceReceiveThread(const DeviceReceiveThread&) = delete;
    DeviceReceiveThread& operator=(const DeviceReceiveThread&) = delete;

    // Set before Start; frames are dropped while there is none.
    void SetDecoder(IReplyDecoder* decoder) { m_decoder = decoder; }

    // Starts a new thread. A thread that this object started earlier is
    // ended and joined first, so two never compete for the port.
    void Start();

    // Waits until the thread has bound its socket (true) or failed to set it
    // up (false); false also when timeoutMs passes first or none was started.
    bool WaitUntilBound(int timeoutMs);

    State CurrentState() const;

    // Asks the thread to end without waiting (as g_receiveStopEvent does).
    void RequestStop();

    // Ends the thread and waits for it (also at exit). The UI thread must
    // not call this while the thread may be waiting for a message sent to
    // the UI thread: request the stop and wait for g_receiveThreadRunning to
    // fall while handling messages first.
    void StopAndJoin();

    // The text kept from earlier datagrams. Empty it only while no thread runs.
    const std::string& ReceiveRemainder() const { return m_splitter.Remainder(); }
    void ClearReceiveRemainder() { m_splitter.ClearRemainder(); }

    // Joins one datagram's text to the kept text and hands every accepted
    // frame to the decoder; returns how many.
    int OnReceiveData(const std::string& text);

private:
    void Run();
    void SetState(State state);
    bool StopRequested();

    IReplyDecoder* m_decoder;
    FrameSplitter m_splitter;
    std::thread m_thread;
    mutable std::mutex m_stateMutex;
    std::condition_variable m_stateChanged;
    State m_state = State::NotStarted;
    bool m_stopRequested = false;
};
