#pragma once
// Dialog units to pixels. Every dialog of the program is laid out in dialog
// units of its 10-point "宋体" font, whose base units are 7 x 14 pixels at
// 96 dpi: one horizontal unit is 7/4 pixel and one vertical unit 14/8 pixel,
// both 1.75 pixels. Fractions are dropped, as the dialog manager does.

#include <QRect>
#include <QSize>

namespace platform {

constexpr int DialogUnitsToPixels(int units) { return units * 7 / 4; }

constexpr QSize DialogUnitSize(int width, int height) {
    return QSize(DialogUnitsToPixels(width), DialogUnitsToPixels(height));
}

constexpr QRect DialogUnitRect(int x, int y, int width, int height) {
    return QRect(DialogUnitsToPixels(x), DialogUnitsToPixels(y), DialogUnitsToPixels(width),
                 DialogUnitsToPixels(height));
}

}  // namespace platform
