/*
 * Holds one background pixmap and tiles it over a rectangle. SetBackgroundBitmap builds the pixmap
 * from the image that BackgroundImage makes for an id, and TileBackground repeats it in rows and
 * columns.
 */
#include "ui/CTiledBackground.h"

#include <QImage>
#include <QPainter>
#include <QRect>

namespace {

QImage BackgroundImage(UINT id) {
    QImage image;
    switch (id) {
    case IDP_PANEL_BACKGROUND:
    case IDB_DIALOG_BACKGROUND:
        image = QImage(2000, 2000, QImage::Format_RGB32);
        image.fill(QColor(0, 29, 45));
        break;
    case IDB_STRIP_BACKGROUND:
        image = QImage(300, 77, QImage::Format_RGB32);
        image.fill(QColor(16, 24, 34));
        break;
    default:
        break;
    }
    return image;
}

}  // namespace

bool CTiledBackground::SetBackgroundBitmap(UINT id) {
    m_bitmap = QPixmap();
    if (id == 0) return true;
    m_bitmap = QPixmap::fromImage(BackgroundImage(id));
    return !m_bitmap.isNull();
}

bool CTiledBackground::TileBackground(QPainter& painter, const QRect& rect) const {
    if (m_bitmap.isNull()) return false;
    // Tiles start at the painter's origin, not at the rectangle's corner. A 300 by 77 image over
    // 700 by 100 is drawn at x 0, 300 and 600 on the rows at y 0 and 77, six times in all.
    for (int y = 0; y < rect.height(); y += m_bitmap.height()) {
        for (int x = 0; x < rect.width(); x += m_bitmap.width()) painter.drawPixmap(x, y, m_bitmap);
    }
    return true;
}
