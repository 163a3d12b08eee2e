#pragma once
// The plan display bar: the plan search's progress bar and the log list, the
// system's only running log. It shows the rows its model keeps, under a first
// row that counts the older ones the model has dropped. The main frame puts it into a dock titled
// "Display"; it can also stand in a window of its own. Writers on any thread
// go through its PlanLogModel; the bar shows the model on the UI thread. The
// progress bar's text tells how long the running search has been at work,
// and that it is done once it has ended.

#include "plan/PlanLogModel.h"
#include "plan/PlanRunClock.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>

class QProgressBar;
class QTableWidget;
class QTimer;

class CDisplayDlg : public QWidget {
    Q_OBJECT

public:
    static constexpr int kLogListId = 1075;
    static constexpr int kProgressId = 1076;

    explicit CDisplayDlg(PlanLogModel& model = g_planLog, QWidget* parent = nullptr,
                         const PlanRunClock& runClock = g_planRunClock);
    ~CDisplayDlg() override;

    // Catches up with the model now (it also does so on its own timer).
    void RefreshFromModel();

    QProgressBar* m_progress = nullptr;
    QTableWidget* m_logList = nullptr;

    // The template's size; the dock that holds the bar opens at it.
    QSize sizeHint() const override;
    // Room for the progress bar and a few list rows.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnInitDialog();
    void OnSize();
    void ShowRunTime();

    PlanLogModel& m_model;
    const PlanRunClock& m_runClock;
    QTimer* m_refreshTimer = nullptr;
    std::uint64_t m_shownRevision = UINT64_MAX;  // nothing shown yet
    std::uint64_t m_shownGeneration = 0;
    std::uint64_t m_shownEnsureVisible = 0;
    std::size_t m_firstShownRow = 0;  // the model's number of the first log row shown
    std::size_t m_shownDropped = 0;   // the count the notice row shows; 0: no notice row

    // The notice of dropped rows stands in the list's first row once the
    // model has dropped any.
    std::size_t NoticeRows() const;
    void ShowDroppedNotice(std::size_t dropped);
};

// The notice row's text for that many dropped rows.
QString DroppedRowsText(std::size_t dropped);

// The one plan display bar, once the main frame has created it.
extern CDisplayDlg* g_displayBar;
