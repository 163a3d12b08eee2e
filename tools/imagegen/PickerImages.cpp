// The colour picker's drag cursor: an arrow with a small dotted rectangle
// under it, hot spot at (1, 1).
#include "tools/imagegen/ImageRegistry.h"

#include <QPainter>
#include <QPolygon>

namespace {

QImage DrawDragCursor() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Arrow with its tip at the hot spot.
    const QPolygon arrow({QPoint(1, 1), QPoint(1, 16), QPoint(5, 12), QPoint(8, 19), QPoint(10, 18),
                          QPoint(7, 11), QPoint(12, 11)});
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);

    // The dotted rectangle standing for the dragged colour.
    const QRect box(12, 20, 12, 9);
    painter.fillRect(box.adjusted(1, 1, 0, 0), Qt::white);
    for (int x = box.left(); x <= box.right(); ++x) {
        if ((x - box.left()) % 2 != 0) continue;
        image.setPixelColor(x, box.top(), Qt::black);
        image.setPixelColor(x, box.bottom(), Qt::black);
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        if ((y - box.top()) % 2 != 0) continue;
        image.setPixelColor(box.left(), y, Qt::black);
        image.setPixelColor(box.right(), y, Qt::black);
    }
    return image;
}

const imagegen::ImageFamily kPickerImages{{
    {"PICKER_DRAG_CURSOR.png", DrawDragCursor},
}};

}  // namespace
