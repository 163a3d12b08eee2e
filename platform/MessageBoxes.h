#pragma once
// The two message boxes the system shows: the framework's standard box (notices
// and socket errors) and the system's own skinned box (ShowMessageBox). Code
// without windows calls these; the program installs the real boxes at start-up
// and tests install recorders. Either may be called from any thread: the
// installed box runs on the UI thread and a worker waits until it is closed.
// A box is owed (OwedMessageBox.h) from the call until it is answered.

#include "platform/PlatformConstants.h"

#include <functional>
#include <string>

namespace platform {

enum class MessageBoxKind { Standard, Skinned };

// Shows a box and returns the id of the button that closed it.
using MessageBoxHandler =
    std::function<int(MessageBoxKind kind, const std::string& text, const std::string& caption, UINT type)>;

// Installs the handler (an empty one restores the default, which writes the
// text to standard error and answers IDOK). Returns the previous handler.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The framework's standard message box (caption, when empty, is the program's name).
int StandardMessageBox(const std::string& text, const std::string& caption = "", UINT type = MB_OK);

}  // namespace platform

// The system's own message box: text, caption and MB_ bits; returns the
// button's id.
int ShowMessageBox(const std::string& text, const std::string& caption, UINT type);
