/*
 * Tests the display bar that mirrors a PlanLogModel into a row list and a progress bar. Most tests
 * write to the model and call RefreshFromModel directly. The threaded and docked tests instead let
 * the bar catch up while testsupport::PumpUntil runs the event loop. The tests cover the columns
 * and headers, how row text is split, scrolling on plan rows only, geometry that follows the bar's
 * size, registration as g_displayBar, running-time text under a manual clock, and the cap on kept
 * rows with its count of dropped ones. Several tests save grabs of the bar to artifact paths.
 */
#include "plan/CDisplayDlg.h"

#include "plan/PlanLogModel.h"
#include "plan/PlanSearch.h"
#include "tests/support/Artifacts.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ScopedManualClock.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::string> RowTexts(const QTableWidget& list, int row) {
    std::vector<std::string> texts;
    for (int column = 0; column < list.columnCount(); ++column) {
        const QTableWidgetItem* item = list.item(row, column);
        texts.push_back(item != nullptr ? item->text().toStdString() : "<none>");
    }
    return texts;
}

bool RowFullyVisible(const QTableWidget& list, int row) {
    const QRect rect = list.visualItemRect(list.item(row, 0));
    const QRect viewport = list.viewport()->rect();
    // A row that is only partly scrolled into view counts as not visible.
    return rect.top() >= viewport.top() && rect.bottom() <= viewport.bottom();
}

