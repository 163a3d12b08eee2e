/*
 * Dresses the device dialogs' skinned controls. Selectors get their faces, a drop-down list and
 * their items, and dialog buttons get their plain and lit faces. Field labels get a font size and
 * an alignment over the dialog's background.
 */
#include "devices/DeviceDialogSkin.h"

#include "ui/CDropDownButton.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"
#include "ui/ControlResources.h"

void SetUpSelector(CDropDownButton* selector, QWidget* owner, UINT listId, const std::vector<std::string>& items) {
    selector->SetBitmaps(IDB_DROPDOWN_FACE, IDB_DROPDOWN_FACE_HOT);
    selector->CreateDropDown(owner, listId);
    FillSelector(selector, items, 0);
}

void FillSelector(CDropDownButton* selector, const std::vector<std::string>& items, int index) {
    selector->ResetContent();
    for (const std::string& item : items) selector->AddString(QString::fromStdString(item));
    // The selection is set after refilling, so the index refers to the new items; ResetContent
    // removed the old ones.
    selector->SetCurSel(index);
}

void DressDialogButton(CSkinButton* button) {
    button->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE, IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT,
                       IDB_BUTTON_FACE_LIT);
    button->SetDisabledBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT);
}

void SetUpFieldLabel(CSkinStatic* label, int fontSize, int align) {
    label->SetBackgroundMode(1);
    label->m_fontSize = fontSize;
    label->m_align = align;
}
