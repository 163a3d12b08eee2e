/*
 * An event filter that sets the dialog background and black text on each dialog the first time it
 * is polished.
 */
#include "ui/DialogBackground.h"

#include <QDialog>
#include <QEvent>

QColor DialogBkColor() { return QColor(193, 210, 240); }

DialogBackground::DialogBackground(QColor background, QObject* parent) : QObject(parent), m_background(background) {}

bool DialogBackground::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Polish) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // setPalette sets WA_SetPalette, so a dialog with its own palette is left alone, and a
        // later Polish does not apply the colours again.
        if (dialog != nullptr && !dialog->testAttribute(Qt::WA_SetPalette)) {
            QPalette palette = dialog->palette();
            palette.setColor(QPalette::Window, m_background);
            palette.setColor(QPalette::WindowText, Qt::black);
            dialog->setPalette(palette);
        }
    }
    // The event is always passed on and never consumed.
    return QObject::eventFilter(watched, event);
}
