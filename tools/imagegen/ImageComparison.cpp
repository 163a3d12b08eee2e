/*
 * Measures how far apart two images are as the largest difference in any one channel of any pixel,
 * to be checked against PIXEL_TOLERANCE. Both are converted to ARGB32 first, so images stored in
 * different formats compare by decoded colour.
 */
#include "tools/imagegen/ImageComparison.h"

#include <algorithm>
#include <cstdlib>

namespace imagegen {

int LargestChannelDifference(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull() || a.size() != b.size()) return -1;
    const QImage first = a.convertToFormat(QImage::Format_ARGB32);
    const QImage second = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < first.height(); ++y) {
        const auto* row1 = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* row2 = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = row1[x];
            const QRgb q = row2[x];
            // Pixels whose red is 10 and 12 and blue 30 and 25, all else equal, give 5.
            largest = std::max({largest, std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

}  // namespace imagegen
