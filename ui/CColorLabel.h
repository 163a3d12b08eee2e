#pragma once
// A static label with its own text colour, background colour and font; it
// can blink its text (mode 1) or its background (mode 2) on a timer and show
// a cursor of its own.

#include "platform/MessageWindow.h"
#include "ui/ControlIds.h"

#include <QCursor>
#include <QLabel>
#include <optional>

class CColorLabel : public QLabel, public platform::MessageWindow {
    Q_OBJECT
public:
    explicit CColorLabel(QWidget* parent = nullptr, int controlId = 0);

    int ControlId() const { return ::ControlId(this); }

    void SetBkColor(QColor colour);
    QColor BkColor() const { return m_bkColor; }
    void SetTextColor(QColor colour);
    void SetBlinkText(const QString& text) { m_blinkText = text; }
    void SetBlinkMode(int mode) { m_blinkMode = mode; }
    void SetLabelCursor(std::optional<QCursor> cursor);

    // The colour the background is painted in now.
    QColor CurrentBackground() const;

    void OnTimer(UINT id) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_textColor;
    QColor m_bkColor;
    QColor m_blinkColor;
    QString m_blinkText;
    int m_blinkPhase = 0;
    int m_blinkMode = 0;
    std::optional<QCursor> m_cursor;
};
