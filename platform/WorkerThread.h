#pragma once
// A joinable worker thread with a stop request. Its owner (a dialog, the
// link) starts it with a body, asks it to stop, and joins it; on the UI
// thread the join serves the UI queue meanwhile, so a worker that is waiting
// for the UI thread (a sent message, a modal box) can finish. A worker that
// never waits for the UI thread (it only posts) is joined without serving
// it. Workers reach the UI only through posted or sent messages; none is
// ever detached.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace platform {

class WorkerThread {
public:
    using Body = std::function<void(std::stop_token)>;

    // How a join on the UI thread waits for the body to return.
    enum class UiJoin {
        ServeQueue,  // runs the UI queue meanwhile: the body may wait for it
        JustWait,    // the body never waits for the UI thread
    };

    explicit WorkerThread(UiJoin uiJoin = UiJoin::ServeQueue) : m_uiJoin(uiJoin) {}
    // Requests a stop and joins (serving the UI queue on the UI thread).
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the body on a new thread. A thread this object started earlier
    // is stopped and joined first; false (nothing started) when it does not
    // end within joinLimit.
    bool Start(Body body, std::chrono::milliseconds joinLimit = std::chrono::seconds(10));

    // Asks the body to end; it sees the request through its stop token.
    void RequestStop();
    bool StopRequested() const;

    // True from Start until the body has returned.
    bool Running() const;

    // Waits until the body has returned, at most limit, and collects the
    // thread. True when no thread of this object runs afterwards.
    bool Join(std::chrono::milliseconds limit);

    // RequestStop, then Join.
    bool StopAndJoin(std::chrono::milliseconds limit);

    // For the body: waits up to duration or until a stop is requested;
    // true when the stop was requested. Interruptible replacement for sleeps.
    static bool WaitForStop(const std::stop_token& token, std::chrono::milliseconds duration);

private:
    void MarkFinished();

    const UiJoin m_uiJoin;
    std::jthread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_running = false;
};

}  // namespace platform
