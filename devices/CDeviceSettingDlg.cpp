/*
 * Runs the Device Setting dialog: a list of receivers on the left and an eleven-row form on the
 * right. Receiver data and the views derived from it come from m_model, while Set, Sync, Delete
 * and their timed sequences belong to m_actions. Clicking a row, or reaching it with the keys,
 * selects that receiver in the model and fills the form from the model's DeviceView. Changing the
 * channel, group or mode asks the model for the values that depend on it. The periodic timer
 * collects what m_actions has finished: renamed rows, a moved selection and stored deletes. Rows
 * are matched by the serial they carry, not by the ID shown.
 */
#include "devices/CDeviceSettingDlg.h"

#include "app/Language.h"
#include "devices/CDevicePanelDlg.h"
#include "devices/DeviceDialogSkin.h"
#include "platform/DialogUnits.h"
#include "ui/CDropDownButton.h"
#include "ui/CLimitRichEdit.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"
#include "ui/CSpinEdit.h"
#include "ui/ControlResources.h"
#include "ui/EnterEndsDialog.h"

#include <QBrush>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The size is given in dialog units and converted to pixels.
constexpr QSize kClientSize = platform::DialogUnitSize(418, 374);
constexpr int kRowTop = 90;
// Row k sits at y = 90 + 40 × k. For example, the eleventh row, Port (k = 10), sits at y 490.
constexpr int kRowStep = 40;
constexpr float kFrequencyStepMHz = 0.025f;  // one 25 kHz step per arrow

struct FieldLabel {
    int id;
    const char* english;
    const char* chinese;
};

// In the order of the rows from the top.
constexpr FieldLabel kFieldLabels[] = {
    {1086, "ID", "ID"},          {1087, "NAME", "名称"},         {1088, "FREQUENCY", "频率"},
    {1089, "CHANNEL", "通道"},   {1090, "GROUP", "编组"},        {1091, "MODE", "模式"},
    {1092, "SQ", "SQ"},          {1093, "BAND", "频段"},         {1094, "RX-LOCK", "接收机锁"},
    {1095, "TX-LOCK", "发射机锁"}, {1114, "Port", "端口"},
};
// This row's label is drawn at font size 10 instead of 12.
constexpr int kFrequencyLabelRow = 2;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Each row carries its receiver's serial from the moment it is listed.
constexpr int kSerialRole = Qt::UserRole;
// A row whose receiver's confirmed Delete waits shows it.
constexpr int kBeingDeletedRole = Qt::UserRole + 1;

// The ID comes from the text in column 0, so text that is not a number reads as 0. The serial
// comes from the data stored when the row was listed.
ListedReceiver ListedIn(const QTreeWidgetItem& row) {
    return {row.text(0).toInt(), row.data(0, kSerialRole).toInt()};
}

}  // namespace

CDeviceSettingDlg::CDeviceSettingDlg(QWidget* parent)
    : CTiledDialog(parent), m_deviceList(new QTreeWidget(this)), m_rxidSelector(new CDropDownButton(this)),
      m_nameEdit(new CLimitRichEdit(this, IDC_NAME)), m_pFrequencyEdit(new CSpinEdit(IDC_FREQUENCY)),
      m_channelSelector(new CDropDownButton(this)), m_groupSelector(new CDropDownButton(this)),
      m_modeSelector(new CDropDownButton(this)), m_squelchSelector(new CDropDownButton(this)),
      m_bandSelector(new CDropDownButton(this)), m_portSelector(new CDropDownButton(this)),
      m_btnRxLock(new CSkinButton(this, IDC_RX_LOCK)), m_btnTxLock(new CSkinButton(this, IDC_TX_LOCK)),
      m_btnSet(new CSkinButton(this, IDC_SET)), m_btnSync(new CSkinButton(this, IDC_SYNC)),
      m_headerDevice(new CSkinStatic(this, IDC_HEADER_DEVICE)),
      m_headerFunction(new CSkinStatic(this, IDC_HEADER_FUNCTION)) {
    setWindowTitle("设备设置");
    // The fixed size must be in place before InitControls, which lays the controls out from
    // width() and height().
    setFixedSize(kClientSize);
    InitControls();
    EnableControls(0);  // nothing to edit before a receiver is picked
    // The model is loaded before FillList, which lists the model's rows. SetLanguage then sets the
    // list's column titles.
    m_model.Load();
    FillList();
    SetLanguage(g_language);

    connect(m_btnRxLock, &QPushButton::clicked, this, &CDeviceSettingDlg::OnRx);
    connect(m_btnTxLock, &QPushButton::clicked, this, &CDeviceSettingDlg::OnTx);
    connect(m_btnSet, &QPushButton::clicked, this, &CDeviceSettingDlg::OnSet);
    connect(m_btnSync, &QPushButton::clicked, this, &CDeviceSettingDlg::OnSync);
    connect(m_deviceList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* row) { OnDblclkList(row); });
    // The viewport's filter sees mouse releases, which act as clicks. The list's filter sees key
    // releases, which select the highlighted row.
    m_deviceList->viewport()->installEventFilter(this);
    m_deviceList->installEventFilter(this);
    new EnterEndsDialog(this);  // Enter is OK: it closes, it never presses a selector
    SetTimer(SETTINGS_TIMER, SETTINGS_TIMER_MS);
    // A deleted receiver's strip leaves the panel at once, not when the dialog closes.
    m_actions.OnDeleted([] {
        if (g_devicePanel != nullptr) g_devicePanel->ReloadChannelStrips();
    });
}

int CDeviceSettingDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CDeviceSettingDlg::InitControls() {
    const int half = width() / 2;
    const int height = this->height();

    m_pFrequencyEdit->Create(this, QRect(0, 0, 100, 30), IDC_FREQUENCY);
    m_pFrequencyEdit->SetPrecision(3);
    // The frequency entry starts at 0 to 16 MHz with three decimals. ShowDevice narrows this to
    // the band's range when the band is known.
    m_pFrequencyEdit->SetRange(0.0f, 16.0f, true);
    m_pFrequencyEdit->SetStep(kFrequencyStepMHz);
    m_pFrequencyEdit->SetTextColor(MakeColorRef(0, 0, 0));
    m_pFrequencyEdit->SetValue(0.0f);

    m_headerDevice->setGeometry(0, 0, half - 5, 24);
    m_headerFunction->setGeometry(half, 0, half - 5, 24);
    m_deviceList->setGeometry(0, 25, half - 5, height - 30);

    const int labelX = half + 30;
    const int editX = half + 180;
    QWidget* editors[] = {m_rxidSelector, m_nameEdit,        m_pFrequencyEdit, m_channelSelector,
                          m_groupSelector, m_modeSelector,   m_squelchSelector, m_bandSelector,
                          m_btnRxLock,    m_btnTxLock,       m_portSelector};
    // editors and kFieldLabels list the same eleven rows in the same order, so the label and the
    // control of one row share an index. A row added to one array must be added to the other in
    // the same place.
    for (int row = 0; row < static_cast<int>(std::size(kFieldLabels)); ++row) {
        const int y = kRowTop + row * kRowStep;
        auto* label = new CSkinStatic(this, kFieldLabels[row].id);
        label->setGeometry(labelX, y, 100, 24);
        SetUpFieldLabel(label, row == kFrequencyLabelRow ? 10 : 12, 2);
        m_fieldLabels.push_back(label);
        editors[row]->setGeometry(editX, y, 100, 24);
    }
    m_btnSet->setGeometry(half + 50, 530, 100, 24);
    m_btnSync->setGeometry(half + 180, 530, 100, 24);
    // Tab follows the form: the list, the rows from the top, then the buttons.
    // A control that passes its focus on (the frequency entry to its field)
    // takes its place in the order through the widget that gets the focus.
    QWidget* previous = m_deviceList;
    for (QWidget* editor : editors) {
        // The tab chain is built from each editor's focus proxy, when it has one, so tabbing lands
        // where the focus actually goes.
        QWidget* next = editor->focusProxy() != nullptr ? editor->focusProxy() : editor;
        setTabOrder(previous, next);
        previous = next;
    }
    setTabOrder(previous, m_btnSet);
    setTabOrder(m_btnSet, m_btnSync);

    const std::pair<CDropDownButton*, std::pair<int, UINT>> selectors[] = {
        {m_rxidSelector, {IDC_RXID, IDL_RXID}},       {m_channelSelector, {IDC_CHANNEL, IDL_CHANNEL}},
        {m_groupSelector, {IDC_GROUP, IDL_GROUP}},    {m_modeSelector, {IDC_MODE, IDL_MODE}},
        {m_squelchSelector, {IDC_SQUELCH, IDL_SQUELCH}}, {m_bandSelector, {IDC_BAND, IDL_BAND}},
        {m_portSelector, {IDC_PORT, IDL_PORT}},
    };
    // Each selector gets its control ID. Its list ID (IDL_*) is later passed as wParam of
    // WM_DROPDOWN_SELCHANGE, where OnMessage switches on it.
    for (const auto& [selector, ids] : selectors) SetControlId(selector, ids.first);
    SetUpSelector(m_rxidSelector, this, IDL_RXID, RxidItems());
    // Channel, group and band start with a single item each. ShowDevice refills them for the
    // selected receiver.
    SetUpSelector(m_channelSelector, this, IDL_CHANNEL, {"CH01"});
    SetUpSelector(m_groupSelector, this, IDL_GROUP, {"A01"});
    SetUpSelector(m_modeSelector, this, IDL_MODE, ModeItems());
    SetUpSelector(m_squelchSelector, this, IDL_SQUELCH, SquelchItems());
    SetUpSelector(m_bandSelector, this, IDL_BAND, {"A"});
    SetUpSelector(m_portSelector, this, IDL_PORT, PortItems());

    // Locks: lit means on. Setting and Sync light while hovered.
    for (CSkinButton* lock : {m_btnRxLock, m_btnTxLock}) DressDialogButton(lock);
    for (CSkinButton* action : {m_btnSet, m_btnSync}) {
        action->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE,
                           IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT);
        action->SetDisabledBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT);
    }

    QFont nameFont("宋体");
    nameFont.setPixelSize(16);
    m_nameEdit->setFont(nameFont);
    m_nameEdit->setStyleSheet("QLineEdit { background: black; color: white; }");
    // The name starts empty until a receiver is shown.
    m_nameEdit->SetText({});

    for (CSkinStatic* header : {m_headerDevice, m_headerFunction}) {
        header->m_fontSize = 12;
        header->m_align = 1;
        header->SetBackgroundMode(0);
    }

    m_deviceList->setRootIsDecorated(false);
    m_deviceList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_deviceList->setAllColumnsShowFocus(true);
    m_deviceList->header()->setSectionsMovable(true);
    // Its own colours: the dialog's white text would vanish on the list.
    m_deviceList->setStyleSheet(
        "QTreeView { background: white; color: black; }"
        "QTreeView::item { border-right: 1px solid #c0c0c0; border-bottom: 1px solid #c0c0c0; }"
        "QTreeView::item:selected { background: #3363b8; color: white; }");
    SetControlId(m_deviceList, IDC_DEVICE_LIST);
}

