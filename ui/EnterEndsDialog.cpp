/*
 * Makes Enter accept the dialog. The constructor takes the default role from each push button the
 * dialog has at that moment. It then filters the key presses that reach the dialog, so a plain
 * Return or keypad Enter calls accept().
 */
#include "ui/EnterEndsDialog.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

EnterEndsDialog::EnterEndsDialog(QDialog* dialog) : QObject(dialog), m_dialog(dialog) {
    // A push button that is (auto-)default would click on Enter first.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    dialog->installEventFilter(this);
}

bool EnterEndsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_dialog && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, so it still counts as plain. Shift+Enter and
        // Ctrl+Enter pass on unchanged.
        const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_dialog->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
