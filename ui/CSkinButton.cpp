/*
 * Draws a QPushButton from skin bitmaps. ChooseSkinFace picks the face from the lit or unlit set,
 * the disabled bitmaps and the lit, enabled, hover and pressed flags. A press posts
 * WM_SKINBUTTON_PRESS to the parent with the control id and a count. With auto-repeat, a
 * single-shot rest timer of kHoverDelayMs then starts a periodic repeat timer whose ticks post
 * further counts. Each state change calls FaceChanged, so a push button refits to its face before
 * repainting. Release, focus loss, disabling, hiding and losing the mouse grab all end the press
 * and the repeat.
 */
#include "ui/CSkinButton.h"

#include "platform/widgets/Fonts.h"
#include "ui/ButtonFace.h"
#include "ui/ControlIds.h"
#include "ui/FocusFrame.h"

#include <QMouseEvent>
#include <QPainter>

CSkinButton::CSkinButton(QWidget* parent, int controlId) : QPushButton(parent) {
    ::SetControlId(this, controlId);
    // The kind decides painting: check boxes use the stock drawing, push buttons draw a face, and
    // other kinds draw nothing.
    m_kind = ClassifyButtonStyle(this);
    m_handCursor = LoadHandCursor();
    // The hand cursor is set only when it is enabled and loaded.
    if (m_useHandCursor && m_handCursor) setCursor(*m_handCursor);
    // Mouse tracking delivers moves without a held button, which keeps the hover face current.
    setMouseTracking(true);
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(kHoverDelayMs);
    connect(&m_restTimer, &QTimer::timeout, this, &CSkinButton::OnMouseHover);
}

void CSkinButton::SetBitmaps(UINT normal, UINT hover, UINT pressed, UINT litNormal, UINT litHover,
                             UINT litPressed) {
    m_unlitFaces.normalBitmap = normal;
    m_unlitFaces.hoverBitmap = hover;
    m_unlitFaces.pressedBitmap = pressed;
    // A zero lit bitmap falls back to its unlit counterpart: SetBitmaps(10, 11, 12, 0, 21, 0)
    // gives lit faces 10, 21 and 12.
    m_litFaces.normalBitmap = litNormal ? litNormal : normal;
    m_litFaces.hoverBitmap = litHover ? litHover : hover;
    m_litFaces.pressedBitmap = litPressed ? litPressed : pressed;
    FaceChanged();
}

void CSkinButton::SetDisabledBitmaps(UINT unlitDisabled, UINT litDisabled) {
    m_unlitDisabledBitmap = unlitDisabled;
    m_litDisabledBitmap = litDisabled;
    FaceChanged();
}

void CSkinButton::SetLit(bool lit) {
    // Returns early when nothing changes, skipping a refit and repaint.
    if (lit == m_lit) return;
    m_lit = lit;
    FaceChanged();
    update();
}

SkinFaceChoice CSkinButton::CurrentFace() const {
    return ChooseSkinFace(m_unlitFaces, m_litFaces, m_unlitDisabledBitmap, m_litDisabledBitmap,
                          {m_lit, isEnabled(), m_hover, m_pressed});
}

// The button takes the size of the face it shows; that is settled here,
// whenever the face may change, and never while painting.
void CSkinButton::FaceChanged() {
    // Only push buttons take their face's size; check boxes keep their own.
    if (m_kind == kButtonKindPush) FitButtonToFace(this, CurrentFace().bitmap);
}

