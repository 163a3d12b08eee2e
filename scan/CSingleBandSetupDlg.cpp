/*
 * Builds the Single Band Setup window around a SingleBandSetupModel and shows that model. The
 * constructor lays out the controls, initialises the model and applies the language. User events
 * go from the tick boxes, the buttons and plot messages into the model. The model calls
 * ModelChanged, which rewrites every control from its state. m_showing is set only inside
 * ModelChanged, so the ticks ModelChanged writes are not sent back to the model as user edits.
 */
#include "scan/CSingleBandSetupDlg.h"

#include "app/Language.h"
#include "scan/CPlotCtrl.h"
#include "scan/PlotMessages.h"
#include "scan/SweepDialogControls.h"
#include "ui/CDropDownButton.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"
#include "ui/ControlIds.h"
#include "ui/ControlResources.h"

#include <QTreeWidget>

namespace {

constexpr int kDialogWidth = 1000;
constexpr int kDialogHeight = 500;
constexpr int kRowY = 430;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Every selector starts disabled, and its list gets its own id, for example list 1111 for band
// selector 1078.
CDropDownButton* MakeSelector(QWidget* parent, int id, int listId, const QRect& rect) {
    auto* selector = new CDropDownButton(parent);
    SetControlId(selector, id);
    selector->setGeometry(rect);
    selector->SetBitmaps(IDB_DROPDOWN_FACE, IDB_DROPDOWN_FACE_HOT);
    selector->CreateDropDown(parent, listId);
    selector->setEnabled(false);
    return selector;
}

}  // namespace

// Members are built in declaration order. m_plot is declared before m_model, so m_plot->Model()
// already exists when the model binds to it. m_lblElapsed stays null until CreateControls runs.
CSingleBandSetupDlg::CSingleBandSetupDlg(QWidget* parent, SweepDialogAnswers answers)
    : SweepDialog(parent, std::move(answers)),
      m_receiverList(MakeReceiverList(this, IDC_RECEIVER_LIST, {10, 10, 210, 400})),
      m_plot(new CPlotCtrl(this)),
      m_btnStart(MakeDialogButton(this, IDC_START, {740, kRowY + 30, 100, 24})),
      m_btnStop(MakeDialogButton(this, IDC_STOP, {860, kRowY + 30, 100, 24})),
      m_bandSelector(MakeSelector(this, 1078, 1111, {110, kRowY, 90, 20})),
      m_fromSelector(MakeSelector(this, 1079, 1112, {350, kRowY, 90, 20})),
      m_toSelector(MakeSelector(this, 1080, 1113, {590, kRowY, 90, 20})),
      m_stepSelector(MakeSelector(this, 1081, 1114, {830, kRowY, 90, 20})),
      m_lblElapsed(nullptr),
      m_captionStep(MakeDialogLabel(this, 1134, {720, kRowY, 100, 20}, 1)),
      m_captionBand(MakeDialogLabel(this, 1136, {10, kRowY, 90, 20}, 1)),
      m_captionFrom(MakeDialogLabel(this, 1140, {220, kRowY, 120, 20}, 1)),
      m_captionTo(MakeDialogLabel(this, 1139, {460, kRowY, 120, 20}, 1)),
      m_model(*this, TheLinkExchanges(), m_plot->Model()) {
    // CreateControls runs first because ModelChanged writes to m_lblElapsed, which only exists
    // after CreateControls.
    CreateControls();
    SetUpSweepPlot(m_plot, "RF:", "dBuV", -10.0f, 90.0f, PlotModel::kSpectrum);
    m_model.Initialize();
    SetLanguage(g_language);
}

CSingleBandSetupDlg::~CSingleBandSetupDlg() { m_model.Close(); }

void CSingleBandSetupDlg::CreateControls() {
    setFixedSize(kDialogWidth, kDialogHeight);
    setWindowTitle("Single Band Setup");
    m_lblElapsed = new CSkinStatic(this, IDC_ELAPSED);
    m_lblElapsed->setGeometry(600, kRowY + 30, 100, 24);
    m_lblElapsed->m_align = 1;
    m_lblElapsed->m_fontSize = 12;
    m_lblElapsed->SetBackgroundMode(0);
    m_lblElapsed->SetText("00:00");
    m_captionStep->SetText("Step Size");
    m_captionBand->SetText("Band");
    m_captionFrom->SetText("Frequency From");
    m_captionTo->SetText("Frequency To");
    m_captionStep->hide();
    m_stepSelector->hide();
    // The step selector stays hidden but is still filled and set to the model's STEP_ENTRY index.
    for (const std::string& step : SingleBandSetupModel::StepEntries()) m_stepSelector->AddString(Text(step));
    m_stepSelector->SetCurSel(SingleBandSetupModel::STEP_ENTRY);

    QStringList titles;
    // For a language other than 1 or 2 the titles stay empty, and two columns are still set.
    if (g_language == 1) titles = {"RXID", "DeviceName"};
    if (g_language == 2) titles = {QStringLiteral("设备编号"), QStringLiteral("设备名称")};
    SetListColumns(m_receiverList, titles, 2);
    m_plot->setGeometry(230, 10, 750, 400);

    connect(m_receiverList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { OnItemChanged(item); });
    connect(m_btnStart, &QPushButton::clicked, this, [this] { m_model.OnStart(); });
    connect(m_btnStop, &QPushButton::clicked, this, [this] { m_model.OnStop(); });
}

