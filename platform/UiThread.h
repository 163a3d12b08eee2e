#pragma once
// The UI thread's task queue. Work from other threads reaches the UI thread
// either posted (queued, the caller goes on at once) or sent (the caller waits
// until the UI thread has run it). On the UI thread itself, a sent task is a
// direct call. The UI thread is the thread of the QCoreApplication instance.

#include <functional>

namespace platform {

bool IsUiThread();

// Queues the task for the UI thread. Returns false when no application exists
// (the task is dropped).
bool PostToUiThread(std::function<void()> task);

// Runs the task on the UI thread and waits until it has run. Returns false
// when no application exists or the application quits before it runs.
bool SendToUiThread(const std::function<void()>& task);

}  // namespace platform
