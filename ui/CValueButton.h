#pragma once
// A button that holds an integer in a range and shows it by a display kind.
// A press on the left or right area steps the value (and keeps stepping while
// held), a press on the middle area opens the value dialog, the wheel and the
// arrow keys step it. Each change made by the user is posted to the parent as
// WM_VALUEBUTTON_CHANGED (control id, new value).

#include "platform/MessageWindow.h"
#include "ui/ColorRef.h"
#include "ui/ValueButtonModel.h"

#include <QAbstractButton>
#include <QCursor>
#include <optional>

class CValueButton : public QAbstractButton, public platform::MessageWindow {
    Q_OBJECT
public:
    explicit CValueButton(QWidget* parent = nullptr, int controlId = 0);

    void SetBitmaps(UINT normal, UINT left, UINT middle, UINT right);
    void SetDisabledBitmap(UINT disabled) { m_disabledFace = disabled; }
    void SetRange(int min, int max) { m_model.SetRange(min, max); }
    void SetValue(int value);
    int GetValue() const { return m_model.GetValue(); }
    void StepBy(int delta);

    // Written directly by the host.
    int m_displayKind = 0;
    CValueButton* m_partner = nullptr;

    int Area() const { return m_area; }
    bool IsPressed() const { return m_pressed; }
    const ValueButtonModel& Model() const { return m_model; }

    static constexpr UINT kHoverTimerId = 1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void OnTimer(UINT id) override;

private:
    void SyncModel();
    void SetArea(int area);
    void Announce(std::optional<int> value);
    void RunValueDialog();
    void StopRepeat();

    int m_kind = 0;
    UINT m_normalFace = 0, m_leftFace = 0, m_middleFace = 0, m_rightFace = 0, m_disabledFace = 0;
    COLORREF m_captionColor = MakeColorRef(0, 255, 255);
    bool m_pressed = false;
    bool m_repeatArmed = false;
    bool m_dialogPending = false;
    std::optional<QCursor> m_handCursor;
    bool m_useHandCursor = false;
    UINT m_repeatPeriod = 100;
    UINT m_repeatTimerId = 2;
    int m_area = ValueButtonModel::kAreaNone;
    ValueButtonModel m_model;
};
