/*
 * Lays out the Add Device dialog at fixed positions, fills the ID list from the IDs without a
 * Device1 row and the type and port lists from the model and port names, and on OK hands the three
 * selections to AddDevice. The dialog closes as accepted only when a row was inserted, and as
 * rejected otherwise. DoModal maps that ending to IDOK or IDCANCEL for its callers.
 */
#include "devices/CAddDeviceDlg.h"

#include "app/Language.h"
#include "devices/DeviceDialogSkin.h"
#include "ui/CDropDownButton.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"

namespace {

// The template's 326 x 135 dialog units at this dialog's 7/4 pixels per unit
// (the same scale that puts OK at 142, 140), fractions dropped.
constexpr QSize kClientSize(326 * 7 / 4, 135 * 7 / 4);

// Copies the names into owned strings in array order, so a selector's index is the array's index.
template <std::size_t N>
std::vector<std::string> Items(const std::array<std::string_view, N>& names) {
    return {names.begin(), names.end()};
}

// Each free ID as decimal text, in FreeDeviceIds' order; the list is empty when Device1 cannot be
// read, which leaves OK disabled.
std::vector<std::string> FreeIdItems() {
    std::vector<std::string> items;
    for (int id : FreeDeviceIds()) items.push_back(std::to_string(id));
    return items;
}

}  // namespace

CAddDeviceDlg::CAddDeviceDlg(QWidget* parent)
    : CTiledDialog(parent), m_btnCancel(new CSkinButton(this, IDCANCEL)),
      m_btnOk(new CSkinButton(this, IDOK)), m_lblPort(new CSkinStatic(this, IDC_LABEL_PORT)),
      m_lblType(new CSkinStatic(this, IDC_LABEL_TYPE)), m_lblId(new CSkinStatic(this, IDC_LABEL_ID)),
      m_portSelector(new CDropDownButton(this)), m_typeSelector(new CDropDownButton(this)),
      m_idSelector(new CDropDownButton(this)) {
    setWindowTitle("Add Device");
    setFixedSize(kClientSize);
    InitControls();
    connect(m_btnOk, &QPushButton::clicked, this, &CAddDeviceDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CAddDeviceDlg::reject);
}

void CAddDeviceDlg::InitControls() {
    SetControlId(m_idSelector, IDC_ID);
    SetControlId(m_typeSelector, IDC_TYPE);
    SetControlId(m_portSelector, IDC_PORT);
    m_lblId->setGeometry(20, 50, 60, 20);
    m_idSelector->setGeometry(110, 50, 80, 24);
    m_lblType->setGeometry(200, 50, 60, 20);
    m_typeSelector->setGeometry(290, 50, 80, 24);
    m_lblPort->setGeometry(380, 50, 60, 20);
    m_portSelector->setGeometry(470, 50, 80, 24);

    for (CSkinStatic* label : {m_lblId, m_lblType, m_lblPort}) SetUpFieldLabel(label, 12, 2);
    // These captions stay only when g_language is neither 1 nor 2, since SetLanguage below
    // rewrites them for those two values.
    m_lblId->SetText("DeviceID");
    m_lblType->SetText("Type");
    m_lblPort->SetText("Port");

    SetUpSelector(m_idSelector, this, IDL_ID, FreeIdItems());
    SetUpSelector(m_typeSelector, this, IDL_TYPE, Items(kDeviceTypeNames));
    SetUpSelector(m_portSelector, this, IDL_PORT, Items(kDevicePortNames));

    DressDialogButton(m_btnOk);
    DressDialogButton(m_btnCancel);
    m_btnOk->move(142, 140);
    m_btnCancel->move(331, 140);
    m_btnOk->setDefault(true);
    // All 64 IDs in use: there is nothing to add.
    m_btnOk->setEnabled(m_idSelector->GetCount() > 0);
    SetLanguage(g_language);
}

int CAddDeviceDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CAddDeviceDlg::SetLanguage(int language) {
    if (language == 1) {
        setWindowTitle("Add Device");
        m_lblId->SetText("ID:");
        m_lblType->SetText("Type:");
        m_lblPort->SetText("Port:");
        m_btnOk->setText("OK");
        m_btnCancel->setText("Cancel");
    } else if (language == 2) {
        setWindowTitle("添加设备");
        m_lblId->SetText("ID:");
        m_lblType->SetText("型号:");
        m_lblPort->SetText("端口:");
        m_btnOk->setText("确定");
        m_btnCancel->setText("取消");
    }
}

void CAddDeviceDlg::accept() {
    const int idIndex = m_idSelector->GetCurSel();
    if (idIndex < 0) return;  // no free ID: nothing to add, the dialog stays
    QString idText;
    m_idSelector->GetText(idIndex, idText);
    // The ID comes from the item's text, not its index, because the list holds only the free IDs;
    // type and port indexes are taken as they are, and a -1 fails AddDevice's range check and
    // inserts nothing.
    const NewDeviceChoice choice{idText.toInt(), m_typeSelector->GetCurSel(), m_portSelector->GetCurSel()};
    m_result = AddDevice(choice);
    // Nothing added (the box has told why): nothing to reload, and a reload
    // would tell the same failing file a second time.
    if (!m_result.inserted) {
        CTiledDialog::reject();
        return;
    }
    // Accepted whenever the row went in, even when the receiver could not yet join the device
    // table.
    CTiledDialog::accept();
}
