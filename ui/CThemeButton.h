#pragma once
// A push button painted from a style record: a rounded frame in the state's
// colours, an optional dotted focus frame, and a line-drawn glyph chosen by
// name or, for any other name, its caption. Clicks reach the parent as the
// ordinary clicked signal.

#include "ui/ThemeButtonStyle.h"

#include <QAbstractButton>

class CThemeButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CThemeButton(QWidget* parent = nullptr, int controlId = 0);

    void SetStyle(ThemeButtonStyle style);
    const ThemeButtonStyle& Style() const { return m_style; }

    bool IsHovered() const { return m_hover != 0; }
    ThemeButtonState CurrentState() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DrawTheme(QPainter& painter, ThemeButtonState state);

    int m_hover = 0;
    QString m_text;
    int m_textX = 0, m_textY = 0;
    QRect m_rect;
    ThemeButtonStyle m_style;
};
