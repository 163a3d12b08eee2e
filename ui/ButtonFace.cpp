/*
 * Translates button styles into the three button kinds and paints bitmap faces. A push button's
 * style is rewritten to owner-drawn. Faces are loaded by id each time they are fitted or painted,
 * and disabled buttons get a translucent grey veil.
 */
#include "ui/ButtonFace.h"

#include "ui/ControlResources.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>
#include <QWidget>

int ClassifyButtonStyle(UINT& style) {
    const UINT low = style & 0xFF;
    if ((low & BS_CHECKBOX_BITS) == BS_CHECKBOX_BITS) return kButtonKindCheckBox;
    if ((low & BS_AUTORADIOBUTTON) == BS_AUTORADIOBUTTON) return kButtonKindRadio;
    // Only a push button has its style changed. Its type bits are replaced, so style 0x50000001
    // becomes 0x5000000B.
    style = (style & ~BS_TYPEBITS) | BS_OWNERDRAW;
    return kButtonKindPush;
}

int ClassifyButtonStyle(const QAbstractButton* button) {
    if (qobject_cast<const QCheckBox*>(button)) return kButtonKindCheckBox;
    if (qobject_cast<const QRadioButton*>(button)) return kButtonKindRadio;
    return kButtonKindPush;
}

QImage LoadBitmapFace(UINT bitmapId) {
    if (bitmapId == 0) return {};
    const QString path = ControlImagePath(bitmapId);
    // An id with no image path gives a null image, as id 0 does.
    return path.isEmpty() ? QImage() : QImage(path);
}

void FitButtonToFace(QWidget* button, UINT bitmapId) {
    const QImage face = LoadBitmapFace(bitmapId);
    if (face.isNull() || button->size() == face.size()) return;
    button->resize(face.size());
}

void DrawBitmapFace(QPainter& painter, const QWidget* button, UINT bitmapId) {
    const QImage face = LoadBitmapFace(bitmapId);
    if (face.isNull()) {
        painter.fillRect(button->rect(), button->palette().color(QPalette::Button));
        return;
    }
    // Drawing into the button's rect scales the face to fit when the sizes differ.
    painter.drawImage(button->rect(), face);
}

namespace {

const QColor kDisabledVeil(96, 96, 96, 150);

}  // namespace

void VeilDisabledFace(QPainter& painter, const QRect& area) { painter.fillRect(area, kDisabledVeil); }

QImage VeilDisabledImage(const QImage& face) {
    // The premultiplied format lets QPainter composite with alpha. SourceAtop keeps the face's own
    // alpha, so transparent pixels stay transparent.
    QImage veiled = face.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&veiled);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(veiled.rect(), kDisabledVeil);
    return veiled;
}

QColor DisabledCaptionColor() { return QColor(150, 150, 150); }

std::optional<QCursor> LoadHandCursor() {
    return QCursor(Qt::PointingHandCursor);
}
