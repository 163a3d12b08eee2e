#pragma once
// The borderless popup of a drop-down selector, holding its list. A pick
// (a click on an item) is sent to the button as WM_DROPDOWN_SELCHANGE; any
// other close returns the list to the last picked item.

#include "ui/IDropDownListOwner.h"

#include <QWidget>

class CDropDownButton;
class CDropDownListBox;
class DropDownSelection;

class CDropDownPopup : public QWidget, public IDropDownListOwner {
    Q_OBJECT
public:
    CDropDownPopup(CDropDownButton* button, DropDownSelection* selection);

    CDropDownListBox* List() const { return m_list; }
    bool IsShown() const { return m_shown; }

    // From the list: an item was clicked.
    void OnPick(int index) override;
    // From the list: a key moved the selection. Not a pick: the popup closes.
    void OnKeyboardMove() override;
    void OnEscape() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CDropDownButton* m_button;
    DropDownSelection* m_selection;
    CDropDownListBox* m_list;
    bool m_shown = false;
};
