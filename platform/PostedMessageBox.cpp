#include "platform/PostedMessageBox.h"

#include "platform/MessageBoxes.h"
#include "platform/OwedMessageBox.h"
#include "platform/UiThread.h"

#include <map>
#include <mutex>
#include <tuple>

namespace platform {

namespace {

using CauseKey = std::tuple<std::string, std::string, UINT>;

struct OpenCause {
    int times = 1;
    std::function<void(const std::string&)> setText;  // of its box, once that is up and follows
    bool updatePosted = false;
};

// Causes whose box waits or is up; a cause's entry goes when its box has closed.
std::mutex g_causesMutex;
std::map<CauseKey, OpenCause> g_openCauses;

// The cause whose box the UI thread is bringing up, until that box follows it.
thread_local const CauseKey* t_causeComingUp = nullptr;

// UI thread: the box still up for the cause shows its count now.
void ShowCount(const CauseKey& key) {
    std::function<void(const std::string&)> setText;
    std::string text;
    {
        std::lock_guard lock(g_causesMutex);
        const auto open = g_openCauses.find(key);
        if (open == g_openCauses.end()) return;
        open->second.updatePosted = false;
        setText = open->second.setText;
        text = RepeatedCauseText(std::get<0>(key), open->second.times);
    }
    if (setText) setText(text);
}

}  // namespace

std::string RepeatedCauseText(const std::string& text, int times) {
    if (times <= 1) return text;
    return text + "\n(" + std::to_string(times) + " times)";
}

void PostStandardMessageBox(const std::string& text, const std::string& caption, UINT type) {
    CauseKey key{text, caption, type};
    {
        std::lock_guard lock(g_causesMutex);
        const auto [open, added] = g_openCauses.try_emplace(key);
        if (!added) {
            OpenCause& cause = open->second;
            ++cause.times;
            // One update on its way is enough: it reads the count when it runs.
            if (!cause.setText || cause.updatePosted) return;
            cause.updatePosted = PostToUiThread([key] { ShowCount(key); });
            return;
        }
    }
    const auto show = [key] {
        int times = 0;
        {
            std::lock_guard lock(g_causesMutex);
            times = g_openCauses[key].times;
        }
        const CauseKey* outer = t_causeComingUp;
        t_causeComingUp = &key;
        const auto& [boxText, boxCaption, boxType] = key;
        StandardMessageBox(RepeatedCauseText(boxText, times), boxCaption, boxType);
        t_causeComingUp = outer;
        std::lock_guard lock(g_causesMutex);
        g_openCauses.erase(key);
    };
    PostMessageBoxTask(show);
}

void FollowRepeatsOfShownCause(std::function<void(const std::string& text)> setText) {
    const CauseKey* key = t_causeComingUp;
    if (key == nullptr) return;
    // Boxes opened while this one is up show causes of their own.
    t_causeComingUp = nullptr;
    std::function<void(const std::string&)> update;
    std::string text;
    {
        std::lock_guard lock(g_causesMutex);
        const auto open = g_openCauses.find(*key);
        if (open == g_openCauses.end()) return;
        open->second.setText = std::move(setText);
        update = open->second.setText;
        text = RepeatedCauseText(std::get<0>(*key), open->second.times);
    }
    // Repeats may have come since the text was read.
    update(text);
}

}  // namespace platform
