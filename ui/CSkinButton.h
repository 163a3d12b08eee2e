#pragma once
// A push button with a bitmap face and its own caption font and colour, in
// two face sets (unlit and lit). Posts WM_SKINBUTTON_PRESS (control id, 1) to
// its parent on every press and, with auto-repeat on, (control id, count)
// while it is held; clicks reach the host as ordinary clicks.

#include "platform/MessageWindow.h"
#include "ui/ControlIds.h"
#include "ui/SkinFace.h"

#include <QCursor>
#include <QPushButton>
#include <QTimer>
#include <optional>

class CSkinButton : public QPushButton, public platform::MessageWindow {
    Q_OBJECT
public:
    static constexpr int kHoverDelayMs = 1000;  // rest after a press before repeating starts

    explicit CSkinButton(QWidget* parent = nullptr, int controlId = 0);

    void SetControlId(int id) { ::SetControlId(this, id); }
    int ControlId() const { return ::ControlId(this); }

    // Lit ids of 0 take the unlit id of the same state.
    void SetBitmaps(UINT normal, UINT hover, UINT pressed, UINT litNormal = 0, UINT litHover = 0,
                    UINT litPressed = 0);
    void SetDisabledBitmaps(UINT unlitDisabled, UINT litDisabled);
    void SetLit(bool lit);
    bool IsLit() const { return m_lit; }

    // The face, font and colour this button shows now.
    SkinFaceChoice CurrentFace() const;
    bool IsHover() const { return m_hover; }
    bool IsPressed() const { return m_pressed; }

    // The pointer has rested on the button since the press.
    void OnMouseHover();
    void OnTimer(UINT id) override;

    // Public settings.
    int m_kind = 0;
    SkinFaceSet m_unlitFaces;
    SkinFaceSet m_litFaces;
    UINT m_litDisabledBitmap = 0;
    UINT m_unlitDisabledBitmap = 0;
    std::optional<QCursor> m_handCursor;
    bool m_useHandCursor = true;
    bool m_autoRepeat = false;
    UINT m_repeatPeriod = 100;
    UINT m_repeatTimerId = 1;
    int m_repeatCount = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SetHover(bool hover);
    void StopRepeat();
    void FaceChanged();
    void PostPress(LPARAM count);

    bool m_lit = false;
    bool m_hover = false;
    bool m_pressed = false;
    QTimer m_restTimer;
};
