#pragma once
// A window that receives numbered messages and owns numbered timers.
//
// Every MessageWindow gets a handle when it is constructed. Messages are
// addressed by handle, so a message posted to a window that has gone since is
// dropped instead of reaching freed memory. Windows are created, destroyed and
// served on the UI thread; any thread may post or send to them.

#include "platform/PlatformConstants.h"

#include <map>
#include <optional>
#include <memory>

class QTimer;

namespace platform {

using WindowHandle = int;
constexpr WindowHandle kNoWindow = 0;

class MessageWindow {
public:
    MessageWindow();
    virtual ~MessageWindow();
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;

    WindowHandle Handle() const { return m_handle; }

    // Numbered timers: starting an id that runs restarts it with the new
    // period. OnTimer(id) is called on the UI thread once per tick. Called off
    // the UI thread, the request is posted to the UI thread.
    void SetTimer(UINT id, UINT periodMs);
    void KillTimer(UINT id);
    bool IsTimerRunning(UINT id) const;
    // The period of a running timer; nothing when it does not run.
    std::optional<UINT> TimerPeriod(UINT id) const;

    virtual void OnTimer(UINT id) {}
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) { return 0; }

private:
    void StartTimerOnUiThread(UINT id, UINT periodMs);
    void StopTimerOnUiThread(UINT id);

    WindowHandle m_handle;
    std::map<UINT, std::unique_ptr<QTimer>> m_timers;
};

// Queues a message for the window. False when the window does not exist.
bool PostWindowMessage(WindowHandle window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Delivers a message and waits for the window's answer; on the UI thread this
// is a direct call. Returns 0 when the window does not exist (or is gone by the
// time the UI thread serves the message).
LRESULT SendWindowMessage(WindowHandle window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// True while a window with this handle exists.
bool WindowExists(WindowHandle window);

}  // namespace platform
