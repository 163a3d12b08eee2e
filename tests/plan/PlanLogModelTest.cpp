/*
 * Exercises the plan log's formatting and the PlanLogModel row store. FormatPlanRow puts the value
 * count in column 0, then ten '+'-terminated three-decimal values per column. The model keeps the
 * 2000 most recent rows and counts the ones it drops. ReadSince gives a view the rows after the
 * ones it already shows, a generation that changes on Clear, and the row the view should scroll
 * to.
 */
#include "plan/PlanLogModel.h"

#include <gtest/gtest.h>

#include <atomic>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(PlanFormat, ThreeDecimalsAndRounding) {
    EXPECT_EQ(FormatMhz(470.1), "470.100");
    EXPECT_EQ(FormatMhz(470600 * 0.001), "470.600");
    EXPECT_EQ(FormatMhz(0.0), "0.000");
    // 470100 * 0.001 is not exactly 470.1 in binary, so the result need not equal 470.2 until it
    // is rounded to three decimals.
    EXPECT_EQ(RoundToThreeDecimals(2 * (470100 * 0.001) - 470000 * 0.001), 470.2);
    EXPECT_EQ(RoundToThreeDecimals(471.6004), 471.6);
}

TEST(PlanFormat, PlanRowGroupsTenValuesPerColumn) {
    std::vector<double> twelve(12, 470.5);
    twelve[0] = 470.1;
    twelve[1] = 470.9;
    const PlanLogRow row = FormatPlanRow(12, twelve.data());
    EXPECT_EQ(row[0], "12");
    EXPECT_EQ(row[1].rfind("470.100+470.900+", 0), 0u);
    // Each value prints as eight characters, such as "470.500+". Column 1 therefore holds ten
    // values in 80 characters, and column 2 holds the last two.
    EXPECT_EQ(row[1].size(), 10 * std::string("470.500+").size());
    EXPECT_EQ(row[2], "470.500+470.500+");
    for (int column = 3; column < kPlanLogColumns; ++column) EXPECT_EQ(row[column], "");
}

TEST(PlanFormat, ValuesBeyondTheHundredthAreNotShown) {
    std::vector<double> values;
    for (int i = 0; i < 105; ++i) values.push_back(400.0 + i);
    const PlanLogRow row = FormatPlanRow(105, values.data());
    EXPECT_EQ(row[0], "105");
    // With values 400 + i, column 10 holds i = 90 to 99. Values from i = 100 on, starting at
    // 500.000, appear in no column.
    EXPECT_EQ(row[10].rfind("490.000+", 0), 0u);
    EXPECT_EQ(row[10].substr(row[10].size() - 8), "499.000+");
    for (const std::string& column : row) EXPECT_EQ(column.find("500.000"), std::string::npos);
}

TEST(PlanLogModel, TraceRowFillsOnlyTheFirstColumnAndDoesNotScroll) {
    PlanLogModel log;
    const double plan[2] = {470.0, 470.2};
    log.AddPlanRow(2, plan);
    log.AddTraceRow("%C0B0100470000ABCD#");
    const auto update = log.ReadSince(0, 0);
    ASSERT_EQ(update.rows.size(), 2u);
    EXPECT_EQ(update.rows[1][0], "%C0B0100470000ABCD#");
    for (int column = 1; column < kPlanLogColumns; ++column) EXPECT_EQ(update.rows[1][column], "");
    // The trace row leaves ensureVisibleRow at 0, the plan row added before it.
    EXPECT_EQ(update.ensureVisibleRow, 0);
}

TEST(PlanLogModel, ViewCatchesUpFromWhatItShows) {
    PlanLogModel log;
    log.AddTraceRow("a");
    const auto first = log.ReadSince(0, 0);
    log.AddTraceRow("b");
    // The view passes the generation it saw and the number of rows it shows, so only row 1 comes
    // back.
    const auto next = log.ReadSince(first.generation, first.rows.size());
    EXPECT_EQ(next.firstRow, 1u);
    ASSERT_EQ(next.rows.size(), 1u);
    EXPECT_EQ(next.rows[0][0], "b");

    log.Clear();
    log.AddTraceRow("c");
    // After Clear the generation no longer matches, so the view's count of 2 is ignored and
    // reading restarts at row 0.
    const auto afterClear = log.ReadSince(next.generation, 2);
    EXPECT_NE(afterClear.generation, next.generation);
    EXPECT_EQ(afterClear.firstRow, 0u);
    ASSERT_EQ(afterClear.rows.size(), 1u);
    EXPECT_EQ(afterClear.rows[0][0], "c");
}

