// The boxes owed to the operator, which a quit waits for: each box from the
// moment it is posted or raised until it is answered, however it came.

#include "platform/MessageBoxes.h"
#include "platform/OwedMessageBox.h"
#include "platform/PostedMessageBox.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(OwedMessageBox, ABoxIsOwedFromItsPostOrRaiseUntilItIsAnswered) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        bool owedOnceRaised;  // before the UI thread's queue has run
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"posted", [] { platform::PostStandardMessageBox("Not stored."); }, true, {"Not stored."}},
        // One box for a cause that comes again while its box waits.
        {"posted twice",
         [] {
             platform::PostStandardMessageBox("Not stored.");
             platform::PostStandardMessageBox("Not stored.");
         },
         true, {"Not stored.\n(2 times)"}},
        {"two causes posted",
         [] {
             platform::PostStandardMessageBox("Not stored.");
             platform::PostStandardMessageBox("Not deleted.");
         },
         true, {"Not stored.", "Not deleted."}},
        {"a task that shows one",
         [] { platform::PostMessageBoxTask([] { platform::StandardMessageBox("Winsock error!"); }); }, true,
         {"Winsock error!"}},
        {"shown on the UI thread", [] { ShowMessageBox("Setting OK.", "", MB_OK); }, false, {"Setting OK."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::MessageBoxRecorder boxes;
        std::vector<bool> owedWhileUp;
        boxes.WhileShown([&](const testsupport::RecordedBox&) { owedWhileUp.push_back(platform::AnyMessageBoxOwed()); });
        ASSERT_FALSE(platform::AnyMessageBoxOwed());
        c.raise();
        EXPECT_EQ(platform::AnyMessageBoxOwed(), c.owedOnceRaised);
        testsupport::PumpPending();
        EXPECT_EQ(boxes.Texts(), c.shown);
        EXPECT_EQ(owedWhileUp, std::vector<bool>(c.shown.size(), true));
        EXPECT_FALSE(platform::AnyMessageBoxOwed()) << "every box has been answered";
    }
}

// A box whose task waits behind another box is owed from its post, also
// once that box has been answered and before its own task has run.
TEST(OwedMessageBox, ABoxWaitingBehindAnotherStaysOwedUntilItIsAnswered) {
    testsupport::MessageBoxRecorder boxes;
    std::optional<bool> owedAsItComes;
    platform::PostStandardMessageBox("Not stored.");
    platform::PostMessageBoxTask([&] {
        owedAsItComes = platform::AnyMessageBoxOwed();
        platform::StandardMessageBox("Not deleted.");
    });
    testsupport::PumpPending();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Not stored.", "Not deleted."}));
    EXPECT_EQ(owedAsItComes, true);
    EXPECT_FALSE(platform::AnyMessageBoxOwed());
}

}  // namespace
