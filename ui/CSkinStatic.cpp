/*
 * A self-painting text label. paintEvent draws, in order, the background when m_bgMode is 0, the
 * optional sunken edge, the optional black frame, then the caption clipped to kMaxTextLength
 * characters and word-wrapped. Setters store a value and usually repaint. Flash starts a timer,
 * and each OnTimer tick swaps the text colour between the two flash colours through SetTextColor.
 * SetText also feeds the tooltip, and mouse moves put it back.
 */
#include "ui/CSkinStatic.h"

#include "platform/widgets/Fonts.h"

#include <QPainter>

CSkinStatic::CSkinStatic(QWidget* parent, int controlId) : QWidget(parent) {
    ::SetControlId(this, controlId);
    setMouseTracking(true);
}

void CSkinStatic::SetText(const QString& text) {
    m_text = text;
    // An empty text returns early in SetToolTipText, so clearing the caption leaves the previous
    // tooltip in place.
    SetToolTipText(m_text, true);
    update();
}

void CSkinStatic::SetTextColor(QRgb colour, bool redraw) {
    m_textColor = colour;
    if (redraw) update();
}

void CSkinStatic::SetBkColor(QRgb colour, bool redraw) {
    m_bkColor = colour;
    if (redraw) update();
}

void CSkinStatic::SetTextColorRef(QRgb colour, bool redraw) {
    m_textColorRef = colour;
    if (redraw) update();
}

int CSkinStatic::SetBackgroundMode(int mode) {
    m_bgMode = mode;
    update();
    return 0;
}

void CSkinStatic::SetSunken(bool sunken) {
    m_sunken = sunken;
    update();
}

void CSkinStatic::SetClientEdge(bool edge) {
    m_clientEdge = edge;
    update();
}

void CSkinStatic::Flash(bool on, QRgb first, QRgb second) {
    if (on) {
        m_flashColor1 = first;
        m_flashColor2 = second;
        // Each kFlashPeriodMs tick alternates the colours, and the first tick shows the first
        // colour because the phase starts at 0.
        SetTimer(kFlashTimer, kFlashPeriodMs);
        m_flashing = 1;
        return;
    }
    SetTextColor(m_textColor, true);
    // The phase is reset so the next Flash starts with the first colour again.
    m_flashPhase = 0;
    KillTimer(kFlashTimer);
    m_flashing = 0;
}

void CSkinStatic::OnTimer(UINT id) {
    if (id != kFlashTimer) return;
    // The flash changes the text colour itself; a host that stops it sets
    // the colour it wants afterwards.
    if (m_flashPhase == 0) {
        SetTextColor(m_flashColor1, true);
        m_flashPhase = 1;
    } else {
        SetTextColor(m_flashColor2, true);
        m_flashPhase = 0;
    }
}

void CSkinStatic::SetToolTipText(const QString& text, bool activate) {
    if (text.isEmpty()) return;
    setToolTip(activate ? text : QString());
}

void CSkinStatic::DrawBackground(QPainter& painter, const QRect& rect) { painter.fillRect(rect, QColor(m_bkColor)); }

void CSkinStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    // In any other mode nothing is filled: Qt has already drawn the parent
    // under the label.
    if (m_bgMode == 0) DrawBackground(painter, client);
    if (m_sunken) {
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(client.topLeft(), client.topRight());
        painter.drawLine(client.topLeft(), client.bottomLeft());
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(client.bottomLeft(), client.bottomRight());
        painter.drawLine(client.topRight(), client.bottomRight());
    }
    if (m_clientEdge) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // Shrinking by one pixel keeps the right and bottom lines of the outline inside the
        // widget.
        painter.drawRect(client.adjusted(0, 0, -1, -1));
    }
    Qt::Alignment alignment = m_align == 1   ? Qt::AlignCenter
                              : m_align == 2 ? (Qt::AlignRight | Qt::AlignBottom)
                                             : (Qt::AlignLeft | Qt::AlignTop);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(platform::FontByPointSize(QStringLiteral("Arial"), m_fontSize, true));
    // fromRgba keeps the alpha channel of m_textColor, while the QColor(QRgb) used for the
    // background ignores it. A text colour with alpha 0 therefore draws nothing.
    painter.setPen(QColor::fromRgba(m_textColor));
    painter.drawText(client, alignment | Qt::TextWordWrap, m_text.left(kMaxTextLength));
}

void CSkinStatic::mouseMoveEvent(QMouseEvent* event) {
    // Setting the tooltip again on every move restores it even after SetToolTipText(text, false)
    // cleared it.
    if (!m_text.isEmpty()) setToolTip(m_text);
    QWidget::mouseMoveEvent(event);
}
