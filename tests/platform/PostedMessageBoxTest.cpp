// Boxes posted for causes that repeat: one box per cause while it waits or is
// up, the count told when it comes up.

#include "platform/MessageBoxes.h"
#include "platform/PostedMessageBox.h"
#include "tests/support/EventLoop.h"
#include "tests/support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::MessageBoxRecorder;

// A cause is text, caption and type together: six posts make four causes, and the three identical
// posts merge into one box whose text carries the count.
TEST(PostedMessageBox, TheCallerGoesOnAndEachCauseGetsOneBoxWithItsCount) {
    MessageBoxRecorder boxes;
    for (int i = 0; i < 3; ++i) platform::PostStandardMessageBox("disk full");
    platform::PostStandardMessageBox("disk full", "Warming");             // another caption: another cause
    platform::PostStandardMessageBox("disk full", "", MB_OK | MB_ICONWARNING);  // another type too
    platform::PostStandardMessageBox("locked");
    // Posting only queues the box, so nothing has been shown yet.
    EXPECT_TRUE(boxes.ShownSoFar().empty()) << "nobody waited for a box";
    const std::vector<testsupport::RecordedBox> shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 4u);
    // Three posts of one cause put the count on a new line under the text.
    EXPECT_EQ(shown[0].text, "disk full\n(3 times)");
    EXPECT_EQ(shown[0].caption, "");
    EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK));
    EXPECT_EQ(shown[1].text, "disk full");
    EXPECT_EQ(shown[1].caption, "Warming");
    EXPECT_EQ(shown[2].text, "disk full");
    EXPECT_EQ(shown[2].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(shown[3].text, "locked");
    for (const auto& box : shown) EXPECT_EQ(box.kind, platform::MessageBoxKind::Standard);
}

TEST(PostedMessageBox, WhileItsBoxIsUpACauseIsCountedAndOnceClosedItIsShownAgain) {
    MessageBoxRecorder boxes;
    bool repeated = false;
    // Runs while the first box is up: the ten repeats are counted into that open box and bring no
    // new box, while "locked" is a different cause and gets its own box during the nested pump.
    boxes.WhileShown([&](const testsupport::RecordedBox& box) {
        if (repeated || box.text != "disk full") return;
        repeated = true;
        for (int i = 0; i < 10; ++i) platform::PostStandardMessageBox("disk full");
        platform::PostStandardMessageBox("locked");  // another cause still gets its box
        testsupport::PumpPending();
    });
    platform::PostStandardMessageBox("disk full");
    testsupport::PumpPending();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"disk full", "locked"}));
    // Once the box has closed, the same cause posted again is a new box.
    platform::PostStandardMessageBox("disk full");
    testsupport::PumpPending();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"disk full", "locked", "disk full"}));
}

TEST(PostedMessageBox, ACountOfOneLeavesTheTextAsItIs) {
    // A count of one leaves the text alone; from two on, a line with the count is appended.
    EXPECT_EQ(platform::RepeatedCauseText("Rxid repeat.", 1), "Rxid repeat.");
    EXPECT_EQ(platform::RepeatedCauseText("Rxid repeat.", 2), "Rxid repeat.\n(2 times)");
}

// A box that follows its cause: each repeat while it is up reaches it with
// the new count; a box opened meanwhile for something else is left alone.
TEST(PostedMessageBox, TheBoxThatFollowsItsCauseIsToldEachNewCount) {
    std::vector<std::string> shown;
    std::vector<std::string> followed;
    bool repeated = false;
    // Replaces the box handler so shown texts and follow reports are captured; the previous
    // handler is put back before the checks.
    const platform::MessageBoxHandler previous = platform::SetMessageBoxHandler(
        [&](platform::MessageBoxKind, const std::string& text, const std::string&, UINT) {
            shown.push_back(text);
            const std::string box = text;
            // The callback captures a copy of the text so it can name its box after this handler
            // call returns.
            platform::FollowRepeatsOfShownCause([&, box](const std::string& now) { followed.push_back(box + " -> " + now); });
            if (!repeated) {
                repeated = true;
                platform::PostStandardMessageBox("disk full");
                platform::PostStandardMessageBox("disk full");
                // Shown while the disk full box is still up; the repeats posted later still reach
                // only the disk full box.
                platform::StandardMessageBox("Setting OK.");  // up over it, following nothing
                testsupport::PumpPending();
                platform::PostStandardMessageBox("disk full");
                testsupport::PumpPending();
            }
            return IDOK;
        });
    platform::PostStandardMessageBox("disk full");
    testsupport::PumpPending();
    platform::SetMessageBoxHandler(previous);
    EXPECT_EQ(shown, (std::vector<std::string>{"disk full", "Setting OK."}));
    // Following reports the current text at once, then each new count: two repeats while up make
    // 3, and one more after the nested box makes 4; the Setting OK box's follower is never called.
    EXPECT_EQ(followed, (std::vector<std::string>{"disk full -> disk full", "disk full -> disk full\n(3 times)",
                                                  "disk full -> disk full\n(4 times)"}));
}

}  // namespace
