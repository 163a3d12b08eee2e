#pragma once
// Images made of equal frames laid side by side, the way the skin stores
// button states and borders in one PNG.
//
// FrameImage::DrawStretched draws one frame into any rectangle keeping the
// corner margins at their size and stretching the edges and the middle
// (nine-slice). FrameImage::DrawFrame draws one frame at its own size,
// aligned in a rectangle.

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace platform {

class FrameImage {
public:
    FrameImage() = default;
    // frameSize.width() of zero means one frame as wide as the image.
    FrameImage(QImage image, QSize frameSize, QMargins corners = {});

    // Loads a PNG from the program's resources (":/images/NAME.png" when name
    // has no path). A missing image gives an empty FrameImage.
    static FrameImage FromResource(const QString& name, QSize frameSize, QMargins corners = {});

    bool IsNull() const { return m_image.isNull(); }
    int FrameCount() const;
    QSize FrameSize() const { return m_frameSize; }
    QMargins Corners() const { return m_corners; }
    const QImage& Image() const { return m_image; }
    void SetImage(QImage image) { m_image = std::move(image); }

    // Source rectangle of frame index (clamped to the last frame).
    QRect FrameRect(int index) const;

    void DrawStretched(QPainter& painter, const QRect& target, int frame = 0) const;
    void DrawFrame(QPainter& painter, const QRect& target, int frame = 0,
                   Qt::Alignment alignment = Qt::AlignCenter) const;

private:
    QImage m_image;
    QSize m_frameSize;
    QMargins m_corners;
};

}  // namespace platform
