/*
 * Wraps a RangeSliderModel in a Qt widget. The model holds the bounds, the selected range, drag
 * tracking and the pixel geometry. The widget passes it mouse and arrow-key input, asks it for a
 * fresh layout whenever the size or values change, and paints from the Geometry it returns. The
 * model reports changes through the notifier set in the constructor, and each report reaches the
 * parent window as RANGE_CHANGED with the thumb code as wParam.
 */
#include "ui/CRangeSlider.h"

#include "ui/ControlIds.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionFocusRect>

namespace {

// Model rectangles keep right and bottom exclusive while QRect wants a width, so left 2 and right
// 10 give a width of 8.
QRect ToQRect(const RangeSliderModel::Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// A rectangle with a one-pixel outline, right and bottom edges excluded.
void DrawBox(QPainter& painter, const QRect& r) {
    // A one-pixel outline of a QRect covers width plus one pixels, so the box is shrunk by one to
    // stay inside r.
    painter.drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
}

// A raised edge: light from bottom-left up and across, dark down and back.
void DrawRaisedEdge(QPainter& painter, const RangeSliderModel::Rect& r, const QPalette& palette) {
    const int l = r.left, t = r.top, rr = r.right, b = r.bottom;
    painter.setPen(palette.color(QPalette::Light));
    painter.drawLine(l, b, l, t);
    painter.drawLine(l, t, rr, t);
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawLine(rr, t, rr, b);
    painter.drawLine(rr, b, l, b);
}

}  // namespace

CRangeSlider::CRangeSlider(QWidget* parent, int controlId) : QWidget(parent) {
    SetControlId(this, controlId);
    setFocusPolicy(Qt::StrongFocus);
    // The paint event fills every pixel itself, starting with a box over the whole rect, so Qt is
    // told not to erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Every change the model reports goes straight to the parent. The lambda captures this, and
    // the model is a member that dies with the widget.
    m_model.SetNotifier([this](int code) { SendRangeChanged(code); });
    // This first layout uses the construction-time size; resizeEvent and paintEvent redo it once
    // the real size is known.
    m_model.Layout(width(), height());
}

void CRangeSlider::SendRangeChanged(int thumbCode) {
    // The thumb code travels as wParam with lParam 0; the parent reads the new values back through
    // GetRange.
    platform::SendWindowMessage(ParentWindowHandle(this), RANGE_CHANGED, static_cast<WPARAM>(thumbCode), 0);
}

void CRangeSlider::SetMinMax(double a, double b) {
    // Thumb positions depend on the values, so each setter lays out again before asking for a
    // repaint.
    m_model.SetMinMax(a, b);
    m_model.Layout(width(), height());
    update();
}

void CRangeSlider::SetRange(double left, double right) {
    m_model.SetRange(left, right);
    m_model.Layout(width(), height());
    update();
}

void CRangeSlider::resizeEvent(QResizeEvent*) { m_model.Layout(width(), height()); }

void CRangeSlider::paintEvent(QPaintEvent*) {
    // Layout runs again on every paint so the geometry always matches the current size.
    const RangeSliderModel::Geometry& g = m_model.Layout(width(), height());
    const int a = g.arrowWidth, h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.setPen(Qt::black);
    painter.setBrush(QColor(128, 128, 128));
    DrawBox(painter, rect());

    const bool dragging = m_model.Tracking();
    const int dragged = m_model.TrackedPart();
    const QColor face = palette().color(QPalette::Button);

    painter.setPen(Qt::black);
    painter.setBrush(face);
    DrawBox(painter, ToQRect(g.leftThumbBox));
    // Leaving out the raised edge on the thumb being dragged gives it a pressed look.
    if (!(dragging && dragged == RangeSliderModel::kTrackLeft)) DrawRaisedEdge(painter, g.leftThumb, palette());
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    // A right-pointing triangle between a third and two thirds of the arrow width and of the
    // height. With a 12, h 18 and leftPixel 0 the points are (4,6), (4,12) and (8,9).
    painter.drawPolygon(QPolygon({QPoint(g.leftPixel + a / 3, h / 3), QPoint(g.leftPixel + a / 3, 2 * h / 3),
                                  QPoint(g.leftPixel + 2 * a / 3, h / 2)}));

    painter.setBrush(face);
    DrawBox(painter, ToQRect(g.rightThumbBox));
    if (!(dragging && dragged == RangeSliderModel::kTrackRight)) DrawRaisedEdge(painter, g.rightThumb, palette());
    // The right thumb's arrow area starts one arrow width past rightPixel, and its triangle points
    // left.
    const int r = a + g.rightPixel;
    painter.setPen(Qt::black);
    painter.setBrush(Qt::black);
    painter.drawPolygon(
        QPolygon({QPoint(r + 2 * a / 3, h / 3), QPoint(r + 2 * a / 3, 2 * h / 3), QPoint(r + a / 3, h / 2)}));

    const QRect span = ToQRect(g.span);
    painter.fillRect(span, Qt::white);
    // The dotted focus box sits 3 pixels inside the span, so it is drawn only when the span is
    // wider and taller than 6 pixels and the inset box is not empty.
    if (hasFocus() && span.width() > 6 && span.height() > 6) {
        QPen dotted(Qt::black, 0, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        DrawBox(painter, span.adjusted(3, 3, -3, -3));
    }
}

void CRangeSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // A click takes keyboard focus so the arrow keys reach this widget, and a repaint shows the
    // focus box.
    setFocus(Qt::MouseFocusReason);
    update();
    const QPoint p = event->position().toPoint();
    m_model.PressAt(p.x(), p.y());   // Qt grabs the mouse for the press
    event->accept();
}

void CRangeSlider::mouseMoveEvent(QMouseEvent* event) {
    // Moves only matter during a drag the model started in PressAt; otherwise they go to the
    // default handler.
    if (!m_model.Tracking()) return QWidget::mouseMoveEvent(event);
    m_model.MoveTo(event->position().toPoint().x());
    update();
    event->accept();
}

void CRangeSlider::mouseReleaseEvent(QMouseEvent* event) {
    // Release reports whether a drag ended, and only then is a repaint needed.
    if (m_model.Release()) update();
    event->accept();
}

void CRangeSlider::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) return QWidget::keyPressEvent(event);
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Direction is +1 for Right and -1 for Left; the Shift and Ctrl states go to the model, which
    // decides what they change.
    m_model.ArrowKey(key == Qt::Key_Right ? 1 : -1, mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    update();
    event->accept();
}

void CRangeSlider::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so the dotted focus box appears.
    update();
}

void CRangeSlider::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // Repaints so the dotted focus box disappears.
    update();
}
