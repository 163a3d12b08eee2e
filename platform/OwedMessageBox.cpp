#include "platform/OwedMessageBox.h"

#include "platform/UiThread.h"

#include <atomic>
#include <memory>

namespace platform {

namespace {

// A box may be held owed twice at once (posted, and up): this counts holds.
std::atomic<int> g_owed{0};

}  // namespace

OwedMessageBox::OwedMessageBox() { ++g_owed; }

OwedMessageBox::~OwedMessageBox() { --g_owed; }

bool AnyMessageBoxOwed() { return g_owed.load() > 0; }

void PostMessageBoxTask(std::function<void()> showBox) {
    // The task holds the box owed: run or dropped, it gives it back as it goes.
    auto owed = std::make_shared<OwedMessageBox>();
    if (!PostToUiThread([owed, showBox] { showBox(); })) showBox();
}

}  // namespace platform
