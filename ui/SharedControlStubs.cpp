// Minimal forms of the shared button routines, enough for the value button.
#include "ui/SharedControlStubs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>

// Anything that is neither a check box nor a radio button, a null pointer included, classifies as
// 0.
int ClassifyButtonStyle(QAbstractButton* button) {
    if (qobject_cast<QCheckBox*>(button)) return 2;
    if (qobject_cast<QRadioButton*>(button)) return 4;
    return 0;
}

void DrawBitmapFace(QPainter& painter, QWidget* button, unsigned bitmapId) {
    // The face comes from a Qt resource path built from the decimal id, so id 7 loads
    // ":/images/7.png".
    const QImage face(QStringLiteral(":/images/%1.png").arg(bitmapId));
    if (bitmapId == 0 || face.isNull()) {
        painter.fillRect(button->rect(), button->palette().button());
        return;
    }
    painter.drawImage(button->rect(), face);
}

std::optional<QCursor> LoadHandCursor() { return QCursor(Qt::PointingHandCursor); }
