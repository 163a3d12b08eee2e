#pragma once
// Clicks where a control is drawn: the point goes to the widget that the
// window finds there, as a real click would, so a sibling lying over a
// control takes the click instead.

#include "tests/support/WidgetInput.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

namespace controltest {

// Presses and releases the left button at point (window coordinates) on the
// widget found there. Returns that widget (nullptr: none).
inline QWidget* ClickAt(QWidget* window, QPoint point) {
    QWidget* target = window->childAt(point);
    if (target == nullptr) return nullptr;
    Click(target, target->mapFrom(window, point));
    return target;
}

// The visible controls that take clicks (buttons and any widget that takes
// focus) whose left or right end, 3 pixels in on the middle line, finds
// another widget: "id @ x,y under <other>".
inline std::vector<std::string> CoveredControlEnds(QWidget* window) {
    std::vector<std::string> covered;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || control->isWindow()) continue;
        const bool clickable = qobject_cast<QAbstractButton*>(control) != nullptr ||
                               (control->focusPolicy() & Qt::ClickFocus) != 0;
        if (!clickable || control->width() < 8 || control->height() < 4) continue;
        for (int x : {3, control->width() - 4}) {
            const QPoint point = control->mapTo(window, QPoint(x, control->height() / 2));
            QWidget* found = window->childAt(point);
            if (found == control || control->isAncestorOf(found)) continue;
            // A control inside another (a list's viewport) is reached through it.
            if (found != nullptr && found->isAncestorOf(control)) continue;
            covered.push_back(control->objectName().toStdString() + " @ " + std::to_string(point.x()) + "," +
                              std::to_string(point.y()) + " under " +
                              (found ? found->metaObject()->className() + std::string(" ") +
                                           found->objectName().toStdString()
                                     : std::string("nothing")));
        }
    }
    return covered;
}

}  // namespace controltest
