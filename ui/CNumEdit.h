#pragma once
// The spin edit's text field: takes only what can form a number within the
// range and decimals, and announces each typed digit or backspace.

#include "platform/MessageWindow.h"
#include "ui/NumEditModel.h"

#include <QLineEdit>

class CNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CNumEdit(QWidget* parent = nullptr);

    // The text's value, clamped to the range; 0 (clamped) for a text that is
    // not a number.
    virtual float GetValue() const;
    // Clamps, formats with the decimals and shows the value; no notification.
    virtual void SetValue(float value);
    // Whether a digit may go in at the caret (the decimals rule).
    virtual bool CanInsert(char ch) const;

    NumEditModel& Rules() { return m_rules; }
    const NumEditModel& Rules() const { return m_rules; }

    void SetNotify(platform::WindowHandle target, UINT message, WPARAM wParam);
    void SendChangeNotification() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    NumEditModel::EditState CurrentState() const;
    void TypeChar(char ch);

    platform::WindowHandle m_notifyTarget = platform::kNoWindow;
    UINT m_notifyMessage = 0;
    WPARAM m_notifyWParam = 0;
    NumEditModel m_rules;
};
