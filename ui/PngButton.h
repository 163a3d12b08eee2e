#pragma once
// A push button drawn from PNG faces with an anti-aliased caption and a
// tooltip. Draw mode 0 shows normal, pressed and hover faces by state; draw
// mode 1 shows the normal or the pressed face by m_checked. Clicks reach the
// host as ordinary clicks; the parent shows through where a face is
// transparent.

#include "platform/PlatformConstants.h"
#include "ui/ControlIds.h"
#include "ui/PngFace.h"

#include <QImage>
#include <QPushButton>
#include <QRgb>

class PngButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int kMaxCaptionLength = 255;

    explicit PngButton(QWidget* parent = nullptr, int controlId = 0);

    void SetControlId(int id) { ::SetControlId(this, id); }
    int ControlId() const { return ::ControlId(this); }

    // Loads the faces by image id (resourceType is "PNG") and sizes the
    // button by m_sizeMode.
    void SetImages(UINT normalId, UINT pressedId, UINT hoverId, const char* resourceType = "PNG");
    // Two faces; the hover face stays as it was.
    void SetImages2(UINT normalId, UINT pressedId, const char* resourceType = "PNG");
    static QImage LoadPng(UINT id, const char* resourceType = "PNG");

    // The face and caption colour this button draws now.
    PngFaceChoice CurrentFace() const;
    QRgb CaptionColor() const { return m_checked ? m_checkedTextColor : m_normalTextColor; }
    bool IsHover() const { return m_hover; }

    // Public settings.
    int m_drawMode = 1;
    int m_checked = 0;
    int m_showCaption = 1;
    int m_sizeMode = 0;
    QRgb m_textColor = 0xFF000000;
    int m_fontSize = 12;
    QRgb m_normalTextColor = 0xFFFFFFFF;
    QRgb m_checkedTextColor = 0xFF00E6FF;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SizeToImages();
    void DrawCaption(QPainter& painter, const QRect& area);

    bool m_hover = false;
    int m_width = 0;
    int m_height = 0;
    QImage m_imageNormal;
    QImage m_imagePressed;
    QImage m_imageHover;
};
