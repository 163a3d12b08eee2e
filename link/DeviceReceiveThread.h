#pragma once
// The receive thread of the device link. It owns the link socket, bound to
// g_udpPort on the link bind address; senders on other threads reach the
// socket through g_deviceSocket. It reads the datagrams that come from the
// target address, cuts them into frames and hands every accepted frame to the
// reply decoder on this thread. It ends when g_receiveStopEvent is set or its
// owner stops it. It never waits for the UI thread (notices, database errors
// and window effects are posted), so its join waits without serving the UI
// queue: stopping it runs no other UI work underneath the caller.

#include "link/FrameSplitter.h"
#include "link/IReplyDecoder.h"
#include "platform/WorkerThread.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <string>

class DeviceReceiveThread {
public:
    static constexpr std::size_t RECEIVE_BUFFER_SIZE = 1024;
    static constexpr int IDLE_PAUSE_MS = 5;
    // Room for a burst of a few hundred replies (a band scan, every receiver
    // answering a poll) while this thread is busy decoding; the system may
    // grant less, which is why the loop reads on until the socket is empty.
    static constexpr int SOCKET_RECEIVE_BUFFER_BYTES = 1 << 20;

    enum class State { NotStarted, Starting, Receiving, Failed, Ended };

    // How long Start waits for a thread that this object started earlier.
    static constexpr std::chrono::milliseconds PREVIOUS_THREAD_LIMIT{10000};

    explicit DeviceReceiveThread(IReplyDecoder* decoder = nullptr) : m_decoder(decoder) {}
    // Stops and joins a thread that still runs.
    ~DeviceReceiveThread() = default;
    DeviceReceiveThread(const DeviceReceiveThread&) = delete;
    DeviceReceiveThread& operator=(const DeviceReceiveThread&) = delete;

    // Set before Start; frames are dropped while there is none.
    void SetDecoder(IReplyDecoder* decoder) { m_decoder = decoder; }

    // Starts a new thread. A thread that this object started earlier is
    // ended and joined first, so two never compete for the port; false (none
    // started) when that one does not end in time.
    bool Start();

    // Waits until the thread has bound its socket (true) or failed to set it
    // up (false); false also when timeoutMs passes first or none was started.
    bool WaitUntilBound(int timeoutMs);

    State CurrentState() const;

    // Asks the thread to end without waiting (as g_receiveStopEvent does).
    void RequestStop();

    // Asks the thread to end and waits for it, at most limit. True when no
    // thread runs afterwards.
    bool StopAndJoin(std::chrono::milliseconds limit = PREVIOUS_THREAD_LIMIT);

    // The text kept from earlier datagrams. Empty it only while no thread runs.
    const std::string& ReceiveRemainder() const { return m_splitter.Remainder(); }
    void ClearReceiveRemainder() { m_splitter.ClearRemainder(); }

    // Joins one datagram's text to the kept text and hands every accepted
    // frame to the decoder; returns how many.
    int OnReceiveData(const std::string& text);

private:
    void Run(const std::stop_token& stop);
    void SetState(State state);

    IReplyDecoder* m_decoder;
    FrameSplitter m_splitter;
    mutable std::mutex m_stateMutex;
    std::condition_variable m_stateChanged;
    State m_state = State::NotStarted;
    // Declared last: joined before the members its body uses go away.
    platform::WorkerThread m_worker{platform::WorkerThread::UiJoin::JustWait};
};
