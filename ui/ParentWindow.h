#pragma once
// The numbered-message window of a control's parent, where controls post
// their notifications.

#include "platform/MessageWindow.h"

#include <QWidget>

inline platform::WindowHandle ParentWindowHandle(const QWidget* control) {
    auto* parent = dynamic_cast<platform::MessageWindow*>(control->parentWidget());
    return parent ? parent->Handle() : platform::kNoWindow;
}
