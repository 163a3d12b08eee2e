#pragma once
// The Device Setting dialog: the receivers of the device table in a list
// and, for the one clicked, its ID, name, frequency, channel, group, mode,
// squelch, band, locks and port (DeviceSettingModel.h). Setting, Sync, a
// double-click (delete) and the 100 ms timer act through DeviceSettingActions;
// the lock buttons toggle their light. A row leaves the list once its
// receiver's Delete is stored; while the Delete waits (behind the receiver's
// exchange, or for the link's end) the row is greyed, in this dialog and in
// one opened meanwhile.

#include "devices/DeviceSettingActions.h"
#include "devices/DeviceSettingModel.h"
#include "ui/CTiledDialog.h"
#include "platform/MessageWindow.h"

class CDropDownButton;
class CLimitRichEdit;
class CSkinButton;
class CSkinStatic;
class CSpinEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CDeviceSettingDlg : public CTiledDialog, public platform::MessageWindow {
    Q_OBJECT

public:
    static constexpr int IDC_DEVICE_LIST = 1075;
    static constexpr int IDC_HEADER_DEVICE = 1084;
    static constexpr int IDC_HEADER_FUNCTION = 1085;
    static constexpr int IDC_RXID = 1096;
    static constexpr int IDC_NAME = 1097;
    static constexpr int IDC_FREQUENCY = 1098;
    static constexpr int IDC_CHANNEL = 1099;
    static constexpr int IDC_GROUP = 1100;
    static constexpr int IDC_MODE = 1101;
    static constexpr int IDC_SQUELCH = 1102;
    static constexpr int IDC_BAND = 1103;
    static constexpr int IDC_RX_LOCK = 1110;
    static constexpr int IDC_TX_LOCK = 1111;
    static constexpr int IDC_SET = 1112;
    static constexpr int IDC_SYNC = 1113;
    static constexpr int IDC_PORT = 1116;
    static constexpr UINT IDL_RXID = 1104;
    static constexpr UINT IDL_CHANNEL = 1105;
    static constexpr UINT IDL_GROUP = 1106;
    static constexpr UINT IDL_MODE = 1107;
    static constexpr UINT IDL_SQUELCH = 1108;
    static constexpr UINT IDL_BAND = 1109;
    static constexpr UINT IDL_PORT = 1115;

    explicit CDeviceSettingDlg(QWidget* parent = nullptr);

    // Runs the dialog modally; IDOK or IDCANCEL.
    int DoModal();
    void SetLanguage(int language);

    // Enables (1) or disables (0) every editing control but the name box.
    void EnableControls(int enable);
    // A click on the list: the row under the pointer, or none.
    void OnClickList(QTreeWidgetItem* row);
    // Fills the editing controls from the selected receiver.
    void ShowDevice();
    void OnRx();
    void OnTx();
    void OnSet();
    void OnSync();
    // A double-click on a row (or none) asks to delete that receiver.
    void OnDblclkList(QTreeWidgetItem* row);
    void OnTimer(UINT id) override;
    static constexpr UINT SETTINGS_TIMER = 1;
    static constexpr UINT SETTINGS_TIMER_MS = 100;

    // WM_DROPDOWN_SELCHANGE from the selectors.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    DeviceSettingModel& Model() { return m_model; }
    int SelectedId() const { return m_model.SelectedId(); }
    QTreeWidget* DeviceList() const { return m_deviceList; }
    CDropDownButton* RxidSelector() const { return m_rxidSelector; }
    CLimitRichEdit* NameEdit() const { return m_nameEdit; }
    CSpinEdit* FrequencyEdit() const { return m_pFrequencyEdit; }
    CDropDownButton* ChannelSelector() const { return m_channelSelector; }
    CDropDownButton* GroupSelector() const { return m_groupSelector; }
    CDropDownButton* ModeSelector() const { return m_modeSelector; }
    CDropDownButton* SquelchSelector() const { return m_squelchSelector; }
    CDropDownButton* BandSelector() const { return m_bandSelector; }
    CDropDownButton* PortSelector() const { return m_portSelector; }
    CSkinButton* RxLockButton() const { return m_btnRxLock; }
    CSkinButton* TxLockButton() const { return m_btnTxLock; }
    CSkinButton* SetButton() const { return m_btnSet; }
    CSkinButton* SyncButton() const { return m_btnSync; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitControls();
    void FillList();
    void SetListColumns(int language);
    void ShowFrequency(std::optional<double> frequencyMHz);
    void SetGroupAndChannelEnabled(bool enabled);
    SetInputs ReadInputs() const;
    // The row of the update's receiver, found by its serial, shows its new RXID and name.
    void RenameListRows(const ListRowUpdate& update);
    void ClearListSelection();
    // The form shows no receiver, and nothing can be edited.
    void ClearForm();
    // Rows whose receiver's confirmed Delete waits show it; the others not.
    void ShowDeletesWaiting();
    // The rows of receivers whose Delete was stored leave the list.
    void DropDeletedRows(const std::vector<int>& serials);
    // Set and Sync wait while a sequence runs.
    void UpdateActionButtons();

    DeviceSettingModel m_model;
    DeviceSettingActions m_actions{m_model, TheLinkExchanges()};
    QTreeWidget* m_deviceList;
    CDropDownButton* m_rxidSelector;
    CLimitRichEdit* m_nameEdit;
    CSpinEdit* m_pFrequencyEdit;
    CDropDownButton* m_channelSelector;
    CDropDownButton* m_groupSelector;
    CDropDownButton* m_modeSelector;
    CDropDownButton* m_squelchSelector;
    CDropDownButton* m_bandSelector;
    CDropDownButton* m_portSelector;
    CSkinButton* m_btnRxLock;
    CSkinButton* m_btnTxLock;
    CSkinButton* m_btnSet;
    CSkinButton* m_btnSync;
    CSkinStatic* m_headerDevice;
    CSkinStatic* m_headerFunction;
    std::vector<CSkinStatic*> m_fieldLabels;  // ids 1086..1095, then 1114
};
