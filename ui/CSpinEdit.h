#pragma once
// A number entry: a filtering text field with up-down arrows beside it. It
// takes the place and size of a placeholder control of its dialog. Arrows
// step by the step factor, Page Up and Page Down by ten steps; each typed
// or stepped change is sent to the configured window and message.

#include "platform/MessageWindow.h"
#include "ui/ColorRef.h"

#include <QRect>
#include <QWidget>

class CBuddySpin;
class CNumEdit;

class CSpinEdit : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEditId = 1;
    static constexpr int kSpinId = 2;

    explicit CSpinEdit(UINT placeholderId);

    // Creates the control on `parent` with id `controlId`; without a
    // placeholder it takes `rect`.
    bool Create(QWidget* parent, const QRect& rect, int controlId);

    void SetPrecision(int decimals);
    void SetRange(float min, float max, bool flag);
    void SetStep(float step);
    void SetTextColor(COLORREF color);
    float GetValue() const;
    void SetValue(float value);
    void SetNotify(platform::WindowHandle target, UINT message, WPARAM wParam);

    CNumEdit* Edit() const { return m_edit; }
    CBuddySpin* Spin() const { return m_spin; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::WindowHandle m_notifyTarget = platform::kNoWindow;
    UINT m_notifyMessage = 0;
    WPARAM m_notifyWParam = 0;
    CNumEdit* m_edit;
    CBuddySpin* m_spin;
    COLORREF m_editTextColor = MakeColorRef(0, 0, 0);
    UINT m_placeholderId;
};
