/*
 * Draws the focus mark by shrinking the face by the inset on each side and stroking the result
 * white, then dotted black. DrawFocusFrameIfFocused adds the focus test.
 */
#include "ui/FocusFrame.h"

#include <QPainter>
#include <QWidget>

void DrawFocusFrame(QPainter& painter, const QRect& face) {
    // One more pixel comes off the right and bottom, because drawRect with a 0-width pen covers
    // one pixel past the width and height. For example, face 20x10 gives a mark at (2,2) of size
    // 15x5.
    const QRect mark = face.adjusted(kFocusFrameInset, kFocusFrameInset, -kFocusFrameInset - 1, -kFocusFrameInset - 1);
    // A face too small for a 2-pixel mark gets no mark at all.
    if (mark.width() < 2 || mark.height() < 2) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(mark);
    painter.setPen(QPen(Qt::black, 0, Qt::DotLine));
    painter.drawRect(mark);
    painter.restore();
}

void DrawFocusFrameIfFocused(QPainter& painter, const QWidget* widget) {
    if (widget->hasFocus()) DrawFocusFrame(painter, widget->rect());
}
