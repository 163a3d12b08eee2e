/*
 * Builds the Search dialog's controls at fixed dialog-unit positions and connects them to a
 * SearchController, which holds the state: the units found, the sweep's progress, the address text
 * and the outcome. A click on Search, an edit of the address, a click or double-click on a row,
 * OK, Cancel and the close box are all passed to the controller rather than acting on the widgets.
 * The controller's changed handler calls ShowState, which brings the list, progress bar and
 * address box into line with the controller. ShowState also closes the dialog, but only once the
 * controller reports Accepted or Cancelled, so accept and reject never close it themselves.
 */
#include "devices/CSearchDlg.h"

#include "app/Language.h"
#include "link/LinkGlobals.h"
#include "platform/DialogUnits.h"
#include "platform/PlatformConstants.h"
#include "ui/CSkinStatic.h"
#include "ui/ControlResources.h"
#include "ui/PngButton.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

namespace {
constexpr int IDC_FOUND_LIST = 1075;
constexpr int IDC_PROGRESS = 1076;
constexpr int IDC_SEARCH = 1078;
constexpr int IDC_IP_ADDRESS = 1079;
constexpr int IDC_IP_LABEL = 1130;

// Dialog units of the layout, at 10-point text: 2 pixels across, 2 down per unit.
QRect Units(int x, int y, int width, int height) { return platform::DialogUnitRect(x, y, width, height); }

// Search, OK and Cancel are all built here, so the three buttons share one look; the hover image
// is passed for both of the last two faces.
PngButton* DialogButton(QWidget* owner, int id) {
    auto* button = new PngButton(owner, id);
    button->m_drawMode = 0;  // the face follows the button's state
    button->m_sizeMode = 0;
    button->m_fontSize = 10;
    button->SetImages(IDP_BUTTON_NORMAL, IDP_BUTTON_HOVER, IDP_BUTTON_HOVER);
    return button;
}

// Sets the object name to the numeric id and returns the widget, so each member can be created,
// named and placed inside the constructor's initializer list.
template <typename Widget>
Widget* Place(Widget* widget, int id, const QRect& rect) {
    widget->setObjectName(QString::number(id));
    widget->setGeometry(rect);
    return widget;
}
}  // namespace

CSearchDlg::CSearchDlg(QWidget* parent)
    : CTiledDialog(parent),
      m_foundList(Place(new QTreeWidget(this), IDC_FOUND_LIST, Units(7, 7, 324, 127))),
      m_progress(Place(new QProgressBar(this), IDC_PROGRESS, Units(7, 135, 324, 14))),
      m_ipLabel(Place(new CSkinStatic(this, IDC_IP_LABEL), IDC_IP_LABEL, Units(7, 152, 48, 14))),
      m_ipAddress(Place(new QLineEdit(this), IDC_IP_ADDRESS, Units(57, 152, 100, 15))),
      m_btnSearch(Place(DialogButton(this, IDC_SEARCH), IDC_SEARCH, Units(162, 153, 50, 14))),
      m_btnOk(Place(DialogButton(this, IDOK), IDOK, Units(222, 153, 50, 14))),
      m_btnCancel(Place(DialogButton(this, IDCANCEL), IDCANCEL, Units(281, 153, 50, 14))) {
    setWindowTitle("Search");
    setFixedSize(Units(0, 0, 338, 174).size());

    m_foundList->setRootIsDecorated(false);
    m_foundList->setAllColumnsShowFocus(true);
    m_foundList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ipLabel->m_fontSize = 12;
    m_ipLabel->m_align = 1;
    m_ipLabel->SetBackgroundMode(1);
    m_ipLabel->SetText("IPAddr");
    m_progress->setRange(0, 254);
    m_progress->setTextVisible(false);
    m_progress->hide();
    // m_controller is declared before the widgets, so it is already constructed when its address
    // text is read here.
    m_ipAddress->setText(QString::fromStdString(m_controller.AddressText()));
    // For language 1 or 2 this replaces the texts set above; for any other language they stay as
    // they are.
    SetLanguage(g_language);
    m_btnOk->setDefault(true);

    connect(m_btnSearch, &QPushButton::clicked, this, [this] { m_controller.OnSearch(); });
    connect(m_btnOk, &QPushButton::clicked, this, &CSearchDlg::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &CSearchDlg::reject);
    connect(m_ipAddress, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_controller.SetAddressText(text.trimmed().toStdString()); });
    connect(m_foundList, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { m_controller.OnClickList(RowOf(item)); });
    connect(m_foundList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { m_controller.OnDblclkList(RowOf(item)); });
    // Registered last, after every widget exists, because ShowState reads or changes all of them.
    m_controller.SetChangedHandler([this] { ShowState(); });
}

