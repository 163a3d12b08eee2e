#pragma once
// The up-down arrows beside the spin edit's text field: each arrow steps the
// buddy's value by the step factor and announces the change.

#include "platform/MessageWindow.h"

#include <QWidget>

class CNumEdit;

class CBuddySpin : public QWidget {
    Q_OBJECT
public:
    explicit CBuddySpin(QWidget* parent = nullptr);

    void SetBuddy(CNumEdit* buddy) { m_buddy = buddy; }
    CNumEdit* Buddy() const { return m_buddy; }
    void SetStepFactor(float step) { m_stepFactor = step; }
    float StepFactor() const { return m_stepFactor; }
    void SetNotify(platform::WindowHandle target, UINT message, WPARAM wParam);

    // Moves the buddy's value by delta steps (clamped) and announces it.
    void Step(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CNumEdit* m_buddy = nullptr;
    platform::WindowHandle m_notifyTarget = platform::kNoWindow;
    UINT m_notifyMessage = 0;
    WPARAM m_notifyWParam = 0;
    float m_stepFactor = 1.0f;
};
