/*
 * Paints a QPushButton from PNG faces. SetImages loads the faces by id, and SizeToImages resizes
 * the button through PngButtonSize. CurrentFace passes draw mode, checked, held, hover and
 * empty-face state to ChoosePngFace. paintEvent draws that face, the focus mark and the caption,
 * while the enter and leave handlers keep the hover flag that the choice reads.
 */
#include "ui/PngButton.h"
#include "ui/FocusFrame.h"

#include "platform/widgets/Fonts.h"
#include "ui/ButtonFace.h"
#include "ui/ControlResources.h"

#include <QMouseEvent>
#include <QPainter>

PngButton::PngButton(QWidget* parent, int controlId) : QPushButton(parent) {
    ::SetControlId(this, controlId);
    // Mouse tracking delivers moves without a held button, so the tooltip is refreshed on hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

// The resource type is not used. An id without an image path gives a null image.
QImage PngButton::LoadPng(UINT id, const char*) {
    const QString path = ControlImagePath(id);
    return path.isEmpty() ? QImage() : QImage(path);
}

void PngButton::SetImages(UINT normalId, UINT pressedId, UINT hoverId, const char* resourceType) {
    m_imageNormal = LoadPng(normalId, resourceType);
    m_imagePressed = LoadPng(pressedId, resourceType);
    m_imageHover = LoadPng(hoverId, resourceType);
    SizeToImages();
}

void PngButton::SetImages2(UINT normalId, UINT pressedId, const char* resourceType) {
    m_imageNormal = LoadPng(normalId, resourceType);
    m_imagePressed = LoadPng(pressedId, resourceType);
    SizeToImages();
}

void PngButton::SizeToImages() {
    // m_width and m_height keep this size. The faces are drawn at it even if the widget is resized
    // later.
    const QSize drawn = PngButtonSize(m_sizeMode, size(), m_imageNormal.size());
    m_width = drawn.width();
    m_height = drawn.height();
    resize(drawn);
    update();
}

PngFaceChoice PngButton::CurrentFace() const {
    return ChoosePngFace({m_drawMode, m_checked != 0, isDown(), m_hover, m_imageNormal.isNull()});
}

void PngButton::paintEvent(QPaintEvent*) {
    const PngFaceChoice choice = CurrentFace();
    // When the choice is empty, nothing is painted, caption included.
    if (choice.slot == PngFaceSlot::None && !choice.drawCaption) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // While no size has been recorded (0), the widget's own size is used.
    const QRect area(0, 0, m_width > 0 ? m_width : width(), m_height > 0 ? m_height : height());
    const QImage* face = choice.slot == PngFaceSlot::Pressed ? &m_imagePressed
                         : choice.slot == PngFaceSlot::Hover ? &m_imageHover
                         : choice.slot == PngFaceSlot::Normal ? &m_imageNormal
                                                              : nullptr;
    // A disabled button draws its face through VeilDisabledImage.
    if (face && !face->isNull()) painter.drawImage(area, isEnabled() ? *face : VeilDisabledImage(*face));
    // The focus mark goes under the caption, which is drawn last.
    if (hasFocus()) DrawFocusFrame(painter, area);
    if (m_showCaption) DrawCaption(painter, area);
}

void PngButton::DrawCaption(QPainter& painter, const QRect& area) {
    // m_textColor is overwritten on every paint from the checked state, so setting it directly
    // does not last.
    m_textColor = CaptionColor();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(platform::FontByPointSize(QStringLiteral("Microsoft MHei"), m_fontSize));
    painter.setPen(isEnabled() ? QColor::fromRgba(m_textColor) : DisabledCaptionColor());
    // At most kMaxCaptionLength characters of the caption are drawn.
    painter.drawText(area, Qt::AlignCenter, text().left(kMaxCaptionLength));
}

void PngButton::enterEvent(QEnterEvent* event) {
    m_hover = true;
    update();
    QPushButton::enterEvent(event);
}

void PngButton::leaveEvent(QEvent* event) {
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}

void PngButton::mouseMoveEvent(QMouseEvent* event) {
    // The tooltip is set from the caption on every move, so it follows later text changes.
    setToolTip(text());
    QPushButton::mouseMoveEvent(event);
}
