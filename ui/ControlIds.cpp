/*
 * Stores a numeric control id as a dynamic Qt property, so dialogs can look up their controls by
 * number and route notifications to a parent that handles numbered messages.
 */
#include "ui/ControlIds.h"

#include <QVariant>
#include <QWidget>

namespace {
constexpr const char* kIdProperty = "sorelControlId";
}

void SetControlId(QWidget* control, int id) { control->setProperty(kIdProperty, id); }

// An unset property gives an invalid QVariant, whose toInt() is 0.
int ControlId(const QWidget* control) { return control->property(kIdProperty).toInt(); }

QWidget* FindControlById(QWidget* parent, int id, const QWidget* except) {
    if (!parent) return nullptr;
    // Only direct children are searched, and the first match in Qt's child order wins.
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != except && ControlId(child) == id) return child;
    return nullptr;
}

platform::WindowHandle ParentWindowHandle(const QWidget* control) {
    // The handle is kNoWindow when the parent is not a MessageWindow or there is no parent.
    auto* parent = dynamic_cast<platform::MessageWindow*>(control->parentWidget());
    return parent ? parent->Handle() : platform::kNoWindow;
}
