#pragma once
// A one-line edit that keeps its text within a length in code page 936
// bytes (a Chinese character counts 2) after every change: typing, paste
// and input method alike. Each accepted change is posted to the owner as
// WM_RICHEDIT_CHANGED (id, 0).

#include "platform/MessageWindow.h"
#include "ui/ControlIds.h"

#include <QLineEdit>

class CLimitRichEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kDefaultMaxLength = 15;

    explicit CLimitRichEdit(QWidget* parent = nullptr, int controlId = 0);

    int ControlId() const { return ::ControlId(this); }
    void SetOwner(platform::MessageWindow* owner, UINT id);
    // True while the text is shorter than the limit: a typed character is
    // taken only then.
    bool CanAccept() const;
    // Sets the text, cut between characters to fit the limit.
    void SetText(const QString& text);
    void SetMaxLength(int bytes);
    int MaxLength() const { return m_maxLength; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NotifyOwner();

    int m_maxLength = kDefaultMaxLength;
    UINT m_id = 0;
    platform::WindowHandle m_owner = platform::kNoWindow;
};
