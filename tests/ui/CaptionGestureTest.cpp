// The caption's mouse gesture: a press waits for a drag before the window
// system moves the window, so a double-click reaches the frame and toggles
// maximised and normal.

#include "ui/CaptionGesture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using skin::CaptionGesture;
using Action = CaptionGesture::Action;

// One pointer event fed to the gesture. Press and Release return nothing, so their expected action
// stays None.
enum class Step { Press, Move, Release, DoubleClick };

struct Event {
    Step step;
    QPoint at;
    // The action Move or DoubleClick must return for this event. Left out, it means the event must
    // start nothing.
    Action expected = Action::None;
};

// The drag case matches a sum of the two offsets. (106,14) is 6 across and 4 down from the press
// at (100,10), 10 in all, and starts the move. The jitter's (96,15) sums to 9 and does not.
constexpr int kDragDistance = 10;

TEST(CaptionGestureTest, MovesOnlyAfterADragAndTogglesOnDoubleClick) {
    const struct {
        const char* name;
        std::vector<Event> events;
    } cases[] = {
        {"a press alone starts nothing", {{Step::Press, {100, 10}}}},
        {"a jitter below the drag distance starts nothing",
         {{Step::Press, {100, 10}}, {Step::Move, {104, 13}}, {Step::Move, {96, 15}}, {Step::Release, {96, 15}}}},
        {"a drag starts the move once",
         {{Step::Press, {100, 10}},
          {Step::Move, {105, 10}},
          {Step::Move, {106, 14}, Action::StartMove},
          {Step::Move, {140, 30}},
          {Step::Release, {140, 30}}}},
        {"a move without a press starts nothing", {{Step::Move, {300, 10}}}},
        {"a move after the release starts nothing",
         {{Step::Press, {100, 10}}, {Step::Release, {100, 10}}, {Step::Move, {150, 10}}}},
        {"press, release, double-click toggles",
         {{Step::Press, {100, 10}},
          {Step::Release, {100, 10}},
          {Step::DoubleClick, {100, 10}, Action::ToggleMaximize},
          {Step::Release, {100, 10}}}},
        {"the double-click's own press does not move",
         {{Step::DoubleClick, {100, 10}, Action::ToggleMaximize}, {Step::Move, {101, 11}}, {Step::Move, {130, 10}}}},
    };
    // A fresh gesture per case, so no press carries over from an earlier case. Within a case,
    // moves after StartMove return None, so a drag starts the move only once.
    for (const auto& c : cases) {
        CaptionGesture gesture;
        for (std::size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            Action got = Action::None;
            switch (e.step) {
            case Step::Press: gesture.Press(e.at); break;
            case Step::Move: got = gesture.Move(e.at, kDragDistance); break;
            case Step::Release: gesture.Release(); break;
            // DoubleClick toggles even with no press before it, and it leaves no press pending.
            // That is why the moves after it in the last case start nothing.
            case Step::DoubleClick: got = gesture.DoubleClick(); break;
            }
            EXPECT_EQ(got, e.expected) << c.name << ", event " << i;
        }
    }
}

}  // namespace
