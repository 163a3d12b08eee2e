/*
 * Paints a QLabel over its own background colour and toggles a blink phase on each timer tick. In
 * mode 1 the text alternates between the blink text and nothing. In mode 2 the background
 * alternates between the blink colour and the normal background. The cursor is optional: an empty
 * value returns the label to its inherited cursor.
 */
#include "ui/CColorLabel.h"

#include <QApplication>
#include <QPainter>

CColorLabel::CColorLabel(QWidget* parent, int controlId) : QLabel(parent) {
    ::SetControlId(this, controlId);
    m_textColor = palette().color(QPalette::WindowText);
    m_bkColor = palette().color(QPalette::Button);
    m_blinkColor = m_bkColor;
    setFont(QApplication::font());
    SetTextColor(m_textColor);
}

void CColorLabel::SetBkColor(QColor colour) {
    m_bkColor = colour;
    update();
}

void CColorLabel::SetTextColor(QColor colour) {
    m_textColor = colour;
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

void CColorLabel::SetLabelCursor(std::optional<QCursor> cursor) {
    m_cursor = std::move(cursor);
    if (m_cursor) setCursor(*m_cursor);
    else unsetCursor();
}

QColor CColorLabel::CurrentBackground() const {
    // Mode 2 uses the blink colour in phase 0 and the normal background in phase 1; every other
    // mode always paints the normal background.
    return m_blinkMode == 2 && m_blinkPhase == 0 ? m_blinkColor : m_bkColor;
}

void CColorLabel::OnTimer(UINT) {
    m_blinkPhase ^= 1;
    // Phase 1 blanks the text and phase 0 restores m_blinkText, so the first tick from the
    // starting phase 0 clears the label.
    if (m_blinkMode == 1) setText(m_blinkPhase == 1 ? QString() : m_blinkText);
    else if (m_blinkMode == 2) update();
}

void CColorLabel::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(rect(), CurrentBackground());
    }
    QLabel::paintEvent(event);
}
