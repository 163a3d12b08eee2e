/*
 * Gives control tests a parent window that keeps each message passed to OnMessage, in arrival
 * order, through platform::MessageWindow. Free functions build mouse and key events and deliver
 * them synchronously with sendEvent, and ArtifactPath gives a place to save renderings. Tests
 * clear messages after setup and pick out one kind with Received.
 */
#pragma once
// A parent window for controls under test: records every numbered message it
// receives, and helpers to send real input events and save renderings.

#include "platform/MessageWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

namespace controltest {

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class RecordingHost : public QWidget, public platform::MessageWindow {
public:
    RecordingHost() { resize(500, 300); }

    // Always answers 0, so a control that reads the result sees 0 for every message.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        messages.push_back({message, wParam, lParam});
        return 0;
    }

    // Copies the matching messages in their original order; the result is empty if none came.
    std::vector<Message> Received(UINT message) const {
        std::vector<Message> found;
        for (const Message& m : messages)
            if (m.message == message) found.push_back(m);
        return found;
    }

    std::vector<Message> messages;
};

inline void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // A release reports no buttons held; a press or move reports the button as held, although a
    // move names no button of its own.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    // The global position is mapped from the target, so code that reads either coordinate gets the
    // same point.
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

inline void Click(QWidget* target, QPoint at) {
    SendMouse(target, QEvent::MouseButtonPress, at);
    SendMouse(target, QEvent::MouseButtonRelease, at);
}

inline void SendKey(QWidget* target, int key, const QString& text = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

// Types plain characters the way the keyboard delivers them.
inline void TypeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        // Digits map to Qt::Key_0 plus the digit; other characters map to their upper-case code,
        // which matches Qt's letter keys, so 'a' gives Qt::Key_A.
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
        SendKey(target, key, QString(c));
    }
}

// build/artifacts/<name>.png, next to the test programs' folder.
inline QString ArtifactPath(const QString& name) {
    QDir dir(QCoreApplication::applicationDirPath() + "/../artifacts");
    // mkpath creates the folder when it is missing, so saving to the returned path does not fail
    // for lack of a directory.
    dir.mkpath(".");
    return dir.filePath(name + ".png");
}

}  // namespace controltest
