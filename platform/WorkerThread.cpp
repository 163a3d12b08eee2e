/*
 * Owns a std::jthread whose body gets a stop token, and tracks under a mutex whether the body is
 * still running. Join waits on a condition variable for the body to finish, then collects the
 * thread; on the UI thread it can also run the UI event loop while it waits.
 */
#include "platform/WorkerThread.h"

#include "platform/UiThread.h"

#include <QCoreApplication>

namespace platform {

namespace {
// On the UI thread each wait step serves the queue; elsewhere it only waits.
constexpr std::chrono::milliseconds UI_WAIT_STEP{2};
}  // namespace

// The one-hour limit gives a stuck body a long time to end before destruction goes on.
WorkerThread::~WorkerThread() { StopAndJoin(std::chrono::hours(1)); }

bool WorkerThread::Start(Body body, std::chrono::milliseconds joinLimit) {
    // A new body starts only after the earlier one has ended.
    if (!StopAndJoin(joinLimit)) return false;
    {
        std::lock_guard lock(m_mutex);
        // Set before the thread exists, so Running and Join never see a started body as already
        // finished.
        m_running = true;
    }
    m_thread = std::jthread([this, body = std::move(body)](std::stop_token token) {
        body(token);
        MarkFinished();
    });
    return true;
}

void WorkerThread::MarkFinished() {
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
    }
    m_finished.notify_all();
}

void WorkerThread::RequestStop() {
    if (m_thread.joinable()) m_thread.request_stop();
}

bool WorkerThread::StopRequested() const {
    return m_thread.joinable() && m_thread.get_stop_token().stop_requested();
}

bool WorkerThread::Running() const {
    std::lock_guard lock(m_mutex);
    return m_running;
}

bool WorkerThread::Join(std::chrono::milliseconds limit) {
    if (!m_thread.joinable()) return true;
    // A join from inside its own body would wait for itself, so it fails instead.
    if (m_thread.get_id() == std::this_thread::get_id()) return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const bool serveUi = m_uiJoin == UiJoin::ServeQueue && IsUiThread() && QCoreApplication::instance() != nullptr;
    std::unique_lock lock(m_mutex);
    while (m_running) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        if (serveUi) {
            // The mutex is released while events run, so MarkFinished, or a handler that joins
            // re-entrantly, can take it.
            lock.unlock();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            lock.lock();
            m_finished.wait_for(lock, UI_WAIT_STEP, [this] { return !m_running; });
        } else {
            m_finished.wait_until(lock, deadline, [this] { return !m_running; });
        }
    }
    lock.unlock();
    // The body has returned; the join only collects the thread. A handler
    // served above may have joined it already (its owner closing re-entrantly).
    if (m_thread.joinable()) m_thread.join();
    return true;
}

bool WorkerThread::StopAndJoin(std::chrono::milliseconds limit) {
    RequestStop();
    return Join(limit);
}

bool WorkerThread::WaitForStop(const std::stop_token& token, std::chrono::milliseconds duration) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate is always false, so the wait ends only on a stop request or when duration runs
    // out.
    return wake.wait_for(lock, token, duration, [] { return false; }) || token.stop_requested();
}

}  // namespace platform
