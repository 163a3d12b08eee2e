#pragma once
// Installs message boxes drawn with Qt as the program's message box handler.

namespace platform {

// Both kinds of box run as a QMessageBox on the UI thread; callers on other
// threads wait until it is closed. Each opens over the window the operator
// looks at (BoxPlacement.h). The skinned kind is replaced by the system's own
// box when that is installed. Call on the UI thread.
void InstallQtMessageBoxes();

}  // namespace platform
