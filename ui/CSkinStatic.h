#pragma once
// A text label that paints itself: a flat background or the parent showing
// through, an optional sunken or black edge, and bold anti-aliased text
// aligned near, centred or far. Its tooltip shows its text; its text can
// flash between two colours.

#include "platform/MessageWindow.h"
#include "ui/ControlIds.h"

#include <QRgb>
#include <QString>
#include <QWidget>

class CSkinStatic : public QWidget, public platform::MessageWindow {
    Q_OBJECT
public:
    static constexpr UINT kFlashTimer = 1;
    static constexpr UINT kFlashPeriodMs = 500;
    static constexpr int kMaxTextLength = 255;

    explicit CSkinStatic(QWidget* parent = nullptr, int controlId = 0);

    void SetControlId(int id) { ::SetControlId(this, id); }
    int ControlId() const { return ::ControlId(this); }

    void SetText(const QString& text);
    QString Text() const { return m_text; }
    void SetTextColor(QRgb colour, bool redraw = true);
    void SetBkColor(QRgb colour, bool redraw = true);
    void SetTextColorRef(QRgb colour, bool redraw = true);
    // 0 flat m_bkColor, anything else: the parent shows through.
    int SetBackgroundMode(int mode);
    void Flash(bool on, QRgb first = 0xFFFFFFFF, QRgb second = 0xFFFFFFFF);
    void SetToolTipText(const QString& text, bool activate);

    // Edges a dialog template would give by style.
    void SetSunken(bool sunken);
    void SetClientEdge(bool edge);

    void OnTimer(UINT id) override;

    // Public settings.
    int m_flashing = 0;
    int m_fontSize = 8;
    int m_align = 0;  // 0 near, 1 centre, 2 far, both directions
    QRgb m_textColor = 0xFFFFFFFF;
    QRgb m_flashColor1 = 0xFFFFFFFF;
    QRgb m_flashColor2 = 0xFFFFFFFF;
    int m_flashPhase = 0;
    int m_bgMode = 1;
    QRgb m_textColorRef = qRgb(255, 255, 255);
    QRgb m_bkColor = qRgb(0x10, 0x18, 0x22);

protected:
    virtual void DrawBackground(QPainter& painter, const QRect& rect);
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_text;
    bool m_sunken = false;
    bool m_clientEdge = false;
};
