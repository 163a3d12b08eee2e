#pragma once
// A background image tiled over a window from its top-left corner. The
// device-management dialogs and the channel strips paint their background
// with it; the images are single colours drawn by our own code.

#include "platform/PlatformConstants.h"

#include <QPixmap>

class QPainter;
class QRect;

constexpr UINT IDP_PANEL_BACKGROUND = 183;   // 2000 x 2000, RGB(0, 29, 45)
constexpr UINT IDB_DIALOG_BACKGROUND = 184;  // 2000 x 2000, RGB(0, 29, 45)
constexpr UINT IDB_STRIP_BACKGROUND = 221;   // 300 x 77, RGB(16, 24, 34)

class CTiledBackground {
public:
    // Replaces the image (id 0: none, true); false when no image has the id.
    bool SetBackgroundBitmap(UINT id);
    // Tiles the image over the rectangle's size from the painter's origin;
    // false when no image is held.
    bool TileBackground(QPainter& painter, const QRect& rect) const;
    bool HasBitmap() const { return !m_bitmap.isNull(); }
    int Width() const { return m_bitmap.width(); }
    int Height() const { return m_bitmap.height(); }

private:
    QPixmap m_bitmap;
};
