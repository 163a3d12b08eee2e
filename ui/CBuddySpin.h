#pragma once
// The up-down arrows beside the spin edit's text field: each arrow steps the
// buddy's value by the step factor and announces the change. An arrow held
// down keeps stepping, as an up-down control does, until it is released,
// the control loses the mouse or the text field loses the focus.

#include "platform/MessageWindow.h"

#include <QWidget>

class CNumEdit;

class CBuddySpin : public QWidget, public platform::MessageWindow {
    Q_OBJECT
public:
    static constexpr UINT kRepeatTimerId = 1;
    static constexpr UINT kRepeatDelayMs = 400;   // held this long before the first repeat
    static constexpr UINT kRepeatPeriodMs = 100;

    explicit CBuddySpin(QWidget* parent = nullptr);

    void SetBuddy(CNumEdit* buddy) { m_buddy = buddy; }
    CNumEdit* Buddy() const { return m_buddy; }
    void SetStepFactor(float step) { m_stepFactor = step; }
    float StepFactor() const { return m_stepFactor; }
    void SetNotify(platform::WindowHandle target, UINT message, WPARAM wParam);

    // Moves the buddy's value by delta steps (clamped) and announces it.
    void Step(int delta);
    // Ends a held arrow's repeat.
    void StopRepeat();
    bool IsRepeating() const { return m_heldDirection != 0; }

    void OnTimer(UINT id) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // +1 for the upper arrow, -1 for the lower one.
    int ArrowAt(const QPoint& point) const { return point.y() < height() / 2 ? 1 : -1; }

    CNumEdit* m_buddy = nullptr;
    platform::WindowHandle m_notifyTarget = platform::kNoWindow;
    UINT m_notifyMessage = 0;
    WPARAM m_notifyWParam = 0;
    float m_stepFactor = 1.0f;
    int m_heldDirection = 0;      // the arrow held down, 0 for none
    bool m_overHeldArrow = false;  // ticks step only while the pointer is on it
    bool m_repeatStarted = false;
};