void CDeviceSettingDlg::SetListColumns(int language) {
    struct Column {
        const char* english;
        const char* chinese;
        int width;
    };
    static constexpr Column kColumns[] = {
        {"ID", "ID", 80}, {"Frquency MHZ", "频率 MHZ", 100}, {"Name", "名称", 100}, {"Band", "频段", 50}};
    // Any language other than 1 or 2 leaves the list with no columns.
    if (language != 1 && language != 2) {
        m_deviceList->setColumnCount(0);
        return;
    }
    QStringList titles;
    for (const Column& column : kColumns) titles << (language == 1 ? column.english : column.chinese);
    m_deviceList->setColumnCount(static_cast<int>(std::size(kColumns)));
    m_deviceList->setHeaderLabels(titles);
    for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
        m_deviceList->setColumnWidth(c, kColumns[c].width);
    }
}

void CDeviceSettingDlg::FillList() {
    // The list is rebuilt from scratch. New items have no being-deleted mark, so
    // ShowDeletesWaiting marks the receivers whose Delete still waits.
    m_deviceList->clear();
    for (const DeviceListRow& row : m_model.ListRows()) {
        auto* item = new QTreeWidgetItem(m_deviceList);
        item->setText(0, QString::number(row.id));
        item->setText(1, Text(row.frequency));
        item->setText(2, Text(row.name));
        item->setText(3, Text(row.band));
        item->setData(0, kSerialRole, row.serialId);
    }
    ShowDeletesWaiting();
}

