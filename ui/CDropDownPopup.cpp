#include "ui/CDropDownPopup.h"

#include "platform/MessageWindow.h"
#include "ui/CDropDownButton.h"
#include "ui/CDropDownListBox.h"

CDropDownPopup::CDropDownPopup(CDropDownButton* button, DropDownSelection* selection)
    : QWidget(button, Qt::Popup | Qt::FramelessWindowHint),
      m_button(button),
      m_selection(selection),
      m_list(new CDropDownListBox(this, this, selection)) {
    // A press outside closes the popup and goes no further, so the press
    // that closes it does not open it again at once.
    setAttribute(Qt::WA_NoMouseReplay);
}

void CDropDownPopup::OnPick(int index) {
    hide();
    platform::SendWindowMessage(m_button->Handle(), WM_DROPDOWN_SELCHANGE, static_cast<WPARAM>(index), 0);
}

void CDropDownPopup::OnKeyboardMove() { hide(); }

void CDropDownPopup::OnEscape() { hide(); }

void CDropDownPopup::showEvent(QShowEvent* event) {
    m_shown = true;
    m_list->SyncFromSelection();
    m_list->setFocus();
    QWidget::showEvent(event);
}

// Whatever closes the list without a pick (a key, a press elsewhere)
// returns it to the last picked item, so the list and the button's text agree.
void CDropDownPopup::hideEvent(QHideEvent* event) {
    m_shown = false;
    m_selection->RevertToCommitted();
    QWidget::hideEvent(event);
}

void CDropDownPopup::resizeEvent(QResizeEvent* event) {
    m_list->setGeometry(rect());
    QWidget::resizeEvent(event);
}
