#pragma once
// Installs message boxes drawn with Qt as the program's message box handler.

namespace platform {

// Both kinds of box run as a QMessageBox on the UI thread; callers on other
// threads wait until it is closed. The skinned kind is replaced by the
// system's own box when that is installed.
void InstallQtMessageBoxes();

}  // namespace platform