void CDeviceSettingDlg::ShowDeletesWaiting() {
    for (int i = 0; i < m_deviceList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_deviceList->topLevelItem(i);
        const bool deleting = m_actions.BeingDeleted(ListedIn(*item).serialId);
        // Rows whose mark already matches are skipped, so colours and fonts change only when the
        // state changes.
        if (item->data(0, kBeingDeletedRole).toBool() == deleting) continue;
        item->setData(0, kBeingDeletedRole, deleting);
        // Greyed and slanted until the Delete is stored (the row goes) or refused.
        for (int column = 0; column < item->columnCount(); ++column) {
            // An empty QVariant removes the grey foreground, so the row returns to the list's
            // stylesheet colour.
            item->setData(column, Qt::ForegroundRole, deleting ? QVariant(QBrush(Qt::gray)) : QVariant());
            QFont font = item->font(column);
            font.setItalic(deleting);
            item->setFont(column, font);
        }
    }
}

void CDeviceSettingDlg::DropDeletedRows(const std::vector<int>& serials) {
    // The loop runs from the bottom up, so deleting an item does not shift the rows still to be
    // visited.
    for (int i = m_deviceList->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = m_deviceList->topLevelItem(i);
        const int serial = ListedIn(*item).serialId;
        if (std::find(serials.begin(), serials.end(), serial) == serials.end()) continue;
        // When the selected receiver's row goes, the model's selection is cleared and the form is
        // emptied.
        if (m_model.SelectedSerial() == serial) {
            m_model.Select(std::nullopt);
            ClearForm();
        }
        // A row is highlighted only while the form shows its receiver: the
        // list would hand a removed current row's highlight to its neighbour.
        if (item == m_deviceList->currentItem() || m_model.SelectedId() < 0) ClearListSelection();
        delete item;
    }
}

void CDeviceSettingDlg::EnableControls(int enable) {
    // Values other than 0 and 1 change nothing. The name edit is not in this list, so it stays
    // enabled either way.
    if (enable != 0 && enable != 1) return;
    QWidget* controls[] = {m_pFrequencyEdit, m_btnRxLock,       m_btnTxLock,      m_btnSet,
                           m_btnSync,        m_rxidSelector,    m_channelSelector, m_groupSelector,
                           m_modeSelector,   m_squelchSelector, m_bandSelector,   m_portSelector};
    for (QWidget* control : controls) control->setEnabled(enable == 1);
}

bool CDeviceSettingDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_deviceList->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release over empty space passes null, which clears the selection in OnClickList.
        if (mouse->button() == Qt::LeftButton) OnClickList(m_deviceList->itemAt(mouse->position().toPoint()));
    }
    // A row reached with the keys is picked as a click picks it, so that the
    // controls show the receiver the list highlights.
    if (watched == m_deviceList && event->type() == QEvent::KeyRelease) {
        const QList<QTreeWidgetItem*> rows = m_deviceList->selectedItems();
        QTreeWidgetItem* row = rows.isEmpty() ? nullptr : rows.front();
        // A row is selected again only when its ID differs from the model's selection, so keys
        // that leave the same row highlighted do not reload the form.
        if ((row != nullptr ? row->text(0).toInt() : -1) != m_model.SelectedId()) OnClickList(row);
    }
    return CTiledDialog::eventFilter(watched, event);
}

void CDeviceSettingDlg::ClearListSelection() {
    m_deviceList->setCurrentItem(nullptr);
    m_deviceList->clearSelection();
}

void CDeviceSettingDlg::OnClickList(QTreeWidgetItem* row) {
    // The model's selection is cleared first, so a null row leaves no receiver selected.
    m_model.Select(std::nullopt);
    if (row == nullptr) {
        // No receiver is selected, and the list shows none; the values shown stay as they are.
        ClearListSelection();
        return;
    }
    m_deviceList->setCurrentItem(row);
    m_model.Select(ListedIn(*row));
    EnableControls(1);
    ShowDevice();
}

void CDeviceSettingDlg::ShowFrequency(std::optional<double> frequencyMHz) {
    // With no frequency, the entry keeps the value it already shows.
    if (frequencyMHz) m_pFrequencyEdit->SetValue(static_cast<float>(*frequencyMHz));
}

