#include "platform/MessageBoxes.h"

#include "platform/UiThread.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>

namespace platform {

namespace {

std::mutex g_handlerMutex;
MessageBoxHandler g_handler;

int Show(MessageBoxKind kind, const std::string& text, const std::string& caption, UINT type) {
    MessageBoxHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        handler = g_handler;
    }
    if (handler) return handler(kind, text, caption, type);
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    return IDOK;
}

using CauseKey = std::tuple<std::string, std::string, UINT>;

// Causes whose box waits or is up, with how often each came meanwhile.
std::mutex g_causesMutex;
std::map<CauseKey, int> g_openCauses;

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(g_handlerMutex);
    MessageBoxHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

int StandardMessageBox(const std::string& text, const std::string& caption, UINT type) {
    return Show(MessageBoxKind::Standard, text, caption, type);
}

std::string RepeatedCauseText(const std::string& text, int times) {
    if (times <= 1) return text;
    return text + "\n(" + std::to_string(times) + " times)";
}

void PostStandardMessageBox(const std::string& text, const std::string& caption, UINT type) {
    CauseKey key{text, caption, type};
    {
        std::lock_guard lock(g_causesMutex);
        const auto [open, added] = g_openCauses.try_emplace(key, 1);
        if (!added) {
            ++open->second;
            return;
        }
    }
    const auto show = [key] {
        int times = 0;
        {
            std::lock_guard lock(g_causesMutex);
            times = g_openCauses[key];
        }
        const auto& [boxText, boxCaption, boxType] = key;
        StandardMessageBox(RepeatedCauseText(boxText, times), boxCaption, boxType);
        std::lock_guard lock(g_causesMutex);
        g_openCauses.erase(key);
    };
    if (!PostToUiThread(show)) show();
}

}  // namespace platform

int ShowMessageBox(const std::string& text, const std::string& caption, UINT type) {
    return platform::Show(platform::MessageBoxKind::Skinned, text, caption, type);
}
