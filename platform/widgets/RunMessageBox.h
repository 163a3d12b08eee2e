#pragma once
// Runs a message box until it is answered, as QDialog::exec does, except
// while another program has the keyboard: a modal window takes the keyboard
// as it shows (the window system is asked for it whatever the box asks), so
// such a box comes up modeless, over its window without taking the
// keyboard, and turns modal, the active window, once the operator turns to
// this program.

class QDialog;

namespace platform {

// For a box built with PrepareMessageBox (BoxPlacement.h). Returns what the
// box finished with (QDialog::finished), as exec() would.
int RunMessageBox(QDialog& box);

}  // namespace platform