void CDeviceSettingDlg::SetGroupAndChannelEnabled(bool enabled) {
    m_groupSelector->setEnabled(enabled);
    m_channelSelector->setEnabled(enabled);
}

void CDeviceSettingDlg::ShowDevice() {
    const std::optional<DeviceView> view = m_model.ShowDevice();
    // When the model has nothing to show, the form is left unchanged.
    if (!view) return;
    m_rxidSelector->setEnabled(true);
    m_rxidSelector->SetCurSel(view->rxidIndex);
    m_nameEdit->SetText(Text(view->name));
    FillSelector(m_bandSelector, view->band.items, view->band.index);
    // A band the table does not know keeps the edit's previous range.
    if (const auto& range = view->frequencyRangeMHz) {
        m_pFrequencyEdit->SetRange(static_cast<float>(range->first), static_cast<float>(range->second), true);
    }
    m_portSelector->SetCurSel(view->portIndex);
    m_btnRxLock->SetLit(view->rxLock);
    m_btnTxLock->SetLit(view->txLock);
    m_modeSelector->SetCurSel(view->modeIndex);
    m_squelchSelector->SetCurSel(view->squelchIndex);
    FillSelector(m_groupSelector, view->groups.items, view->groups.index);
    FillSelector(m_channelSelector, view->channels.items, view->channels.index);
    ShowFrequency(view->frequencyMHz);
    // The model decides whether the mode uses group and channel or a free frequency. This is
    // applied last, after the values are filled.
    SetGroupAndChannelEnabled(view->groupAndChannelEnabled);
    m_pFrequencyEdit->setEnabled(view->frequencyEnabled);
}

LRESULT CDeviceSettingDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam is the selector's list ID and lParam is the newly picked index. Other messages are
    // ignored.
    if (message != WM_DROPDOWN_SELCHANGE) return 0;
    const int index = static_cast<int>(lParam);
    switch (wParam) {
        case IDL_CHANNEL:
            // A channel's frequency depends on the group that is currently picked, so both indices
            // go to the model.
            ShowFrequency(m_model.ChannelFrequency(m_groupSelector->GetCurSel(), index));
            break;
        case IDL_GROUP:
            if (const auto view = m_model.GroupChanged(index)) {
                FillSelector(m_channelSelector, view->channels.items, view->channels.index);
                ShowFrequency(view->frequencyMHz);
            }
            break;
        case IDL_MODE:
            if (const auto view = m_model.ModeChanged(index)) {
                SetGroupAndChannelEnabled(view->groupAndChannelEnabled);
                m_pFrequencyEdit->setEnabled(view->frequencyEnabled);
                m_groupSelector->SetCurSel(view->groupIndex);
                // When the mode change brings a new channel list, the list is refilled; otherwise
                // only the picked channel moves.
                if (view->channelItems) {
                    FillSelector(m_channelSelector, *view->channelItems, view->channelIndex);
                } else {
                    m_channelSelector->SetCurSel(view->channelIndex);
                }
                ShowFrequency(view->frequencyMHz);
            }
            break;
        default: break;  // RXID, squelch, band and port wait for Setting
    }
    return 0;
}

// The lock buttons only toggle their lit state; nothing is sent until Setting reads it through
// ReadInputs.
void CDeviceSettingDlg::OnRx() { m_btnRxLock->SetLit(!m_btnRxLock->IsLit()); }

void CDeviceSettingDlg::OnTx() { m_btnTxLock->SetLit(!m_btnTxLock->IsLit()); }

void CDeviceSettingDlg::SetLanguage(int language) {
    // Any language other than 1 or 2 leaves every caption and column as it is.
    if (language != 1 && language != 2) return;
    const bool english = language == 1;
    m_headerDevice->SetText(english ? "DEVICE" : "主机");
    m_headerFunction->SetText(english ? "FUNCTION" : "功能");
    for (std::size_t row = 0; row < m_fieldLabels.size(); ++row) {
        m_fieldLabels[row]->SetText(english ? kFieldLabels[row].english : kFieldLabels[row].chinese);
    }
    m_btnRxLock->setText(english ? "RX" : "接收机");
    m_btnTxLock->setText(english ? "TX" : "发射机");
    m_btnSet->setText(english ? "SETTING" : "设置");
    m_btnSync->setText(english ? "SYNC" : "对频");
    SetListColumns(language);
}

