#pragma once
// The boxes the program owes the operator: posted and not yet closed, or up
// now. Quitting waits until none is owed, so that a box raised as the link
// ends is answered before the program ends.

#include <functional>

namespace platform {

// One box owed while this lives: taken as a box is posted or comes up, given
// back once it has closed, or once the task that was to show it is dropped
// unrun (the application went first).
class OwedMessageBox {
public:
    OwedMessageBox();
    ~OwedMessageBox();
    OwedMessageBox(const OwedMessageBox&) = delete;
    OwedMessageBox& operator=(const OwedMessageBox&) = delete;
};

// True while any box is owed. Any thread.
bool AnyMessageBoxOwed();

// Posts a task that shows a box: the box is owed from now until the task
// has run or been dropped. Without a UI thread the task runs at once.
void PostMessageBoxTask(std::function<void()> showBox);

}  // namespace platform
