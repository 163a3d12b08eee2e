/*
 * Builds the RF Scan dialog: a list of receivers with tick boxes, a trend plot with three series,
 * a range slider, and Start and Stop buttons driving RfScanModel, which works on the plot's own
 * PlotModel. A timer calls the model's Tick on each period. A tick that drained data redraws the
 * plot, and a full buffer stops the scan just as the Stop button does. After a stop, the slider
 * appears spanning the samples taken, and moving it sets the plot's index window; Start hides it
 * again.
 */
#include "scan/CRfScanDlg.h"

#include "app/Language.h"
#include "platform/DialogUnits.h"
#include "scan/CPlotCtrl.h"
#include "ui/CRangeSlider.h"
#include "ui/CSkinButton.h"
#include "ui/ControlIds.h"
#include "ui/ControlResources.h"
#include "ui/SkinScrollBars.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// Dialog units of the layout to pixels.
constexpr int DluX(int x) { return platform::DialogUnitsToPixels(x); }
constexpr int DluY(int y) { return platform::DialogUnitsToPixels(y); }

// These sizes are in pixels, unlike the dialog-unit positions around them.
constexpr int kPlotWidth = 644;
constexpr int kPlotHeight = 400;
constexpr int kColumnWidth = 100;

}  // namespace

CRfScanDlg::CRfScanDlg(QWidget* parent)
    : CTiledDialog(parent),
      m_receiverList(new QTreeWidget(this)),
      m_plot(new CPlotCtrl(this)),
      m_slider(new CRangeSlider(this)),
      m_btnStart(new CSkinButton(this, kStartId)),
      m_btnStop(new CSkinButton(this, kStopId)),
      m_model(m_plot->Model()) {
    CreateControls();
    FillReceiverList();
    SetUpPlot();
    // The slider stays hidden with a 0..100 span until a stop gives it the sample count.
    m_slider->hide();
    m_slider->SetMinMax(0, 100);
    m_slider->SetRange(0, 100);
    SetLanguage(g_language);
    // The drain timer starts only after every control exists, and the destructor stops it.
    SetTimer(kDrainTimer, kDrainPeriodMs);
}

CRfScanDlg::~CRfScanDlg() { KillTimer(kDrainTimer); }

int CRfScanDlg::DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }

void CRfScanDlg::CreateControls() {
    setFixedSize(DluX(607), DluY(319));
    SetControlId(m_receiverList, kReceiverListId);
    // The width mixes units: dialog units converted to pixels, less 30 pixels.
    m_receiverList->setGeometry(DluX(7), DluY(7), DluX(138) - 30, kPlotHeight);
    m_receiverList->setRootIsDecorated(false);
    m_receiverList->setAllColumnsShowFocus(true);
    m_receiverList->setColumnCount(2);
    if (g_language == 1) m_receiverList->setHeaderLabels({"RXID", "DeviceName"});
    if (g_language == 2) m_receiverList->setHeaderLabels({QStringLiteral("设备地址"), QStringLiteral("设备名称")});
    m_receiverList->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_receiverList->setColumnWidth(0, kColumnWidth);
    m_receiverList->setColumnWidth(1, kColumnWidth);
    UseSkinScrollBars(m_receiverList);

    m_plot->setGeometry(DluX(153), DluY(7), kPlotWidth, kPlotHeight);
    // The slider sits 20 pixels below the dialog-unit row 244, across the plot's width.
    m_slider->setGeometry(DluX(153), DluY(7 + 237) + 20, kPlotWidth, 20);
    for (CSkinButton* button : {m_btnStart, m_btnStop}) {
        button->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE, IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT,
                           IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT);
        button->SetDisabledBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT);
    }
    m_btnStart->setGeometry(DluX(7), DluY(266), DluX(50), DluY(14));
    m_btnStop->setGeometry(DluX(68), DluY(266), DluX(50), DluY(14));
    connect(m_btnStart, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_btnStop, &QPushButton::clicked, this, [this] { OnStop(); });
}

void CRfScanDlg::FillReceiverList() {
    for (const RfScanModel::Receiver& receiver : RfScanModel::AnsweredReceivers()) {
        auto* item = new QTreeWidgetItem(m_receiverList);
        item->setText(0, QString::number(receiver.rxid));
        item->setText(1, QString::fromStdString(receiver.name));
        // The rxid is kept as item data, so FirstTickedRxid reads it without parsing the text.
        item->setData(0, Qt::UserRole, receiver.rxid);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    // The list opens at its first row: Start records the first ticked row,
    // so the rows it looks at first are the ones in sight.
}

void CRfScanDlg::SetUpPlot() {
    PlotModel& plot = m_plot->Model();
    for (int series = 1; series <= 3; ++series) plot.EnableSeries(series, true);
    plot.SetSeriesTitle(1, "RF1:");
    plot.SetSeriesTitle(2, "RF2:");
    plot.SetSeriesTitle(3, "SQ:");
    plot.SetUnit("dBuV");
    plot.SetRanges(-10.0f, 90.0f, 0, 16);
    m_plot->InitBuffers(1);
    plot.SetGridSpacing(15);
    plot.SetLabelStyle(4);
    m_plot->SetDisplayMode(PlotModel::kTrends);
}

// Rows are scanned top to bottom and the first ticked one wins; with none ticked, nullopt is
// passed to Start unchanged.
std::optional<int> CRfScanDlg::FirstTickedRxid() const {
    for (int row = 0; row < m_receiverList->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_receiverList->topLevelItem(row);
        if (item->checkState(0) == Qt::Checked) return item->data(0, Qt::UserRole).toInt();
    }
    return std::nullopt;
}

void CRfScanDlg::SetTicked(int row, bool ticked) {
    // A row outside the list gets a null item and is ignored.
    if (QTreeWidgetItem* item = m_receiverList->topLevelItem(row)) {
        item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void CRfScanDlg::OnStart() {
    m_slider->hide();
    m_model.Start(FirstTickedRxid());
    m_plot->Redraw();
}

void CRfScanDlg::OnStop() {
    // When Stop yields no sample count, the slider and plot stay as they are. For 250 samples, the
    // slider spans and selects 0 to 250.
    const std::optional<int> samples = m_model.Stop();
    if (!samples) return;
    m_slider->SetMinMax(0, *samples);
    m_slider->SetRange(0, *samples);
    m_slider->show();
    m_plot->Redraw();
}

void CRfScanDlg::OnTimer(UINT) {
    const RfScanModel::TickResult tick = m_model.Tick();
    if (!tick.drained) return;
    m_plot->Redraw();
    // A full buffer goes through the same path as the Stop button, after the final redraw.
    if (tick.full) OnStop();
}

LRESULT CRfScanDlg::OnMessage(UINT message, WPARAM, LPARAM) {
    if (message != RANGE_CHANGED) return 0;
    double left = 0, right = 0;
    m_slider->GetRange(left, right);
    // The slider's bounds are truncated to sample indices, so 12.7 becomes 12.
    m_plot->SetIndexWindow(static_cast<int>(left), static_cast<int>(right));
    return 0;
}

// Any language value other than 1 or 2 leaves the current texts unchanged.
void CRfScanDlg::SetLanguage(int language) {
    if (language == 1) {
        setWindowTitle("RF Scan");
        m_btnStart->setText("Start");
        m_btnStop->setText("Stop");
    } else if (language == 2) {
        setWindowTitle(QStringLiteral("射频扫描"));
        m_btnStart->setText(QStringLiteral("开始"));
        m_btnStop->setText(QStringLiteral("停止"));
    }
}
