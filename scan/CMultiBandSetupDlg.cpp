/*
 * Lays out the Multi Band Setup window, forwards its control events to MultiBandSetupModel and
 * redraws the controls from that model. The constructor creates and sets up every control before
 * it calls the model's Initialize, because ModelChanged dereferences all of them. Buttons, the
 * plan list's double-click, the plot's Set Frequency message and slider range changes go to the
 * model. ModelChanged reads the model back into the selectors, button states, slider, plot and
 * plan list, and rebuilds a control only when its content differs. While that runs, m_showing
 * keeps the slider's own range change from reaching the model.
 */
#include "scan/CMultiBandSetupDlg.h"

#include "app/Language.h"
#include "link/LinkExchanges.h"
#include "scan/CPlotCtrl.h"
#include "scan/PlotMessages.h"
#include "scan/SweepDialogControls.h"
#include "ui/CDropDownButton.h"
#include "ui/CRangeSlider.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"
#include "ui/ControlIds.h"
#include "ui/ControlResources.h"

#include <QTreeWidget>
#include <algorithm>

namespace {

constexpr int kDialogWidth = 1000;
constexpr int kDialogHeight = 550;
// Top of the bottom row; LayOutBottomRow centres each control vertically in a row that starts
// here.
constexpr int kRowY = 450;
constexpr int kLabelFontSize = 8;

QString Text(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

CMultiBandSetupDlg::CMultiBandSetupDlg(QWidget* parent, SweepDialogAnswers answers)
    : SweepDialog(parent, std::move(answers)),
      m_slider(new CRangeSlider(this)),
      m_btnCalculate(MakeDialogButton(this, IDC_CALCULATE, {890, kRowY, 80, 20})),
      m_resultList(nullptr),
      m_fromUnit(nullptr),
      m_toUnit(nullptr),
      m_deviceList(nullptr),
      m_lblLeft(nullptr),
      m_lblRight(nullptr),
      m_fromCaption(nullptr),
      m_toCaption(nullptr),
      m_btnStop(MakeDialogButton(this, IDC_STOP, {800, kRowY, 80, 20})),
      m_btnScan(MakeDialogButton(this, IDC_SCAN, {710, kRowY, 80, 20})),
      m_toSelector(new CDropDownButton(this)),
      m_fromSelector(new CDropDownButton(this)),
      m_plot(new CPlotCtrl(this)),
      m_model(*this, TheLinkExchanges()) {
    // LayOutBottomRow has to follow SetUpSelectors, because it spaces the row by the selectors'
    // widths, which come from their faces.
    CreateControls();
    SetUpLists();
    SetUpPlot();
    SetUpSelectors();
    LayOutBottomRow();
    // Only now are the label pointers set, so anything the model shows during Initialize finds
    // every control in place.
    m_model.Initialize();
    SetLanguage(g_language);
}

CMultiBandSetupDlg::~CMultiBandSetupDlg() { m_model.Close(); }

void CMultiBandSetupDlg::CreateControls() {
    setFixedSize(kDialogWidth, kDialogHeight);
    const int w = kDialogWidth;
    // These positions are provisional; LayOutBottomRow moves the row's controls again once the
    // selectors and buttons have their sizes.
    m_fromCaption = MakeDialogLabel(this, IDC_FROM_CAPTION, {20, kRowY, 100, 20}, 2, kLabelFontSize);
    m_fromSelector->move(130, kRowY);
    m_fromUnit = MakeDialogLabel(this, IDC_FROM_UNIT, {215, kRowY, 40, 20}, 2, kLabelFontSize);
    m_toCaption = MakeDialogLabel(this, IDC_TO_CAPTION, {270, kRowY, 100, 20}, 2, kLabelFontSize);
    m_toSelector->move(380, kRowY);
    m_toUnit = MakeDialogLabel(this, IDC_TO_UNIT, {470, kRowY, 40, 20}, 2, kLabelFontSize);
    m_fromUnit->SetText("MHz");
    m_toUnit->SetText("MHz");
    m_plot->setGeometry(300, 10, w - 310, 400);
    m_slider->setGeometry(0, 411, w, 20);
    m_lblLeft = MakeDialogLabel(this, IDC_LEFT_READOUT, {10, 430, 200, 20}, 0, kLabelFontSize);
    m_lblRight = MakeDialogLabel(this, IDC_RIGHT_READOUT, {w - 200, 430, 200, 20}, 0, kLabelFontSize);
    m_deviceList = MakeReceiverList(this, IDC_DEVICE_LIST, {0, 10, 300, 195});
    m_resultList = MakeReceiverList(this, IDC_RESULT_LIST, {0, 210, 300, 195});

    connect(m_btnScan, &QPushButton::clicked, this, [this] { m_model.OnScan(); });
    connect(m_btnStop, &QPushButton::clicked, this, [this] { m_model.OnStop(); });
    connect(m_btnCalculate, &QPushButton::clicked, this, [this] { m_model.OnCalculate(); });
    // The model gets the selected row, or -1 when nothing is selected at the time of the
    // double-click.
    connect(m_resultList, &QTreeWidget::itemDoubleClicked, this, [this] {
        const QModelIndexList rows = m_resultList->selectionModel()->selectedRows();
        m_model.OnResultDblClk(rows.isEmpty() ? -1 : rows.front().row());
    });
}

// place() keeps each widget's own height, centres it in the row and returns its right edge. For
// example, with rowHeight 24, a 20-high label lands at y 452. The caption then spans 20 to 120,
// and the From selector starts at 130; with an 80-wide selector the unit label starts at 215.
void CMultiBandSetupDlg::LayOutBottomRow() {
    // The faces size the selectors and buttons; the row keeps its gaps
    // around them so that no label runs under a selector.
    const int rowHeight = std::max(m_fromSelector->height(), m_btnScan->height());
    const auto place = [&](QWidget* widget, int x, int width) {
        widget->setGeometry(x, kRowY + (rowHeight - widget->height()) / 2, width, widget->height());
        return x + width;
    };
    int x = place(m_fromCaption, 20, 100) + 10;
    x = place(m_fromSelector, x, m_fromSelector->width()) + 5;
    x = place(m_fromUnit, x, 40) + 15;
    x = place(m_toCaption, x, 100) + 10;
    x = place(m_toSelector, x, m_toSelector->width()) + 5;
    place(m_toUnit, x, 40);
    // The three buttons start at x 710 in this order, each at its own width with 10 pixels between
    // them.
    x = 710;
    for (CSkinButton* button : {m_btnScan, m_btnStop, m_btnCalculate}) x = place(button, x, button->width()) + 10;
}

void CMultiBandSetupDlg::SetUpLists() {
    const QStringList receiverTitles = ReceiverColumnTitles(g_language);
    QStringList planTitles;
    // For any language other than 1 or 2, the plan list gets no column titles.
    if (g_language == 1) planTitles = {"Index", "Frequency"};
    if (g_language == 2) planTitles = {QStringLiteral("序号"), QStringLiteral("频率")};
    SetListColumns(m_deviceList, receiverTitles, static_cast<int>(receiverTitles.size()));
    SetListColumns(m_resultList, planTitles, static_cast<int>(planTitles.size()));
}

void CMultiBandSetupDlg::SetUpPlot() { SetUpSweepPlot(m_plot, "RF1:", "dB", -90.0f, 10.0f, PlotModel::kScan); }

void CMultiBandSetupDlg::SetUpSelectors() {
    m_fromSelector->SetBitmaps(IDB_DROPDOWN_FACE, IDB_DROPDOWN_FACE_HOT);
    m_fromSelector->CreateDropDown(this, IDC_FROM_POPUP);
    SetControlId(m_fromSelector, IDC_FROM_SELECTOR);
    m_toSelector->SetBitmaps(IDB_DROPDOWN_FACE, IDB_DROPDOWN_FACE_HOT);
    m_toSelector->CreateDropDown(this, IDC_TO_POPUP);
    SetControlId(m_toSelector, IDC_TO_SELECTOR);
}

// Any language value other than 1 or 2 leaves the current texts unchanged.
void CMultiBandSetupDlg::SetLanguage(int language) {
    if (language == 1) {
        setWindowTitle("Multi Band Setup");
        m_fromCaption->SetText("Frequency From");
        m_toCaption->SetText("Frequency TO");
        m_btnScan->setText("Scan");
        m_btnStop->setText("Stop");
        m_btnCalculate->setText("Calculate");
    } else if (language == 2) {
        setWindowTitle(QStringLiteral("多通道扫频"));
        m_fromCaption->SetText(QStringLiteral("频率从"));
        m_toCaption->SetText(QStringLiteral("频率到"));
        m_btnScan->setText(QStringLiteral("扫描"));
        m_btnStop->setText(QStringLiteral("停止"));
        m_btnCalculate->setText(QStringLiteral("计算"));
    }
}

LRESULT CMultiBandSetupDlg::OnMessage(UINT message, WPARAM, LPARAM lParam) {
    // CPlotCtrl posts this message with the picked frequency in kHz as lParam; the model's answer
    // is returned to the sender.
    if (message == WM_PLOT_SETFREQUENCY) return m_model.OnPlotSetFrequency(static_cast<int>(lParam));
    // ShowSlider sets the slider inside ModelChanged, which raises RANGE_CHANGED; m_showing drops
    // that echo so only the operator's moves reach the model.
    if (message == RANGE_CHANGED && !m_showing) {
        double left = 0, right = 0;
        m_slider->GetRange(left, right);
        m_model.OnRangeChanged(left, right);
    }
    // WM_DROPDOWN_SELCHANGE: picking From or To has no effect of its own.
    return 0;
}

void CMultiBandSetupDlg::ModelChanged() {
    m_showing = true;
    // The receiver rows are filled once, on the first call that finds the list empty, and are
    // never refreshed afterwards.
    if (m_deviceList->topLevelItemCount() == 0) AppendReceiverRows(m_deviceList, m_model.Receivers());
    ShowSelector(m_fromSelector, m_model.FromText());
    ShowSelector(m_toSelector, m_model.ToText());
    m_btnScan->setEnabled(m_model.ScanEnabled());
    m_btnStop->setEnabled(m_model.StopEnabled());
    m_btnCalculate->setEnabled(m_model.CalculateEnabled());
    ShowSlider(m_slider, m_lblLeft, m_lblRight, m_model.Slider());
    ShowPlot();
    ShowPlan();
    m_showing = false;
}

// The selector holds exactly one entry. It is left untouched when that entry already reads the
// same, and otherwise cleared and refilled with the new text selected.
void CMultiBandSetupDlg::ShowSelector(CDropDownButton* selector, const std::string& entry) {
    QString shown;
    if (selector->GetCount() == 1) selector->GetText(0, shown);
    if (selector->GetCount() == 1 && shown == Text(entry)) return;
    selector->ResetContent();
    selector->AddString(Text(entry));
    selector->SetCurSel(0);
}

void CMultiBandSetupDlg::ShowPlot() {
    const MultiBandSetupModel::PlotView& view = m_model.Plot();
    PlotModel& plot = m_plot->Model();
    UnitSweepModel::ShowMarkers(plot, view.markers);
    plot.SetRanges(view.levelLow, view.levelHigh, view.frequencyLow, view.frequencyHigh);
    // The points are reloaded only when the model's pointsRevision differs from the one shown. The
    // markers, ranges, peak and index window are copied on every call.
    if (m_shownPoints != view.pointsRevision) {
        m_shownPoints = view.pointsRevision;
        {
            std::lock_guard lock(plot.Lock());
            // The old points are dropped under the plot's lock before the new ones are added one
            // by one to series 1.
            plot.m_pointCount = 0;
        }
        for (const MultiBandSetupModel::PlotPoint& point : view.points) plot.AddValue(1, point.levelDb, point.frequencyMHz);
    }
    plot.m_peakIndex = view.peakIndex;
    plot.m_peakFrequency = view.peakFrequencyKHz;
    plot.m_peakLevel = view.peakLevel;
    plot.m_windowStart = view.windowStart;
    plot.m_windowEnd = view.windowEnd;
    m_plot->Redraw();
}

void CMultiBandSetupDlg::ShowPlan() {
    const std::vector<PlanListRow>& rows = m_model.PlanRows();
    const auto shown = [&](int i) {
        const QTreeWidgetItem* item = m_resultList->topLevelItem(i);
        return item->text(0) == Text(rows[i].number) && item->text(1) == Text(rows[i].frequency);
    };
    // The list is compared row by row, column 0 with the number and column 1 with the frequency,
    // and it is rebuilt only on a difference in count or text.
    bool same = m_resultList->topLevelItemCount() == static_cast<int>(rows.size());
    for (int i = 0; same && i < static_cast<int>(rows.size()); ++i) same = shown(i);
    if (same) return;
    m_resultList->clear();
    for (const PlanListRow& row : rows) new QTreeWidgetItem(m_resultList, {Text(row.number), Text(row.frequency)});
    // With no rows, topLevelItem(-1) returns null and nothing is scrolled; otherwise the newest
    // row is brought into view.
    if (QTreeWidgetItem* last = m_resultList->topLevelItem(m_resultList->topLevelItemCount() - 1))
        m_resultList->scrollToItem(last);
}
