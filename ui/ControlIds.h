#pragma once
// Control ids on widgets, as dialogs create and find their controls by id,
// and the notification path from a control to its parent window.

#include "platform/MessageWindow.h"

class QWidget;

void SetControlId(QWidget* control, int id);
// 0 for a widget that was given no id.
int ControlId(const QWidget* control);
// The parent's child with that id (other than `except`), or null.
QWidget* FindControlById(QWidget* parent, int id, const QWidget* except = nullptr);

// The handle of the control's parent when the parent receives numbered
// messages; kNoWindow otherwise.
platform::WindowHandle ParentWindowHandle(const QWidget* control);