void CSingleBandSetupDlg::OnItemChanged(QTreeWidgetItem* item) {
    // setCheckState in ModelChanged also raises itemChanged. Dropping those events keeps the model
    // from receiving its own state as a user change.
    if (m_showing) return;
    // A row's position in the list is its index into the model's Receivers(), because ModelChanged
    // adds the rows in that order.
    m_model.SetTicked(m_receiverList->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
}

LRESULT CSingleBandSetupDlg::OnMessage(UINT message, WPARAM, LPARAM lParam) {
    // Only the set-frequency message is handled, with the frequency in lParam. Every other message
    // returns 0.
    if (message == WM_PLOT_SETFREQUENCY) m_model.OnPlotSetFrequency(static_cast<int>(lParam));
    return 0;
}

void CSingleBandSetupDlg::ShowEntries(CDropDownButton* selector, const std::vector<std::string>& entries,
                                      int selected) {
    selector->ResetContent();
    for (const std::string& entry : entries) selector->AddString(Text(entry));
    // With no entries the selector is left cleared, with no selection set.
    if (!entries.empty()) selector->SetCurSel(selected);
}

void CSingleBandSetupDlg::ModelChanged() {
    m_showing = true;
    const std::vector<SingleBandSetupModel::ReceiverRow>& rows = m_model.Receivers();
    // The list is rebuilt only when the row count changes. With 3 rows shown and 4 in the model it
    // is cleared and refilled. With the same count, the existing items and their texts stay, and
    // only their ticks are rewritten below.
    if (m_receiverList->topLevelItemCount() != static_cast<int>(rows.size())) {
        m_receiverList->clear();
        for (const SingleBandSetupModel::ReceiverRow& row : rows) {
            auto* item = new QTreeWidgetItem(m_receiverList, {QString::number(row.rxid), Text(row.name)});
            item->setData(0, Qt::UserRole, row.rxid);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
        // After a rebuild the last row is scrolled into view. An empty list asks for index -1,
        // gets no item and does not scroll.
        if (QTreeWidgetItem* last = m_receiverList->topLevelItem(m_receiverList->topLevelItemCount() - 1)) {
            m_receiverList->scrollToItem(last);
        }
    }
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        m_receiverList->topLevelItem(i)->setCheckState(0, rows[i].ticked ? Qt::Checked : Qt::Unchecked);
    }
    ShowEntries(m_bandSelector, m_model.Bands(), m_model.SelectedBand());
    // From and To always show their first entry selected, while Band follows the model's selected
    // band.
    ShowEntries(m_fromSelector, m_model.FromEntries(), 0);
    ShowEntries(m_toSelector, m_model.ToEntries(), 0);
    m_btnStart->setEnabled(m_model.StartEnabled());
    m_btnStop->setEnabled(m_model.StopEnabled());
    m_lblElapsed->SetText(Text(m_model.Elapsed()));
    m_plot->Redraw();
    m_showing = false;
}

void CSingleBandSetupDlg::SetLanguage(int language) {
    // Languages other than 1 and 2 leave every text as it is.
    if (language == 1) {
        m_captionStep->SetText("Step Size");
        m_captionBand->SetText("Band");
        m_captionFrom->SetText("Frequency From");
        m_captionTo->SetText("Frequency To");
        m_btnStart->setText("Scan");
        m_btnStop->setText("Stop");
    } else if (language == 2) {
        m_captionStep->SetText(QStringLiteral("步进"));
        m_captionBand->SetText(QStringLiteral("频段"));
        m_captionFrom->SetText(QStringLiteral("频率从"));
        m_captionTo->SetText(QStringLiteral("频率到"));
        m_btnStart->setText(QStringLiteral("扫频"));
        m_btnStop->setText(QStringLiteral("停止"));
    }
}