SetInputs CDeviceSettingDlg::ReadInputs() const {
    SetInputs inputs;
    inputs.name = m_nameEdit->text().toStdString();
    QString rxidText;
    // The RXID is read both as the text of the picked item and as its index.
    m_rxidSelector->GetText(m_rxidSelector->GetCurSel(), rxidText);
    inputs.rxidText = rxidText.toStdString();
    inputs.rxidIndex = m_rxidSelector->GetCurSel();
    inputs.modeIndex = m_modeSelector->GetCurSel();
    inputs.groupIndex = m_groupSelector->GetCurSel();
    inputs.channelIndex = m_channelSelector->GetCurSel();
    inputs.frequencyMHz = m_pFrequencyEdit->GetValue();
    inputs.squelchIndex = m_squelchSelector->GetCurSel();
    inputs.rxLock = m_btnRxLock->IsLit();
    inputs.txLock = m_btnTxLock->IsLit();
    inputs.portIndex = m_portSelector->GetCurSel();
    return inputs;
}

void CDeviceSettingDlg::OnSet() {
    // The list is rebuilt here only for StoredOffline; any other outcome leaves the list as it is.
    if (m_actions.Set(ReadInputs()) == SetOutcome::StoredOffline) FillList();
    // Set and Sync stay disabled while a sequence runs or no receiver is selected.
    UpdateActionButtons();
}

void CDeviceSettingDlg::OnSync() {
    m_actions.Sync();
    UpdateActionButtons();
}

void CDeviceSettingDlg::OnDblclkList(QTreeWidgetItem* row) {
    // A double-click on empty space passes no receiver to Delete.
    const std::optional<ListedReceiver> listed =
        row != nullptr ? std::optional<ListedReceiver>(ListedIn(*row)) : std::nullopt;
    // The selection ends here, confirmed or not: the list highlights no row,
    // not even the one that moves up into the deleted row's place.
    const bool deleted = m_actions.Delete(listed);
    ClearListSelection();
    if (!deleted) return;
    // The row goes once the Delete is stored; until then it shows the Delete waiting.
    if (m_actions.BeingDeleted(listed->serialId)) {
        ShowDeletesWaiting();
    } else {
        delete row;
    }
    // The form is emptied and disabled for both a waiting Delete and a finished one.
    ClearForm();
}

void CDeviceSettingDlg::ClearForm() {
    EnableControls(0);
    // The form shows no receiver any more.
    m_rxidSelector->SetCurSel(-1);
    m_nameEdit->SetText(QString());
    m_pFrequencyEdit->SetValue(0.0f);
}

void CDeviceSettingDlg::RenameListRows(const ListRowUpdate& update) {
    for (int i = 0; i < m_deviceList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_deviceList->topLevelItem(i);
        // Rows are matched by serial because the update may change the ID shown in column 0. Only
        // the ID and name columns are rewritten.
        if (ListedIn(*item).serialId != update.serialId) continue;
        item->setText(0, QString::number(update.id));
        item->setText(2, Text(update.name));
    }
}

void CDeviceSettingDlg::UpdateActionButtons() {
    // The buttons are usable only when no sequence is running and a receiver is selected.
    const bool idle = !m_actions.SequenceRunning() && m_model.SelectedId() >= 0;
    m_btnSet->setEnabled(idle);
    m_btnSync->setEnabled(idle);
}

void CDeviceSettingDlg::OnTimer(UINT) {
    // The timer's outcome is applied in order: renamed rows, the selection's new RXID, removal of
    // stored deletes, and then the marks of the Deletes still waiting.
    const TimerOutcome outcome = m_actions.OnTimer();
    for (const ListRowUpdate& row : outcome.rows) RenameListRows(row);
    if (outcome.selectedMovedTo) m_rxidSelector->SetCurSel(*outcome.selectedMovedTo);
    DropDeletedRows(outcome.deletedSerials);
    ShowDeletesWaiting();
    // Only while a receiver is selected: without one nothing here changes.
    if (m_model.SelectedId() >= 0 && m_rxidSelector->isEnabled()) UpdateActionButtons();
}
