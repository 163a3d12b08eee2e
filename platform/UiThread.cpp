#include "platform/UiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform {

namespace {

QCoreApplication* App() { return QCoreApplication::instance(); }

// The waiting side of a sent task. Shared so that a task abandoned by a
// quitting application still finds valid state when it is destroyed.
struct SendState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ran = false;
};

// Marks the send finished when the queued task object goes away, whether it ran or
// was discarded with the event queue.
struct SendCompletion {
    std::shared_ptr<SendState> state;
    bool ran = false;
    SendCompletion() = default;
    SendCompletion(const SendCompletion&) = delete;
    SendCompletion& operator=(const SendCompletion&) = delete;
    ~SendCompletion() {
        std::lock_guard lock(state->mutex);
        state->finished = true;
        state->ran = ran;
        state->done.notify_all();
    }
};

}  // namespace

bool IsUiThread() {
    QCoreApplication* app = App();
    return app != nullptr && QThread::currentThread() == app->thread();
}

bool PostToUiThread(std::function<void()> task) {
    QCoreApplication* app = App();
    if (app == nullptr) return false;
    return QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

bool SendToUiThread(const std::function<void()>& task) {
    if (IsUiThread()) {
        task();
        return true;
    }
    QCoreApplication* app = App();
    if (app == nullptr) return false;
    auto state = std::make_shared<SendState>();
    auto completion = std::make_shared<SendCompletion>();
    completion->state = state;
    const bool queued = QMetaObject::invokeMethod(
        app,
        [completion, &task]() {
            task();
            completion->ran = true;
        },
        Qt::QueuedConnection);
    completion.reset();
    if (!queued) return false;
    std::unique_lock lock(state->mutex);
    state->done.wait(lock, [&] { return state->finished; });
    return state->ran;
}

}  // namespace platform
