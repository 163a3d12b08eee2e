#pragma once
// A drop-down selector on the skinned dialogs: a button that shows the
// selected item's text on a bitmap face and opens a popup list under
// itself. A pick posts WM_DROPDOWN_SELCHANGE (list id, index) to the parent;
// the wheel over the button steps the selection one item per notch and
// posts the same.

#include "platform/MessageWindow.h"
#include "ui/DropDownSelection.h"

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QPushButton>
#include <optional>

class CDropDownPopup;

class CDropDownButton : public QPushButton, public platform::MessageWindow {
    Q_OBJECT
public:
    explicit CDropDownButton(QWidget* parent = nullptr);
    ~CDropDownButton() override;

    // Faces at rest and hot; the button takes the first one's size.
    void SetBitmaps(UINT face, UINT hotFace);
    // Makes the popup and its list; listId becomes wParam of the
    // notifications. False when there is no popup.
    bool CreateDropDown(QWidget* owner, UINT listId);

    void AddString(const QString& text);
    void ResetContent();
    // Selects index clamped into the list and shows its text; no
    // notification. On an empty list: no selection, empty caption.
    void SetCurSel(int index);
    int GetCurSel() const { return m_selection.GetCurSel(); }
    void GetText(int index, QString& text) const { text = m_selection.GetText(index); }
    int GetCount() const { return m_selection.GetCount(); }

    bool IsHot() const { return m_hot; }
    CDropDownPopup* Popup() const { return m_popup; }
    QRect PopupRect() const { return m_popupRect; }
    const DropDownSelection& Selection() const { return m_selection; }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Public settings.
    int m_kind = 0;
    UINT m_faceBitmap = 0;
    UINT m_hotFaceBitmap = 0;
    QColor m_captionColor{255, 255, 255};
    QColor m_hotCaptionColor{255, 255, 255};
    QFont m_captionFont;
    QFont m_hotCaptionFont;
    std::optional<QCursor> m_handCursor;
    bool m_useHandCursor = true;
    int m_maxPopupHeight = DropDownSelection::kMaxPopupHeight;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ShowPopup();
    void OnSelChange(int index);
    void ShowSelectedText();
    void SetHot(bool hot);

    DropDownSelection m_selection;
    CDropDownPopup* m_popup = nullptr;
    bool m_hot = false;
    int m_popupWidth = 0;
    UINT m_listId = 0;
    QRect m_clientRect;
    QRect m_popupRect;
};
