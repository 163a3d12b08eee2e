#pragma once
// A transport that keeps the order of the frames and the gap asked after
// each on the wire, without making the caller wait: frames are queued and a
// sender thread writes them, waiting out each gap itself. The UI thread and
// the receive thread hand frames over and go on at once.

#include "link/IFrameTransport.h"
#include "platform/WorkerThread.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>

class PacedFrameQueue : public IFrameTransport {
public:
    // Writes one frame to the wire; runs on the sender thread.
    using Wire = std::function<void(const std::string& frame)>;

    explicit PacedFrameQueue(Wire wire) : m_wire(std::move(wire)) {}
    // Sends what is still queued, then ends the sender thread.
    ~PacedFrameQueue() override;
    PacedFrameQueue(const PacedFrameQueue&) = delete;
    PacedFrameQueue& operator=(const PacedFrameQueue&) = delete;

    void SendFrame(const std::string& frame, int gapAfterMs) override;
    void ExtendGap(int ms) override;
    bool WaitUntilSent(std::chrono::milliseconds limit) override;
    void DiscardPending() override;
    std::uint64_t FramesHandedOver() const override { return m_handedOver.load(); }
    // A frame counts as left as its write begins: a reply decoded after that
    // may answer it, one decoded before cannot.
    std::uint64_t FramesLeft() const override { return m_left.load(); }

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        std::string frame;
        int gapAfterMs = 0;
    };

    void Run(const std::stop_token& stop);
    bool AllSent() const { return m_pending.empty() && !m_writing; }

    Wire m_wire;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<Entry> m_pending;
    bool m_writing = false;
    Clock::time_point m_lastSent{};  // when the last frame left
    int m_lastGapMs = 0;             // the gap asked after it
    bool m_started = false;
    std::atomic<std::uint64_t> m_handedOver{0};
    std::atomic<std::uint64_t> m_left{0};  // written or dropped
    // Declared last: it ends before the queue it serves goes away.
    platform::WorkerThread m_sender;
};
