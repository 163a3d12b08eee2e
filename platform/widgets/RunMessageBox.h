#pragma once
// Runs a message box until it is answered, as QDialog::exec does, except
// while another program has the keyboard: a modal window takes the keyboard
// as it shows (the window system is asked for it whatever the box asks), so
// such a box runs modeless, over its window without taking the keyboard. It
// stays so until it is answered, never hidden and shown again: while it is
// up the program's other windows take no input all the same, and the click
// that turns the operator back makes it the active window (ShownBoxes.h).

class QDialog;

namespace platform {

// For a box built with PrepareMessageBox (BoxPlacement.h). Returns what the
// box finished with (QDialog::finished), as exec() would.
int RunMessageBox(QDialog& box);

}  // namespace platform