void CSearchDlg::SetLanguage(int language) {
    // An unknown language leaves the list with no columns, so rows added later by ShowState show
    // no cells.
    if (language != 1 && language != 2) {
        m_foundList->setColumnCount(0);
        return;
    }
    const bool english = language == 1;
    m_foundList->setColumnCount(2);
    m_foundList->setHeaderLabels({english ? "DEVICE IP" : "设备地址", english ? "PORT" : "端口"});
    m_foundList->header()->resizeSection(0, 150);
    m_ipLabel->SetText(english ? "IPAddr" : "设备地址");
    m_btnSearch->setText(english ? "Search" : "搜索");
    m_btnOk->setText(english ? "OK" : "确定");
    m_btnCancel->setText(english ? "Cancel" : "取消");
}

int CSearchDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

// A click or double-click off the rows gives a null item, which the controller receives as -1.
int CSearchDlg::RowOf(QTreeWidgetItem* item) const { return item ? m_foundList->indexOfTopLevelItem(item) : -1; }

// Syncs the list incrementally rather than rebuilding it. With 3 rows shown and 5 units found,
// rows 3 and 4 are appended; with 3 rows and 0 units after a new run starts, the list is cleared
// and nothing is added.
void CSearchDlg::ShowState() {
    const auto& units = m_controller.FoundUnits();
    // Rows are only ever appended during a run, or all removed by a new one.
    if (static_cast<std::size_t>(m_foundList->topLevelItemCount()) > units.size()) m_foundList->clear();
    // Each new row takes the current UDP port; rows already shown keep the port they were added
    // with.
    const QString port = QString::number(g_udpPort.load());
    for (std::size_t row = static_cast<std::size_t>(m_foundList->topLevelItemCount()); row < units.size(); ++row)
        m_foundList->addTopLevelItem(new QTreeWidgetItem({QString::fromStdString(units[row]), port}));
    m_progress->setVisible(m_controller.ProgressVisible());
    m_progress->setValue(m_controller.ProgressPosition());
    // The box is rewritten only when its trimmed text differs, so typing that matches the
    // controller keeps its cursor. setText does not emit textEdited, so this does not feed back
    // into SetAddressText.
    if (m_ipAddress->text().trimmed().toStdString() != m_controller.AddressText())
        m_ipAddress->setText(QString::fromStdString(m_controller.AddressText()));
    switch (m_controller.Result()) {
    case SearchController::Outcome::Accepted:
        // Calls the base class directly, because the overridden accept and reject only notify the
        // controller and would not close the dialog.
        QDialog::accept();
        break;
    case SearchController::Outcome::Cancelled:
        QDialog::reject();
        break;
    case SearchController::Outcome::Open:
        break;
    }
}

void CSearchDlg::accept() {
    // Sends the box's text once more before OK, so the controller checks exactly what is shown.
    m_controller.SetAddressText(m_ipAddress->text().trimmed().toStdString());
    m_controller.OnOK();
}

void CSearchDlg::reject() { m_controller.OnCancel(); }

void CSearchDlg::closeEvent(QCloseEvent* event) {
    // The close box arrives at Cancel, which is refused while the sweep runs.
    event->ignore();
    reject();
}
