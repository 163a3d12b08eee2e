/*
 * Implements the plan display bar: a table of log rows and a progress bar that poll a PlanLogModel
 * every 30 ms on the UI thread. RefreshFromModel compares the model's revision with the one shown
 * and asks for the rows after the last one shown. It trims rows the model has dropped, keeps a
 * notice row at the top counting them, appends the new rows and scrolls to a requested row. The
 * progress text comes from the run clock on every tick, the position from the model. The first bar
 * constructed is published in g_displayBar.
 */
#include "plan/CDisplayDlg.h"

#include "platform/Clock.h"
#include "platform/DialogUnits.h"

#include <QFont>
#include <QHeaderView>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

// Claimed by the first bar built and given up only by that same bar's destructor.
CDisplayDlg* g_displayBar = nullptr;

namespace {

constexpr int kColumnWidth = 500;
constexpr int kRefreshMs = 30;
constexpr QSize kTemplateSizeDu(187, 94);
constexpr int kMinimumHeight = 80;  // the progress bar under at least two list rows

const char* const kColumnHeaders[kPlanLogColumns] = {
    "ID",           "FRE(F1-F10)",  "FRE(F11-F20)", "FRE(F21-F30)", "FRE(F31-F40)", "FRE(F41-F50)",
    "FRE(F51-F60)", "FRE(F61-F70)", "FRE(F71-F80)", "FRE(F81-F90)", "FRE(F91-F100)",
};

}  // namespace

CDisplayDlg::CDisplayDlg(PlanLogModel& model, QWidget* parent, const PlanRunClock& runClock)
    : QWidget(parent), m_model(model), m_runClock(runClock) {
    setWindowTitle("Display");
    setFont(QFont("宋体", 10));
    m_logList = new QTableWidget(this);
    m_logList->setObjectName(QString::number(kLogListId));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QString::number(kProgressId));
    OnInitDialog();

    m_refreshTimer = new QTimer(this);
    connect(m_refreshTimer, &QTimer::timeout, this, &CDisplayDlg::RefreshFromModel);
    m_refreshTimer->start(kRefreshMs);

    if (g_displayBar == nullptr) g_displayBar = this;
}

CDisplayDlg::~CDisplayDlg() {
    if (g_displayBar == this) g_displayBar = nullptr;
}

void CDisplayDlg::OnInitDialog() {
    // A report list with grid lines, movable columns and whole-row selection.
    m_logList->setShowGrid(true);
    m_logList->horizontalHeader()->setSectionsMovable(true);
    m_logList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_logList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_logList->verticalHeader()->hide();
    m_logList->verticalHeader()->setDefaultSectionSize(m_logList->fontMetrics().height() + 4);
    m_logList->setWordWrap(false);

    m_logList->setColumnCount(kPlanLogColumns);
    for (int column = 0; column < kPlanLogColumns; ++column) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(kColumnHeaders[column]));
        header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_logList->setHorizontalHeaderItem(column, header);
        m_logList->setColumnWidth(column, kColumnWidth);
    }

    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    // m_shownRevision starts at UINT64_MAX, so this first call does not stop at the revision test.
    RefreshFromModel();
}

std::size_t CDisplayDlg::NoticeRows() const { return m_shownDropped > 0 ? 1 : 0; }

void CDisplayDlg::ShowDroppedNotice(std::size_t dropped) {
    if (dropped == 0) return;
    // The notice row is inserted once; later counts only rewrite its text, and a count of 0 leaves
    // the list untouched.
    if (m_shownDropped == 0) m_logList->insertRow(0);
    m_shownDropped = dropped;
    auto* notice = new QTableWidgetItem(DroppedRowsText(dropped));
    notice->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_logList->setItem(0, 0, notice);
}

