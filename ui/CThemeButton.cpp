/*
 * A QAbstractButton that paints everything itself from a ThemeButtonStyle, with arrays indexed by
 * the current state. paintEvent works out the rectangle, caption and caption position, then hands
 * the painter to DrawTheme. DrawTheme draws the frame and fill, then a focus frame, then either
 * the caption or the glyph shapes that ThemeGlyphShapes gives for the style's name. The hover flag
 * is kept by the enter, move and leave handlers, and together with the enabled and down state it
 * chooses the state.
 */
#include "ui/CThemeButton.h"
#include "ui/FocusFrame.h"

#include "ui/ControlIds.h"
#include "ui/ThemeGlyphs.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

QColor ToColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Draws a rectangle the way the skin's GDI does: right and bottom edges
// excluded, one-pixel pen, corners rounded by an ellipse of `corner` pixels.
void DrawRoundRect(QPainter& painter, const QRect& r, int corner) {
    // Qt strokes a rectangle one pen width larger than its size, so the width and height are
    // reduced by one to keep the outline inside r. The corner size is a diameter, which is why it
    // is halved into a radius.
    const QRect inner(r.left(), r.top(), r.width() - 1, r.height() - 1);
    if (corner > 0)
        painter.drawRoundedRect(inner, corner / 2.0, corner / 2.0);
    else
        painter.drawRect(inner);
}

}  // namespace

CThemeButton::CThemeButton(QWidget* parent, int controlId) : QAbstractButton(parent) {
    SetControlId(this, controlId);
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);  // only frame, fill and glyph over the parent
    SetStyle(ThemeButtonStyle{});
}

void CThemeButton::SetStyle(ThemeButtonStyle style) {
    const bool redraw = style.redraw;
    // The redraw flag only asks for a repaint now and is never kept in m_style.
    style.redraw = false;
    m_style = std::move(style);
    if (redraw) update();
}

ThemeButtonState CThemeButton::CurrentState() const { return ThemeStateFor(!isEnabled(), m_hover != 0, isDown()); }

void CThemeButton::enterEvent(QEnterEvent* event) {
    if (m_hover == 0) {
        m_hover = 1;
        update();
    }
    QAbstractButton::enterEvent(event);
}

void CThemeButton::mouseMoveEvent(QMouseEvent* event) {
    // A move inside while the hover flag is clear also lights the button, so the hover state does
    // not rest on the enter event alone.
    if (m_hover == 0 && rect().contains(event->position().toPoint())) {
        m_hover = 1;
        update();
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CThemeButton::leaveEvent(QEvent* event) {
    m_hover = 0;
    update();
    QAbstractButton::leaveEvent(event);
}

void CThemeButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The rectangle, caption and text origin are stored for DrawTheme, which reads them rather
    // than the widget.
    m_rect = rect();
    m_text = text();
    const QFontMetrics metrics(font());
    const int cx = metrics.horizontalAdvance(m_text);
    const int cy = metrics.height();
    // A caption 30 pixels wide in an 80 pixel wide button starting at x 0 gives 40 - 15 = 25 for
    // m_textX.
    m_textX = (m_rect.left() + m_rect.left() + m_rect.width()) / 2 - cx / 2;
    m_textY = (m_rect.top() + m_rect.top() + m_rect.height()) / 2 - cy / 2;
    const ThemeButtonState state = CurrentState();
    if (state == kThemeDown) {
        // In the down state the caption moves one pixel right and down.
        ++m_textX;
        ++m_textY;
    }
    painter.save();
    DrawTheme(painter, state);
    painter.restore();
}

void CThemeButton::DrawTheme(QPainter& painter, ThemeButtonState state) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    const COLORREF fill = m_style.fillColor[state];
    painter.setPen(QPen(ToColor(m_style.borderColor[state]), 0));
    // A fill value of 0 leaves the inside unfilled and draws only the border.
    painter.setBrush(fill == 0 ? QBrush(Qt::NoBrush) : QBrush(ToColor(fill)));
    DrawRoundRect(painter, m_rect, m_style.cornerSize);

    if (m_style.focusRect && hasFocus()) {
        QPen dotted(ToColor(m_style.focusColor), 0, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        DrawRoundRect(painter, m_rect.adjusted(1, 1, -1, -1), m_style.cornerSize);
        // The fill brush is put back so the glyph rectangles drawn below get the state's fill, as
        // they do when no dotted frame is drawn.
        painter.setBrush(fill == 0 ? QBrush(Qt::NoBrush) : QBrush(ToColor(fill)));
    } else if (hasFocus()) {
        // A style without its own focus frame still shows where the focus is.
        DrawFocusFrame(painter, m_rect);
    }

    const QColor glyphColor = ToColor(ThemeGlyphPenColor(m_style, state));
    painter.setPen(QPen(glyphColor, 0));
    if (!IsThemeGlyphName(m_style.name)) {
        painter.setPen(ToColor(ThemeTextColor(m_style, state)));
        const QFontMetrics metrics(font());
        // m_textY is the top of the text box, and adding the ascent turns it into the baseline
        // that drawText expects.
        painter.drawText(m_textX, m_textY + metrics.ascent(), m_text);
        return;
    }
    const ThemeGlyphRect item{m_rect.left(), m_rect.top(), m_rect.left() + m_rect.width(),
                              m_rect.top() + m_rect.height()};
    for (const ThemeGlyphShape& shape : ThemeGlyphShapes(m_style.name, item)) {
        if (shape.kind == ThemeGlyphShape::kRectangle) {
            DrawRoundRect(painter, QRect(QPoint(shape.x1, shape.y1), QPoint(shape.x2 - 1, shape.y2 - 1)), 0);
            continue;
        }
        // Non-rectangle shapes are drawn as the single pixels LinePixels returns, without
        // antialiasing.
        for (const PixelPoint& p : LinePixels(shape.x1, shape.y1, shape.x2, shape.y2)) painter.drawPoint(p.x, p.y);
    }
}
