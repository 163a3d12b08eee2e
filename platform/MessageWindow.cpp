/*
 * Gives each MessageWindow a process-wide handle in a registry and runs its numbered timers as
 * QTimers. Requests made off the UI thread are posted with the handle, not the pointer. Each task
 * looks the handle up again when it runs, so a window destroyed in between is skipped. The mutex
 * guards only the registry. QTimers are created and touched only in the UI-thread functions.
 */
#include "platform/MessageWindow.h"

#include "platform/UiThread.h"

#include <QTimer>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

// Handles are never reused, so a stale handle can only miss.
std::atomic<WindowHandle> g_nextHandle{1};
std::mutex g_registryMutex;
// Maps each live window's handle to the window. The constructor adds the entry and the destructor
// removes it.
std::unordered_map<WindowHandle, MessageWindow*> g_registry;

// The pointer is returned after the lock is released. It stays usable only while the window is not
// destroyed in the meantime.
MessageWindow* Find(WindowHandle window) {
    std::lock_guard lock(g_registryMutex);
    auto it = g_registry.find(window);
    return it == g_registry.end() ? nullptr : it->second;
}

}  // namespace

MessageWindow::MessageWindow() : m_handle(g_nextHandle++) {
    std::lock_guard lock(g_registryMutex);
    g_registry.emplace(m_handle, this);
}

MessageWindow::~MessageWindow() {
    {
        std::lock_guard lock(g_registryMutex);
        // The entry is removed before the timers go, so no lookup finds a half-destroyed window.
        g_registry.erase(m_handle);
    }
    // Destroying each QTimer stops it, so no tick reaches OnTimer after this.
    m_timers.clear();
}

void MessageWindow::SetTimer(UINT id, UINT periodMs) {
    if (IsUiThread()) {
        StartTimerOnUiThread(id, periodMs);
        return;
    }
    // The task captures the handle, not this, so it can detect that the window has gone.
    const WindowHandle handle = m_handle;
    PostToUiThread([handle, id, periodMs] {
        if (MessageWindow* window = Find(handle)) window->StartTimerOnUiThread(id, periodMs);
    });
}

void MessageWindow::KillTimer(UINT id) {
    if (IsUiThread()) {
        StopTimerOnUiThread(id);
        return;
    }
    const WindowHandle handle = m_handle;
    PostToUiThread([handle, id] {
        if (MessageWindow* window = Find(handle)) window->StopTimerOnUiThread(id);
    });
}

bool MessageWindow::IsTimerRunning(UINT id) const {
    auto it = m_timers.find(id);
    // A stopped timer keeps its map entry, so the entry alone does not mean the timer runs.
    return it != m_timers.end() && it->second->isActive();
}

std::optional<UINT> MessageWindow::TimerPeriod(UINT id) const {
    if (!IsTimerRunning(id)) return std::nullopt;
    return static_cast<UINT>(m_timers.at(id)->interval());
}

void MessageWindow::StartTimerOnUiThread(UINT id, UINT periodMs) {
    // The first use of an id adds an empty slot. The timer and its connection are made once and
    // reused on every restart.
    auto& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] { OnTimer(id); });
    }
    // Starting an active QTimer restarts it with the new interval.
    timer->start(static_cast<int>(periodMs));
}

void MessageWindow::StopTimerOnUiThread(UINT id) {
    auto it = m_timers.find(id);
    if (it != m_timers.end()) it->second->stop();
}

bool PostWindowMessage(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam) {
    // This check only spares a post. The window can still go before the task runs, which the Find
    // inside the task covers.
    if (!WindowExists(window)) return false;
    return PostToUiThread([window, message, wParam, lParam] {
        if (MessageWindow* target = Find(window)) target->OnMessage(message, wParam, lParam);
    });
}

LRESULT SendWindowMessage(WindowHandle window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The task writes result by reference, which assumes SendToUiThread returns only after the
    // task has run.
    SendToUiThread([&] {
        if (MessageWindow* target = Find(window)) result = target->OnMessage(message, wParam, lParam);
    });
    return result;
}

bool WindowExists(WindowHandle window) { return Find(window) != nullptr; }

}  // namespace platform
