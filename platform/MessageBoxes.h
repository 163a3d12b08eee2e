#pragma once
// The two message boxes the system shows: the framework's standard box (notices
// and socket errors) and the system's own skinned box (ShowMessageBox). Code
// without windows calls these; the program installs the real boxes at start-up
// and tests install recorders. Either may be called from any thread: the
// installed box runs on the UI thread and a worker waits until it is closed.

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

// The standard box for a cause that can come again before the operator has
// answered (a refusal the unit repeats, one database failure for many rows).
// The caller does not wait: the box is posted to the UI thread (shown at once
// when there is none). While a box with the same text, caption and type waits
// or is up, the cause is counted instead of shown again; a box that comes up
// after several tells their count. Its answer is not read.
void PostStandardMessageBox(const std::string& text, const std::string& caption = "", UINT type = MB_OK);

// The text such a box shows for a cause that came `times` times.
std::string RepeatedCauseText(const std::string& text, int times);

}  // namespace platform

// The system's own message box: text, caption and MB_ bits; returns the
// button's id.
int ShowMessageBox(const std::string& text, const std::string& caption, UINT type);
