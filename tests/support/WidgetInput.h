/*
 * Sends synthetic Qt input straight to a widget with sendEvent, so each handler has run before the
 * call returns and nothing passes through the window system. Click, Key and Type are built from
 * single press and release events, and Pump then lets posted follow-up work run.
 */
#pragma once
// Delivers real mouse, wheel and key events to a widget, lets the queue
// settle, and names the files renderings are saved to for review.

#include "tests/support/Artifacts.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace controltest {

inline void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // Only a press or double-click reports the button as held; here a move holds none, so it is a
    // hover rather than a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton
                                                                                                  : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Like Mouse, but a move carries the pressed button: a drag.
inline void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // A move keeps the button held, which widgets read as dragging; only the release clears it.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

inline void Click(QWidget* widget, QPoint at) {
    Mouse(widget, QEvent::MouseButtonPress, at);
    Mouse(widget, QEvent::MouseButtonRelease, at);
}

inline void Enter(QWidget* widget, QPoint point) {
    QEnterEvent event{QPointF(point), QPointF(point), QPointF(widget->mapToGlobal(point))};
    QApplication::sendEvent(widget, &event);
}

inline void Leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

inline void Wheel(QWidget* widget, int delta) {
    const QPointF at(5, 5);
    // The event lands at (5, 5) in the widget, and delta is the vertical angle delta, in Qt's
    // units of 120 per standard wheel notch.
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

inline void Key(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Types plain characters the way the keyboard delivers them.
inline void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        // Digits map upward from Qt::Key_0, and other characters use their upper-case code, which
        // equals the Qt key for Latin letters: 'a' sends Qt::Key_A (0x41) with the text "a".
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
        Key(widget, key, QString(c));
    }
}

inline void Pump() {
    // Three passes also let events that were posted while earlier ones were handled run.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

using testsupport::ArtifactPath;

}  // namespace controltest
