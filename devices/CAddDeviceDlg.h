#pragma once
// The Add Device dialog: the operator picks a free ID, a model and a port;
// OK adds the receiver (AddDeviceModel.h) and ends the dialog with IDOK, or,
// when nothing was added (the operator has been told why), with IDCANCEL.
// With every ID in use there is nothing to pick and OK is disabled.

#include "devices/AddDeviceModel.h"
#include "ui/CTiledDialog.h"
#include "platform/MessageWindow.h"

class CDropDownButton;
class CSkinButton;
class CSkinStatic;

class CAddDeviceDlg : public CTiledDialog, public platform::MessageWindow {
    Q_OBJECT

public:
    static constexpr int IDC_LABEL_ID = 1077;
    static constexpr int IDC_ID = 1078;
    static constexpr int IDC_LABEL_TYPE = 1080;
    static constexpr int IDC_TYPE = 1081;
    static constexpr int IDC_LABEL_PORT = 1082;
    static constexpr int IDC_PORT = 1083;
    static constexpr UINT IDL_ID = 1112;
    static constexpr UINT IDL_TYPE = 1113;
    static constexpr UINT IDL_PORT = 1114;

    // The status query of a receiver added while linked goes through commands.
    explicit CAddDeviceDlg(QWidget* parent = nullptr);

    // Runs the dialog modally; IDOK or IDCANCEL.
    int DoModal();
    void SetLanguage(int language);

    // OK: adds the picked receiver and ends with IDOK, or IDCANCEL when nothing was added.
    void accept() override;
    // The selectors' notifications need no action.
    LRESULT OnMessage(UINT, WPARAM, LPARAM) override { return 0; }

    CDropDownButton* IdSelector() const { return m_idSelector; }
    CDropDownButton* TypeSelector() const { return m_typeSelector; }
    CDropDownButton* PortSelector() const { return m_portSelector; }
    CSkinButton* OkButton() const { return m_btnOk; }
    CSkinButton* CancelButton() const { return m_btnCancel; }
    const AddDeviceResult& Result() const { return m_result; }

private:
    void InitControls();

    CSkinButton* m_btnCancel;
    CSkinButton* m_btnOk;
    CSkinStatic* m_lblPort;
    CSkinStatic* m_lblType;
    CSkinStatic* m_lblId;
    CDropDownButton* m_portSelector;
    CDropDownButton* m_typeSelector;
    CDropDownButton* m_idSelector;
    AddDeviceResult m_result;
};