void CDisplayDlg::RefreshFromModel() {
    ShowRunTime();
    const std::uint64_t revision = m_model.Revision();
    if (revision == m_shownRevision) return;
    // The model's rows shown, not counting the notice row; m_firstShownRow plus this is the model
    // number of the next row wanted.
    std::size_t shownRows = static_cast<std::size_t>(m_logList->rowCount()) - NoticeRows();
    const PlanLogModel::Update update = m_model.ReadSince(m_shownGeneration, m_firstShownRow + shownRows);
    m_shownRevision = revision;

    // Rows the model no longer keeps leave the top of the list; when the
    // update does not go on from the last row shown (emptied, or more rows
    // dropped than the list showed), the list starts again from the update.
    if (update.generation != m_shownGeneration || update.firstRow != m_firstShownRow + shownRows) {
        // Clearing also removes the notice row, so its count is reset and ShowDroppedNotice puts
        // it back.
        m_logList->setRowCount(0);
        m_shownDropped = 0;
        m_firstShownRow = update.firstRow;
        shownRows = 0;
    } else if (update.droppedRows > m_firstShownRow) {
        // Example: first shown 10, shown 50, dropped 25: 15 rows go from just under the notice,
        // the first shown becomes 25 and 35 remain.
        const std::size_t gone = std::min(update.droppedRows - m_firstShownRow, shownRows);
        m_logList->model()->removeRows(static_cast<int>(NoticeRows()), static_cast<int>(gone));
        m_firstShownRow += gone;
        shownRows -= gone;
    }
    m_shownGeneration = update.generation;
    ShowDroppedNotice(update.droppedRows);

    int row = m_logList->rowCount();
    // The list grows once, then each new row fills every column.
    m_logList->setRowCount(row + static_cast<int>(update.rows.size()));
    for (const PlanLogRow& texts : update.rows) {
        for (int column = 0; column < kPlanLogColumns; ++column) {
            auto* item = new QTableWidgetItem(QString::fromStdString(texts[column]));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_logList->setItem(row, column, item);
        }
        ++row;
    }

    // Plan rows are scrolled fully into view, vertically only; trace rows are
    // not scrolled.
    if (update.ensureVisibleRequest != m_shownEnsureVisible) {
        m_shownEnsureVisible = update.ensureVisibleRequest;
        // Example: row 30 wanted, first shown 25, notice present: list row 6. A row already
        // dropped or not yet shown is skipped, though its request still counts as handled.
        const std::int64_t listRow = update.ensureVisibleRow - static_cast<std::int64_t>(m_firstShownRow) +
                                     static_cast<std::int64_t>(NoticeRows());
        if (update.ensureVisibleRow >= static_cast<std::int64_t>(m_firstShownRow) && listRow < m_logList->rowCount()) {
            QScrollBar* horizontal = m_logList->horizontalScrollBar();
            const int column = horizontal->value();
            m_logList->doItemsLayout();  // the scroll range must include the new rows
            m_logList->scrollToItem(m_logList->item(static_cast<int>(listRow), 0), QAbstractItemView::EnsureVisible);
            horizontal->setValue(column);
        }
    }

    m_progress->setValue(update.progress);
}

void CDisplayDlg::ShowRunTime() {
    // The position stays the search's own; the text says the search is alive.
    const QString text =
        QString::fromStdString(PlanRunText(m_runClock.At(platform::CurrentClock().MonotonicMs())));
    // Nothing changes when the text and its visibility already match, so the widget is not touched
    // on every tick.
    if (text == m_progress->format() && m_progress->isTextVisible() == !text.isEmpty()) return;
    m_progress->setFormat(text);
    m_progress->setTextVisible(!text.isEmpty());
}

QString DroppedRowsText(std::size_t dropped) {
    return QStringLiteral("(%1 earlier rows dropped)").arg(static_cast<qulonglong>(dropped));
}

QSize CDisplayDlg::sizeHint() const {
    return platform::DialogUnitSize(kTemplateSizeDu.width(), kTemplateSizeDu.height());
}

QSize CDisplayDlg::minimumSizeHint() const { return QSize(kMinimumHeight, kMinimumHeight); }

void CDisplayDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    OnSize();
}

void CDisplayDlg::OnSize() {
    // The bar's whole window: it has no border of its own.
    const int w = width();
    const int h = height();
    // Example for 400x100: the list takes 390x60 at the top and the bar 390x20 at y 65; sizes
    // never go below 0.
    m_logList->setGeometry(0, 0, std::max(0, w - 10), std::max(0, h - 40));
    m_progress->setGeometry(0, h - 35, std::max(0, w - 10), 20);
    m_logList->update();
    m_progress->update();
}