TEST(DisplayDlg, StartsWithItsColumnsAndAnEmptyProgressBar) {
    PlanLogModel log;
    CDisplayDlg bar(log);
    EXPECT_EQ(bar.windowTitle(), "Display");
    EXPECT_EQ(bar.m_progress->minimum(), 0);
    EXPECT_EQ(bar.m_progress->maximum(), 100);
    EXPECT_EQ(bar.m_progress->value(), 0);
    // Eleven columns: the ID, then ten groups of ten frequencies each.
    const QStringList expected = {"ID",           "FRE(F1-F10)",  "FRE(F11-F20)", "FRE(F21-F30)",
                                  "FRE(F31-F40)", "FRE(F41-F50)", "FRE(F51-F60)", "FRE(F61-F70)",
                                  "FRE(F71-F80)", "FRE(F81-F90)", "FRE(F91-F100)"};
    ASSERT_EQ(bar.m_logList->columnCount(), expected.size());
    for (int column = 0; column < expected.size(); ++column) {
        const QTableWidgetItem* header = bar.m_logList->horizontalHeaderItem(column);
        EXPECT_EQ(header->text(), expected[column]);
        EXPECT_TRUE(header->textAlignment() & Qt::AlignLeft);
        EXPECT_EQ(bar.m_logList->columnWidth(column), 500);
    }
    EXPECT_EQ(bar.m_logList->rowCount(), 0);
    EXPECT_TRUE(bar.m_logList->showGrid());
    EXPECT_EQ(bar.m_logList->selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST(DisplayDlg, ShowsPlanAndTraceRowsAsTheModelHoldsThem) {
    PlanLogModel log;
    CDisplayDlg bar(log);
    // Twelve frequencies fill the first group with ten and the second with two, so the third
    // column stays empty.
    std::vector<double> twelve(12, 471.0);
    twelve[0] = 470.1;
    twelve[1] = 470.9;
    log.AddPlanRow(12, twelve.data());
    log.AddTraceRow("%P0512trace#");
    log.SetProgress(70);
    bar.RefreshFromModel();

    ASSERT_EQ(bar.m_logList->rowCount(), 2);
    const std::vector<std::string> plan = RowTexts(*bar.m_logList, 0);
    EXPECT_EQ(plan[0], "12");
    // rfind at position 0 tests for a prefix. Each frequency shows three decimals followed by "+".
    EXPECT_EQ(plan[1].rfind("470.100+470.900+", 0), 0u);
    EXPECT_EQ(plan[2], "471.000+471.000+");
    EXPECT_EQ(plan[3], "");
    const std::vector<std::string> trace = RowTexts(*bar.m_logList, 1);
    // A trace row's text goes whole into the first column, and the other columns stay empty.
    EXPECT_EQ(trace[0], "%P0512trace#");
    for (int column = 1; column < 11; ++column) EXPECT_EQ(trace[column], "");
    EXPECT_EQ(bar.m_progress->value(), 70);

    log.Clear();
    log.AddTraceRow("after");
    // After Clear the list is rebuilt from the model rather than appended to.
    bar.RefreshFromModel();
    ASSERT_EQ(bar.m_logList->rowCount(), 1);
    EXPECT_EQ(RowTexts(*bar.m_logList, 0)[0], "after");
}

TEST(DisplayDlg, PlanRowsScrollIntoViewTraceRowsDoNot) {
    PlanLogModel log;
    CDisplayDlg bar(log);
    bar.resize(600, 200);
    bar.show();
    // Sixty trace rows overflow the 200-pixel bar, yet the list stays at the top.
    for (int i = 0; i < 60; ++i) log.AddTraceRow("trace " + std::to_string(i));
    bar.RefreshFromModel();
    QScrollBar* vertical = bar.m_logList->verticalScrollBar();
    EXPECT_EQ(vertical->value(), 0);

    const double plan[3] = {470.0, 470.2, 470.9};
    log.AddPlanRow(3, plan);
    bar.RefreshFromModel();
    // Row 60 is the plan row that follows the sixty trace rows.
    EXPECT_TRUE(RowFullyVisible(*bar.m_logList, 60));
    EXPECT_EQ(bar.m_logList->horizontalScrollBar()->value(), 0);
    const int afterPlan = vertical->value();
    EXPECT_GT(afterPlan, 0);

    for (int i = 0; i < 20; ++i) log.AddTraceRow("later " + std::to_string(i));
    bar.RefreshFromModel();
    // Trace rows added later leave the scroll position where the plan row put it.
    EXPECT_EQ(vertical->value(), afterPlan);
}

struct SizeCase {
    int w;
    int h;
};

TEST(DisplayDlg, ListAndProgressBarFollowTheBarsSize) {
    PlanLogModel log;
    CDisplayDlg bar(log);
    bar.show();
    for (const SizeCase& size : {SizeCase{600, 300}, SizeCase{1200, 180}, SizeCase{320, 90}}) {
        bar.resize(size.w, size.h);
        SCOPED_TRACE(size.w);
        // The list is inset 10 pixels from the right and 40 from the bottom. The progress bar is
        // 20 high and starts 35 above the bottom, so 320x90 gives a 310x50 list and a bar at y 55.
        EXPECT_EQ(bar.m_logList->geometry(), QRect(0, 0, size.w - 10, size.h - 40));
        EXPECT_EQ(bar.m_progress->geometry(), QRect(0, size.h - 35, size.w - 10, 20));
    }
}

TEST(DisplayDlg, WritersOnOtherThreadsReachTheBarThroughItsModel) {
    PlanLogModel log;
    CDisplayDlg bar(log);
    // The worker touches only the model. The bar picks up the rows while PumpUntil runs on this
    // thread.
    std::thread worker([&log] {
        const double plan[2] = {470.0, 470.2};
        for (int i = 0; i < 50; ++i) log.AddPlanRow(2, plan);
        log.SetProgress(100);
    });
    worker.join();
    EXPECT_TRUE(testsupport::PumpUntil([&] { return bar.m_logList->rowCount() == 50; }));
    EXPECT_EQ(bar.m_progress->value(), 100);
}

TEST(DisplayDlg, RegistersAsTheOneBar) {
    PlanLogModel log;
    {
        CDisplayDlg bar(log);
        EXPECT_EQ(g_displayBar, &bar);
        // A second bar does not take the place of the first, and once both are gone the pointer is
        // null.
        CDisplayDlg second(log);
        EXPECT_EQ(g_displayBar, &bar);
    }
    EXPECT_EQ(g_displayBar, nullptr);
}

// A long search keeps its position (the longest part accepted so far) and
// shows by its running time that it is at work; its end shows as done.
TEST(DisplayDlg, ARunningSearchShowsItsTimeAndItsEndShowsDone) {
    // The manual clock makes the elapsed times exact.
    testsupport::ScopedManualClock manualTime;
    PlanLogModel log;
    PlanRunClock runClock;
    QMainWindow frame;
    auto* dock = new QDockWidget("Display", &frame);
    auto* bar = new CDisplayDlg(log, dock, runClock);
    dock->setWidget(bar);
    frame.addDockWidget(Qt::BottomDockWidgetArea, dock);
    frame.resize(900, 300);
    frame.show();
    EXPECT_FALSE(bar->m_progress->isTextVisible()) << "no calculation yet";

    runClock.Started(manualTime.MonotonicMs());
    const double plan[3] = {470.0, 471.2, 473.5};
    log.AddPlanRow(3, plan);
    log.SetProgress(94);
    bar->RefreshFromModel();
    EXPECT_TRUE(bar->m_progress->isTextVisible());
    EXPECT_EQ(bar->m_progress->text(), "Searching... 0:00");

    manualTime.AdvanceMs(83'400);  // the position stands still meanwhile
    bar->RefreshFromModel();
    EXPECT_EQ(bar->m_progress->value(), 94);
    // 83,400 ms is 83 seconds, shown as 1:23 with the 0.4 second dropped.
    EXPECT_EQ(bar->m_progress->text(), "Searching... 1:23");
    EXPECT_TRUE(frame.grab().save(testsupport::ArtifactPath("plan-display-bar-searching")));

    manualTime.AdvanceMs(35'000);
    log.SetProgress(5);  // the position the search itself ends on
    runClock.Finished(manualTime.MonotonicMs());
    manualTime.AdvanceMs(5'000);
    bar->RefreshFromModel();
    EXPECT_EQ(bar->m_progress->value(), 5);
    // 83,400 + 35,000 = 118,400 ms, shown as 1:58. The 5,000 ms after Finished do not count.
    EXPECT_EQ(bar->m_progress->text(), "Done in 1:58");
    EXPECT_TRUE(frame.grab().save(testsupport::ArtifactPath("plan-display-bar-done")));
}

TEST(DisplayDlg, AFloodOfTraceRowsKeepsTheListBoundedUnderACountOfTheDroppedOnes) {
    PlanLogModel log;
    CDisplayDlg bar(log);
    bar.resize(600, 200);
    bar.show();
    const auto trace = [&log](int from, int to) {
        for (int i = from; i < to; ++i) log.AddTraceRow("%P" + std::to_string(i) + "#");
    };
    trace(0, 1500);
    bar.RefreshFromModel();
    // At 1500 rows the list is under its limit, so no notice row appears.
    ASSERT_EQ(bar.m_logList->rowCount(), 1500) << "nothing dropped yet: no notice";
    EXPECT_EQ(RowTexts(*bar.m_logList, 0)[0], "%P0#");

    // The list catches up row by row: the oldest leave its top.
    trace(1500, 2500);
    bar.RefreshFromModel();
    // Of 2500 rows the oldest 500 are dropped and 2000 are kept, plus one notice row, making 2001.
    ASSERT_EQ(bar.m_logList->rowCount(), 2001);
    EXPECT_EQ(RowTexts(*bar.m_logList, 0)[0], "(500 earlier rows dropped)");
    EXPECT_EQ(RowTexts(*bar.m_logList, 1)[0], "%P500#");
    EXPECT_EQ(RowTexts(*bar.m_logList, 2000)[0], "%P2499#");

    // Fallen further behind than the log keeps: the list starts again.
    trace(2500, 7000);
    const double plan[2] = {470.0, 470.2};
    log.AddPlanRow(2, plan);
    bar.RefreshFromModel();
    ASSERT_EQ(bar.m_logList->rowCount(), 2001);
    // 7000 trace rows and one plan row make 7001. Keeping the last 2000 drops 5001 and starts the
    // list at %P5001#, ending with the plan row.
    EXPECT_EQ(RowTexts(*bar.m_logList, 0)[0], "(5001 earlier rows dropped)");
    EXPECT_EQ(RowTexts(*bar.m_logList, 1)[0], "%P5001#");
    EXPECT_EQ(RowTexts(*bar.m_logList, 2000)[0], "2");
    EXPECT_TRUE(RowFullyVisible(*bar.m_logList, 2000)) << "the plan row is scrolled into view";
    // Scrolled to the top so that the saved image shows the notice row.
    bar.m_logList->scrollToTop();
    EXPECT_TRUE(bar.grab().save(testsupport::ArtifactPath("plan-display-bar-dropped-rows")));

    log.Clear();
    log.AddTraceRow("after");
    bar.RefreshFromModel();
    ASSERT_EQ(bar.m_logList->rowCount(), 1);
    EXPECT_EQ(RowTexts(*bar.m_logList, 0)[0], "after");
}

TEST(DisplayDlg, DockedAfterASearchRendersToPng) {
    QMainWindow frame;
    auto* dock = new QDockWidget("Display", &frame);
    // This bar reads the global log that the search writes to.
    auto* bar = new CDisplayDlg(g_planLog, dock);
    dock->setWidget(bar);
    frame.addDockWidget(Qt::BottomDockWidgetArea, dock);
    frame.resize(900, 400);
    frame.show();

    // The log is cleared first so that only this search's rows are counted. The search is expected
    // to leave six rows, the last a plan row of 7 frequencies, with the progress bar at 100.
    g_planLog.Clear();
    FindFrequencyPlanK0(470, 480, 1, 100, 0.2);
    EXPECT_TRUE(testsupport::PumpUntil([&] { return bar->m_logList->rowCount() == 6; }));
    EXPECT_EQ(bar->m_progress->value(), 100);
    EXPECT_EQ(RowTexts(*bar->m_logList, 5)[0], "7");
    EXPECT_EQ(dock->windowTitle(), "Display");

    const QString path = testsupport::ArtifactPath("plan-display-bar");
    EXPECT_TRUE(frame.grab().save(path));
    EXPECT_TRUE(QFile::exists(path));
}

}  // namespace
