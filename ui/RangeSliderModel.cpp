/*
 * Keeps a slider's left and right values inside [min, max] and maps them to pixels. Layout caches
 * geometry and height, which PressAt, MoveTo and ArrowKey read, so it must run first. PressAt
 * starts a drag on a thumb or on the span between them, MoveTo turns the pointer back into values
 * while tracking, and Release ends the drag. Changes go out through Notify with a left, right or
 * both code.
 */
#include "ui/RangeSliderModel.h"

#include <algorithm>

// The bounds may be given in either order.
void RangeSliderModel::SetMinMax(double a, double b) {
    m_min = std::min(a, b);
    m_max = std::max(a, b);
    Normalize();
}

void RangeSliderModel::SetRange(double left, double right) {
    m_left = left;
    m_right = right;
    Normalize();
}

// Left is raised to min first, with right following it if needed; then right is lowered to max,
// with left following. For example, min 0, max 10 and range (-5,-2) gives 0 and 0. Values already
// inside the bounds cause no notification.
void RangeSliderModel::Normalize() {
    if (m_left < m_min) {
        m_left = m_min;
        Notify(kLeftMoved);
        if (m_right < m_left) {
            m_right = m_left;
            Notify(kRightMoved);
        }
    }
    if (m_right > m_max) {
        m_right = m_max;
        Notify(kRightMoved);
        if (m_left > m_right) {
            m_left = m_right;
            Notify(kLeftMoved);
        }
    }
}

const RangeSliderModel::Geometry& RangeSliderModel::Layout(int width, int height) {
    Geometry& g = m_geometry;
    m_height = height;
    // For example, width 200 and height 20 give arrows 15 wide and a 170-pixel channel.
    g.arrowWidth = (3 * height) / 4;
    g.channelWidth = width - 2 * g.arrowWidth;
    const int a = g.arrowWidth;
    const double extent = m_max - m_min;
    auto toPixel = [&](double value) {
        // Values are rounded to the nearest pixel; a zero or negative extent puts both at 0. For
        // example, min 0, max 100, value 50 and channel 170 give 85.
        return extent > 0 ? static_cast<int>((value - m_min) / extent * g.channelWidth + 0.5) : 0;
    };
    g.leftPixel = toPixel(m_left);
    g.rightPixel = toPixel(m_right);
    const int l = g.leftPixel, r = g.rightPixel;
    g.leftThumbBox = {l, 0, l + a, height};
    // The right thumb sits one arrow width past its pixel, so the span runs between the two
    // thumbs.
    g.rightThumbBox = {a + r, 0, 2 * a + r, height};
    g.leftThumb = {l + 1, 1, l + a - 2, height - 2};
    g.rightThumb = {a + r + 1, 1, 2 * a + r - 2, height - 2};
    g.span = {a + l + 1, 1, a + r, height - 1};
    return g;
}

bool RangeSliderModel::PressAt(int x, int y) {
    // A second press during a drag is ignored.
    if (m_tracking) return false;
    const Geometry& g = m_geometry;
    // Windows rectangles: right and bottom edges excluded from the hit.
    const Rect spanHit{g.leftThumb.right + 1, 0, g.rightThumb.left - 1, m_height};
    const Rect* hit = nullptr;
    if (g.leftThumb.Contains(x, y)) {
        m_trackMode = kTrackLeft;
        hit = &g.leftThumb;
    } else if (g.rightThumb.Contains(x, y)) {
        m_trackMode = kTrackRight;
        hit = &g.rightThumb;
    } else if (spanHit.Contains(x, y)) {
        m_trackMode = kTrackSpan;
        hit = &spanHit;
    }
    if (!hit) return false;
    // The offset from the hit rectangle's centre keeps the grabbed point under the pointer during
    // MoveTo.
    m_clickOffset = x - (hit->left + hit->right) / 2;
    m_tracking = true;
    return true;
}

void RangeSliderModel::MoveTo(int x) {
    if (!m_tracking || !HasUsableScale()) return;
    const int a = m_geometry.arrowWidth;
    const int p = x - m_clickOffset;
    const double scale = (m_max - m_min) / m_geometry.channelWidth;
    int code = kLeftMoved;
    switch (m_trackMode) {
    case kTrackLeft:
        // Subtracting half an arrow undoes the left thumb's centre offset. Left then stays between
        // min and right.
        m_left = m_min + (p - a / 2) * scale;
        if (m_left >= m_right) m_left = m_right;
        if (m_left <= m_min) m_left = m_min;
        break;
    case kTrackRight: {
        const double before = m_right;
        // The right thumb's centre is 1.5 arrows past its pixel. Right stays between left and max.
        m_right = m_min + (p - (3 * a) / 2) * scale;
        if (m_right <= m_left) m_right = m_left;
        if (m_right >= m_max) m_right = m_max;
        // When the right value is unchanged, the notification carries kLeftMoved.
        code = m_right != before ? kRightMoved : kLeftMoved;
        break;
    }
    // Dragging the span keeps its width and pushes it back inside at either bound. For example,
    // width 20, max 100 and centre 95 give 80..100.
    default: {
        const double width = m_right - m_left;
        const double centre = m_min + (p - a) * scale;
        m_left = centre - width / 2;
        m_right = centre + width / 2;
        if (m_left <= m_min) {
            m_left = m_min;
            m_right = m_min + width;
        }
        if (m_right >= m_max) {
            m_right = m_max;
            m_left = m_max - width;
        }
        code = kBothMoved;
        break;
    }
    }
    // Notify runs on every move while tracking, changed or not.
    Notify(code);
}

bool RangeSliderModel::Release() {
    if (!m_tracking) return false;
    m_tracking = false;
    return true;
}

void RangeSliderModel::ArrowKey(int direction, bool shift, bool ctrl) {
    if (ctrl || !HasUsableScale()) return;
    // One step is the value of one channel pixel. Both values are rounded to pixel indices, moved,
    // and written back only if they stay inside the channel and in order.
    const double step = (m_max - m_min) / m_geometry.channelWidth;
    int li = static_cast<int>((m_left - m_min) / step + 0.5);
    int ri = static_cast<int>((m_right - m_min) / step + 0.5);
    // With Shift only the right value moves.
    if (!shift) li += direction;
    ri += direction;
    if (li >= 0 && ri <= m_geometry.channelWidth && ri >= li) {
        m_left = m_min + li * step;
        m_right = m_min + ri * step;
    }
    // The notification is sent even when the move was refused at an end.
    Notify(shift ? kLeftMoved : kBothMoved);
}