void CSkinButton::paintEvent(QPaintEvent* event) {
    if (m_kind == kButtonKindCheckBox) {
        QPushButton::paintEvent(event);
        return;
    }
    if (m_kind != kButtonKindPush) return;
    const SkinFaceChoice face = CurrentFace();
    QPainter painter(this);
    DrawBitmapFace(painter, this, face.bitmap);
    // A disabled look gets a veil drawn over the bitmap.
    if (face.disabledLook) VeilDisabledFace(painter, rect());
    DrawFocusFrameIfFocused(painter, this);
    // The caption is drawn only when there is text, or when the face asks for a caption anyway.
    if (text().isEmpty() && !face.alwaysCaption) return;
    painter.setFont(platform::FontByPixelHeight(face.font.face, face.font.height, face.font.bold));
    painter.setPen(face.disabledLook ? DisabledCaptionColor() : QColor(face.textColor));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

void CSkinButton::PostPress(LPARAM count) {
    // Posted rather than sent; wParam carries the control id and lParam the press count.
    platform::PostWindowMessage(ParentWindowHandle(this), WM_SKINBUTTON_PRESS, static_cast<WPARAM>(ControlId()),
                                count);
}

void CSkinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        // Hover is recomputed from the press position so the pressed face matches where the click
        // landed.
        m_hover = rect().contains(event->position().toPoint());
        PostPress(1);
        // The rest timer gives the delay before repeating starts.
        if (m_autoRepeat) m_restTimer.start();
        FaceChanged();
        update();
    }
    // The base handler still runs so QPushButton's grab and clicked signal work as usual.
    QPushButton::mousePressEvent(event);
}

void CSkinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        StopRepeat();
        FaceChanged();
        update();
    }
    QPushButton::mouseReleaseEvent(event);
}

void CSkinButton::mouseMoveEvent(QMouseEvent* event) {
    // While the button holds the mouse, moves arrive also from outside it.
    SetHover(rect().contains(event->position().toPoint()));
    // Restarts the delay when the button is held with auto-repeat on but the repeat timer is not
    // yet running.
    if (m_pressed && m_autoRepeat && !IsTimerRunning(m_repeatTimerId)) m_restTimer.start();
    QPushButton::mouseMoveEvent(event);
}

void CSkinButton::enterEvent(QEnterEvent* event) {
    SetHover(true);
    QPushButton::enterEvent(event);
}

void CSkinButton::leaveEvent(QEvent* event) {
    SetHover(false);
    QPushButton::leaveEvent(event);
}

void CSkinButton::SetHover(bool hover) {
    if (hover == m_hover) return;
    m_hover = hover;
    FaceChanged();
    update();
}

void CSkinButton::OnMouseHover() {
    // When the delay ends and the button is still held, the periodic repeat timer starts.
    if (m_autoRepeat && m_pressed) SetTimer(m_repeatTimerId, m_repeatPeriod);
}

void CSkinButton::OnTimer(UINT id) {
    // Ignores other timer ids and ticks that arrive after the press ended.
    if (id != m_repeatTimerId || !m_pressed) return;
    ++m_repeatCount;
    PostPress(m_repeatCount);
}

// Repeating ends with the press: on release, and also when the button loses
// the focus or the mouse, so a press never repeats on by itself.
void CSkinButton::StopRepeat() {
    m_restTimer.stop();
    if (m_autoRepeat) {
        // The repeat timer and count exist only for auto-repeat buttons, so only those are
        // cleared.
        KillTimer(m_repeatTimerId);
        m_repeatCount = 0;
    }
}

void CSkinButton::focusOutEvent(QFocusEvent* event) {
    if (m_pressed) {
        m_pressed = false;
        StopRepeat();
        update();
    }
    QPushButton::focusOutEvent(event);
}

void CSkinButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Disabling ends the press. The face is refitted either way, since the disabled bitmaps
        // may differ in size.
        if (!isEnabled()) {
            m_pressed = false;
            StopRepeat();
        }
        FaceChanged();
    }
    QPushButton::changeEvent(event);
}

void CSkinButton::hideEvent(QHideEvent* event) {
    m_pressed = false;
    StopRepeat();
    QPushButton::hideEvent(event);
}

bool CSkinButton::event(QEvent* event) {
    // Losing the mouse grab while pressed means the release will not arrive here, so the press
    // ends now.
    if (event->type() == QEvent::UngrabMouse && m_pressed) {
        m_pressed = false;
        StopRepeat();
        update();
    }
    return QPushButton::event(event);
}
