#include "platform/UiThread.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {

QCoreApplication* App() { return QCoreApplication::instance(); }

// The waiting side of a sent task.
struct SendState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ran = false;

    void Finish(bool hasRun) {
        std::lock_guard lock(mutex);
        finished = true;
        ran = hasRun;
        done.notify_all();
    }
};

struct QueuedTask {
    std::function<void()> run;
    std::shared_ptr<SendState> send;  // set for a sent task
};

// Tasks wait in a queue of our own under a std::mutex, and the UI thread is
// woken through an eventfd that a socket notifier watches. Nothing crosses
// threads inside Qt's event queue, so the hand-over is one that tools like the
// thread sanitizer can follow; and the tasks left when the application goes
// release the threads that wait for them.
class TaskQueue {
public:
    static TaskQueue& Instance() {
        static TaskQueue queue;
        return queue;
    }

    // On the UI thread, as the application starts.
    void Open(QCoreApplication* app) {
        if (m_wakeFd < 0) m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (m_wakeFd < 0) return;
        auto* notifier = new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, app);
        QObject::connect(notifier, &QSocketNotifier::activated, [this] {
            std::uint64_t wakes = 0;
            [[maybe_unused]] const auto bytes = ::read(m_wakeFd, &wakes, sizeof wakes);
            RunQueued();
        });
        std::lock_guard lock(m_mutex);
        m_open = true;
    }

    // The application is being destroyed: its queued tasks will never run.
    void Close() {
        std::deque<QueuedTask> dropped;
        {
            std::lock_guard lock(m_mutex);
            dropped.swap(m_tasks);
            m_open = false;
        }
        for (QueuedTask& task : dropped)
            if (task.send) task.send->Finish(false);
    }

    bool Push(QueuedTask task) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_open) return false;
            m_tasks.push_back(std::move(task));
        }
        const std::uint64_t one = 1;
        return ::write(m_wakeFd, &one, sizeof one) == static_cast<ssize_t>(sizeof one);
    }

private:
    // On the UI thread: runs every task queued so far, in order.
    void RunQueued() {
        for (;;) {
            QueuedTask task;
            {
                std::lock_guard lock(m_mutex);
                if (m_tasks.empty()) return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task.run();
            if (task.send) task.send->Finish(true);
        }
    }

    std::mutex m_mutex;
    std::deque<QueuedTask> m_tasks;
    bool m_open = false;
    int m_wakeFd = -1;  // kept for the whole process
};

void OpenTaskQueue() {
    TaskQueue::Instance().Open(QCoreApplication::instance());
    qAddPostRoutine([] { TaskQueue::Instance().Close(); });
}

}  // namespace

// Every application opens the queue on its own thread as it is constructed.
Q_COREAPP_STARTUP_FUNCTION(OpenTaskQueue)

bool IsUiThread() {
    QCoreApplication* app = App();
    return app != nullptr && QThread::currentThread() == app->thread();
}

bool PostToUiThread(std::function<void()> task) {
    return TaskQueue::Instance().Push({std::move(task), nullptr});
}

bool SendToUiThread(const std::function<void()>& task) {
    if (IsUiThread()) {
        task();
        return true;
    }
    auto state = std::make_shared<SendState>();
    // The task is only run while this call waits, so it may be held by reference.
    if (!TaskQueue::Instance().Push({[&task] { task(); }, state})) return false;
    std::unique_lock lock(state->mutex);
    state->done.wait(lock, [&] { return state->finished; });
    return state->ran;
}

}  // namespace platform