TEST(PlanLogModel, ProgressStaysWithinItsRange) {
    PlanLogModel log;
    // Values outside 0 to 100 are clamped to the nearer end, and Clear leaves progress unchanged.
    log.SetProgress(130);
    EXPECT_EQ(log.Progress(), 100);
    log.SetProgress(-4);
    EXPECT_EQ(log.Progress(), 0);
    log.SetProgress(42);
    log.Clear();
    EXPECT_EQ(log.Progress(), 42);
}

TEST(PlanLogModel, WritersOnManyThreadsLoseNoRow) {
    PlanLogModel log;
    constexpr int kThreads = 4;
    // 8000 rows in all, four times what the log keeps, so the reader must meet dropped rows.
    constexpr int kRows = 2000;
    std::vector<std::thread> writers;
    std::atomic<int> finished{0};
    for (int w = 0; w < kThreads; ++w) {
        writers.emplace_back([&log, &finished, w] {
            const double plan[2] = {470.0 + w, 471.0 + w};
            for (int i = 0; i < kRows; ++i) {
                if (i % 2 == 0) {
                    log.AddTraceRow(std::to_string(w));
                } else {
                    log.AddPlanRow(2, plan);
                }
            }
            finished.fetch_add(1, std::memory_order_release);
        });
    }
    // The reader takes every row it finds; what the log dropped before the
    // reader came to it is counted, so nothing goes unaccounted. Once every
    // writer has finished, one more reading finds every row there is.
    std::size_t next = 0;
    std::size_t read = 0;
    std::size_t missed = 0;
    std::uint64_t generation = 0;
    for (bool written = false; next < kThreads * kRows && !written;) {
        // This flag is read before ReadSince. The read that follows a true reading therefore sees
        // every row, and the loop can stop after it.
        written = finished.load(std::memory_order_acquire) == kThreads;
        const auto update = log.ReadSince(generation, next);
        // The writers are joined below whatever is found.
        EXPECT_EQ(update.generation, generation);
        EXPECT_GE(update.firstRow, next);
        // If firstRow fell below next, the size_t subtraction below would wrap.
        if (update.generation != generation || update.firstRow < next) break;
        missed += update.firstRow - next;
        read += update.rows.size();
        next = update.firstRow + update.rows.size();
    }
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(next, static_cast<std::size_t>(kThreads * kRows)) << "rows read and counted as dropped";
    EXPECT_EQ(read + missed, static_cast<std::size_t>(kThreads * kRows));
    EXPECT_EQ(log.RowCount() + log.DroppedRows(), static_cast<std::size_t>(kThreads * kRows));
    EXPECT_EQ(log.RowCount(), 2000u);
}

TEST(PlanLogModel, KeepsTheMostRecentRowsAndCountsTheDroppedOnes) {
    PlanLogModel log;
    // A faulty unit sending 'P' frames without end.
    for (int i = 0; i < 80000; ++i) log.AddTraceRow("%P" + std::to_string(i) + "#");
    EXPECT_EQ(log.RowCount(), 2000u);
    // Of the 80000 rows, 2000 are kept, so 78000 are dropped and the oldest kept is "%P78000#".
    EXPECT_EQ(log.DroppedRows(), 78000u);
    const std::vector<PlanLogRow> rows = log.Rows();
    EXPECT_EQ(rows.front()[0], "%P78000#");
    EXPECT_EQ(rows.back()[0], "%P79999#");

    // A view that showed the first rows goes on from the oldest row kept.
    const auto update = log.ReadSince(0, 10);
    EXPECT_EQ(update.firstRow, 78000u);
    EXPECT_EQ(update.droppedRows, 78000u);
    ASSERT_EQ(update.rows.size(), 2000u);
    EXPECT_EQ(update.rows.front()[0], "%P78000#");

    // A plan row asks for its own number, counted from the emptying.
    const double plan[2] = {470.0, 470.2};
    log.AddPlanRow(2, plan);
    // The plan row is numbered 80000, counted from the start with dropped rows included, not by
    // its place among the kept rows.
    EXPECT_EQ(log.ReadSince(0, 0).ensureVisibleRow, 80000);

    log.Clear();
    EXPECT_EQ(log.DroppedRows(), 0u);
    EXPECT_EQ(log.RowCount(), 0u);
}

}  // namespace
