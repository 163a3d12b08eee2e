#pragma once
// Where a message box opens: centred over the window the operator looks at
// when it comes up, whichever thread raised it and however late a posted box
// runs. Left to itself, a box without an owner is placed by the window
// manager over whatever it takes for its owner (a hidden window at the
// screen's corner, the box below it), and a second box may open behind the
// first.

class QWidget;

namespace platform {

// Starts noting which windows come up and are turned to (on the UI thread,
// before the first window shows; later calls do nothing).
void FollowWindowsForMessageBoxes();

// Called as a box is built (before it is shown): marks it as a box, which
// never owns another box, and, when there is no window for it to open over,
// makes it a window of its own rather than a dialog of a hidden one. While
// another program has the keyboard (BoxFocus.h) the box is to show without
// taking it (Qt::WA_ShowWithoutActivating); a box that opens as the
// program's previous box closes takes it if that box had it.
void PrepareMessageBox(QWidget& box);

// True for a message box's window: marked by PrepareMessageBox, or a QMessageBox.
bool IsMessageBoxWindow(const QWidget& window);

// The window a box shown now belongs over: its parent's window when it has
// one; else the active modal dialog or the window the operator used last
// that is still shown, never a box, a popup or a hidden window. Null when
// there is none.
QWidget* WindowUnderMessageBox(const QWidget& box);

// Called from the box's showEvent once it has its size: centres it over
// WindowUnderMessageBox (else over the main window's place, else on the
// screen), keeps it on the screen, makes it transient for that window, and
// raises and activates it; or, prepared to show without taking the keyboard,
// leaves the stacking and the keyboard to the window system and marks the
// window under it as wanting the operator's attention (ShownBoxes.h clears
// the mark once no box that asked for it is left). Either through
// BoxWindowSystem. A box that comes
// while another is up stacks on it: transient for it, over it and at least
// as large, so that no part of the text below shows round it.
void PlaceMessageBox(QWidget& box);

}  // namespace platform
