#pragma once
// The range slider's values, geometry and drag/key rules without its window.
// Every change is reported through the notifier with the thumb code
// (0 left, 1 right, 2 both), the way the slider tells its parent.

#include <functional>

class RangeSliderModel {
public:
    enum ThumbCode { kLeftMoved = 0, kRightMoved = 1, kBothMoved = 2 };
    enum TrackMode { kTrackLeft = 0, kTrackRight = 1, kTrackSpan = 2 };

    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };

    // Where the last layout put the parts, in client pixels.
    struct Geometry {
        int arrowWidth = 0;
        int channelWidth = 0;
        int leftPixel = 0, rightPixel = 0;   // L and R
        Rect leftThumbBox, rightThumbBox;    // drawn thumbs
        Rect leftThumb, rightThumb;          // hit rectangles (the drawn ones, shrunk)
        Rect span;                           // white span between the thumbs
    };

    using Notifier = std::function<void(int thumbCode)>;
    void SetNotifier(Notifier notifier) { m_notify = std::move(notifier); }

    void SetMinMax(double a, double b);
    void SetRange(double left, double right);
    void GetRange(double& left, double& right) const {
        left = m_left;
        right = m_right;
    }
    double Min() const { return m_min; }
    double Max() const { return m_max; }
    void Normalize();

    // Recomputes the geometry for a client area; every paint does this first.
    const Geometry& Layout(int width, int height);
    const Geometry& CurrentGeometry() const { return m_geometry; }

    // True when a drag started.
    bool PressAt(int x, int y);
    void MoveTo(int x);
    // True when a drag ended.
    bool Release();
    bool Tracking() const { return m_tracking; }
    int TrackedPart() const { return m_trackMode; }

    // Right (+1) or left (-1) arrow; Shift moves only the right thumb.
    void ArrowKey(int direction, bool shift, bool ctrl);

private:
    // A zero-width scale or channel gives no pixel scale: the slider then
    // ignores drags and keys instead of dividing by zero.
    bool HasUsableScale() const { return m_max > m_min && m_geometry.channelWidth > 0; }
    void Notify(int code) {
        if (m_notify) m_notify(code);
    }

    double m_min = 0.0, m_max = 1.0;
    double m_left = 0.0, m_right = 1.0;
    bool m_tracking = false;
    int m_trackMode = kTrackLeft;
    int m_clickOffset = 0;
    int m_height = 0;
    Geometry m_geometry;
    Notifier m_notify;
};
