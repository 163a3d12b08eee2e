#include "scan/SweepDialogControls.h"

#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"
#include "ui/ControlResources.h"

CSkinButton* MakeDialogButton(QWidget* parent, int id, const QRect& rect) {
    auto* button = new CSkinButton(parent, id);
    button->setGeometry(rect);
    button->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT,
                       IDB_BUTTON_FACE_LIT);
    button->SetDisabledBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT);
    return button;
}

CSkinStatic* MakeDarkLabel(QWidget* parent, int id, const QRect& rect, int align, int fontSize) {
    auto* label = new CSkinStatic(parent, id);
    label->setGeometry(rect);
    label->m_align = align;
    label->m_fontSize = fontSize;
    // Dark text: the dialog's light background shows through.
    label->SetTextColor(0xFF000000, false);
    label->SetBackgroundMode(1);
    return label;
}
