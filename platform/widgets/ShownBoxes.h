#pragma once
// The message boxes on the screen, in the order they came up. The newest is
// the one the operator answers first: while any box is up, every other
// window of the program takes no input (no click, drag, wheel, key or
// shortcut), as under a modal box, whether the box has the keyboard or not;
// a click into such a window, or the window system activating one, turns
// the operator to the newest box and does nothing else. Once no box that
// asked for the operator's attention is left, no window of the program asks
// for it any more. A box never has to be hidden and shown again to change any of this.

class QWidget;

namespace platform {

// Starts following the boxes (on the UI thread, before the first box shows;
// later calls do nothing).
void FollowShownBoxes();

// The newest box up now, or null.
QWidget* NewestShownBox();

// True when the program's previous box closed as the active window a moment
// ago: the keyboard is still with this program, and a box that opens as that
// one closes takes it, though the window system has not yet named a window
// of the program as active again. Read once: the next call says false.
bool TakeKeyboardHandedOnByPreviousBox();

// Notes that the box, shown without taking the keyboard, asked for the
// operator's attention (BoxWindowSystem::Alert).
void NoteBoxAskedForAttention(QWidget& box);

}  // namespace platform
