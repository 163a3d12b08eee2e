/*
 * Sends every box through one replaceable handler and counts the box owed for the whole call,
 * including the wait for its answer. The handler is copied under the mutex and called outside it.
 * A handler that blocks until the UI thread closes the box therefore holds no lock, and
 * SetMessageBoxHandler can run meanwhile.
 */
#include "platform/MessageBoxes.h"

#include "platform/OwedMessageBox.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

std::mutex g_handlerMutex;
MessageBoxHandler g_handler;

int Show(MessageBoxKind kind, const std::string& text, const std::string& caption, UINT type) {
    // Its destructor gives the box back on every return path, the handler's included.
    const OwedMessageBox owed;  // until it is answered
    MessageBoxHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        handler = g_handler;
    }
    if (handler) return handler(kind, text, caption, type);
    // The default answers IDOK whatever buttons the type asks for.
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return IDOK;
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(g_handlerMutex);
    // An empty handler stored here makes Show fall back to the default.
    MessageBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

int StandardMessageBox(const std::string& text, const std::string& caption, UINT type) {
    return Show(MessageBoxKind::Standard, text, caption, type);
}

}  // namespace platform

int ShowMessageBox(const std::string& text, const std::string& caption, UINT type) {
    return platform::Show(platform::MessageBoxKind::Skinned, text, caption, type);
}
