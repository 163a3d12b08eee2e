/*
 * Cuts a strip of equal frames out of one image and draws them. The constructor sets one pixel
 * format and fills in a missing frame size. FrameCount and FrameRect turn a frame index into a
 * source rectangle, which both drawing methods use.
 */
#include "platform/widgets/FrameImage.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace platform {

FrameImage::FrameImage(QImage image, QSize frameSize, QMargins corners)
    : m_image(std::move(image)), m_frameSize(frameSize), m_corners(corners) {
    if (!m_image.isNull()) {
        // An empty image keeps a zero frame size, so FrameCount gives 0 for it.
        m_image = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (m_frameSize.width() <= 0) m_frameSize.setWidth(m_image.width());
        if (m_frameSize.height() <= 0) m_frameSize.setHeight(m_image.height());
    }
}

FrameImage FrameImage::FromResource(const QString& name, QSize frameSize, QMargins corners) {
    const QString path = name.contains('/') ? name : QStringLiteral(":/images/%1.png").arg(name);
    return FrameImage(QImage(path), frameSize, corners);
}

int FrameImage::FrameCount() const {
    if (m_image.isNull() || m_frameSize.width() <= 0) return 0;
    // At least one frame even when the image is narrower than a frame: a 100-pixel image with
    // 30-pixel frames gives 3, and its last 10 pixels are never drawn.
    return std::max(1, m_image.width() / m_frameSize.width());
}

QRect FrameImage::FrameRect(int index) const {
    const int count = FrameCount();
    if (count == 0) return {};
    index = std::clamp(index, 0, count - 1);
    return QRect(QPoint(index * m_frameSize.width(), 0), m_frameSize);
}

void FrameImage::DrawStretched(QPainter& painter, const QRect& target, int frame) const {
    if (IsNull() || target.isEmpty()) return;
    const QRect source = FrameRect(frame);
    // Corners never take more than the target has room for.
    const int left = std::min(m_corners.left(), target.width() / 2);
    // Right and bottom take what left and top leave: corners of 10 on a 15-pixel-wide target give
    // left 7 and right 8.
    const int right = std::min(m_corners.right(), target.width() - left);
    const int top = std::min(m_corners.top(), target.height() / 2);
    const int bottom = std::min(m_corners.bottom(), target.height() - top);

    // Edges of the three columns and rows as exclusive ends: piece i runs from edge i up to edge
    // i+1, in source and target alike.
    const int srcX[4] = {source.left(), source.left() + m_corners.left(), source.right() + 1 - m_corners.right(),
                         source.right() + 1};
    const int srcY[4] = {source.top(), source.top() + m_corners.top(), source.bottom() + 1 - m_corners.bottom(),
                         source.bottom() + 1};
    const int dstX[4] = {target.left(), target.left() + left, target.right() + 1 - right, target.right() + 1};
    const int dstY[4] = {target.top(), target.top() + top, target.bottom() + 1 - bottom, target.bottom() + 1};

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRect from(QPoint(srcX[column], srcY[row]), QPoint(srcX[column + 1] - 1, srcY[row + 1] - 1));
            const QRect to(QPoint(dstX[column], dstY[row]), QPoint(dstX[column + 1] - 1, dstY[row + 1] - 1));
            // A piece with no width or height, as with zero corners or a squeezed middle, is
            // skipped.
            if (from.isEmpty() || to.isEmpty()) continue;
            painter.drawImage(to, m_image, from);
        }
    }
}

void FrameImage::DrawFrame(QPainter& painter, const QRect& target, int frame, Qt::Alignment alignment) const {
    if (IsNull()) return;
    // The frame is not scaled; one larger than the target spills past it.
    const QRect placed = QStyle::alignedRect(Qt::LeftToRight, alignment, m_frameSize, target);
    painter.drawImage(placed.topLeft(), m_image, FrameRect(frame));
}

}  // namespace platform
