#include "ui/WindowPlacement.h"

#include "platform/ProfileSettings.h"

#include <QString>
#include <algorithm>

namespace placement {

namespace {

constexpr const char* kSection = "MainFrame";
constexpr const char* kKeys[4] = {"NormalLeft", "NormalTop", "NormalWidth", "NormalHeight"};
constexpr QSize kFallbackSize(1024, 700);  // no screen to measure
// The first start takes this share of the work area: large enough to show
// the panel, small enough that a restore is visibly a different size.
constexpr int kSharePercent = 80;

QSize BoundedBy(QSize size, const QSize& minimum, const QSize& maximum) {
    size = size.expandedTo(minimum);
    return maximum.isEmpty() ? size : size.boundedTo(maximum.expandedTo(minimum));
}

QRect CentredIn(const QSize& size, const QRect& area) {
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(area.center());
    return rect;
}

// A stored geometry is kept when its size is usable and at least its caption
// row can be reached on this screen (a screen may have become smaller).
bool StillFits(const QRect& stored, const QRect& workArea, const QSize& minimum) {
    if (stored.width() < minimum.width() || stored.height() < minimum.height()) return false;
    if (stored.width() > workArea.width() || stored.height() > workArea.height()) return false;
    return workArea.contains(stored.topLeft()) && workArea.contains(stored.topRight());
}

}  // namespace

std::optional<QRect> LoadNormalGeometry() {
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = QString::fromStdString(platform::GetProfileString(kSection, kKeys[i], "")).trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    if (values[2] <= 0 || values[3] <= 0) return std::nullopt;
    return QRect(values[0], values[1], values[2], values[3]);
}

bool SaveNormalGeometry(const QRect& geometry) {
    if (!geometry.isValid()) return false;
    const int values[4] = {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
    for (int i = 0; i < 4; ++i) {
        if (!platform::WriteProfileInt(kSection, kKeys[i], values[i])) return false;
    }
    return true;
}

QRect InitialNormalGeometry(const std::optional<QRect>& stored, const QRect& workArea, const QSize& minimum) {
    if (workArea.isEmpty()) {
        if (stored && stored->width() >= minimum.width() && stored->height() >= minimum.height()) return *stored;
        return QRect(QPoint(0, 0), kFallbackSize.expandedTo(minimum));
    }
    if (stored && StillFits(*stored, workArea, minimum)) return *stored;
    const QSize share = workArea.size() * kSharePercent / 100;
    return CentredIn(BoundedBy(share, minimum, workArea.size()), workArea);
}

}  // namespace placement
