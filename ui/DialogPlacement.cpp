#include "ui/DialogPlacement.h"

#include <algorithm>

namespace placement {

namespace {

// One axis: the length shrinks toward the minimum to fit the area, then the
// start moves inside the area; what still does not fit keeps its start (the
// caption, the left edge) in the area.
void FitAxis(int& start, int& length, int minimum, int areaStart, int areaLength) {
    if (length > areaLength) length = std::max(areaLength, std::min(minimum, length));
    start = std::min(start, areaStart + areaLength - length);
    start = std::max(start, areaStart);
}

}  // namespace

QRect FitDialogFrame(const QRect& frame, const QSize& minimumFrame, const QRect& workArea) {
    if (workArea.isEmpty()) return frame;
    int x = frame.x();
    int y = frame.y();
    int width = frame.width();
    int height = frame.height();
    FitAxis(x, width, minimumFrame.width(), workArea.x(), workArea.width());
    FitAxis(y, height, minimumFrame.height(), workArea.y(), workArea.height());
    return QRect(x, y, width, height);
}

}  // namespace placement
