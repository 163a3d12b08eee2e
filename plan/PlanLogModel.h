#pragma once
// The rows and progress position of the plan display bar, headless and safe to
// write from any thread: the plan search, the encoders and the reply
// dispatcher write here without waiting for the UI thread, and the bar shows
// what it finds when it refreshes.
//
// The log keeps the most recent rows only: a unit that floods it with frames
// must not make the program grow without end. The oldest rows go first and
// are counted. Rows are numbered from the last time the log was emptied, so a
// view can tell what it still shows from what has gone.

#include "platform/ITraceSink.h"
#include "plan/PlanFormat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

class PlanLogModel : public ITraceSink {
public:
    // Far more than the plan rows of the largest calculation.
    static constexpr std::size_t kRowLimit = 2000;

    explicit PlanLogModel(std::size_t rowLimit = kRowLimit) : m_rowLimit(rowLimit > 0 ? rowLimit : 1) {}

    // A plan row for an accepted set; the view scrolls it into sight.
    void AddPlanRow(int count, const double* frequencies);

    // A trace row (a frame text) in column 0; the view does not scroll.
    void AddTraceRow(const std::string& text) override;

    // Removes every row, trace rows included, and forgets the dropped ones.
    void Clear();

    // Position of the progress bar, kept within 0..100.
    void SetProgress(int position);

    // What a view needs to catch up: the rows from number nextRow on (all
    // rows kept when the list was emptied since the view's generation, or
    // when rows it lacks were dropped meanwhile), how many rows were dropped
    // (the number of the oldest kept row), the progress position and the
    // number of the row to keep in sight (-1 for none).
    struct Update {
        std::uint64_t generation = 0;
        std::size_t firstRow = 0;
        std::vector<PlanLogRow> rows;
        std::size_t droppedRows = 0;
        int progress = 0;
        std::int64_t ensureVisibleRow = -1;
        std::uint64_t ensureVisibleRequest = 0;
    };
    Update ReadSince(std::uint64_t generation, std::size_t nextRow) const;

    // Grows with every change; a view compares it to skip idle refreshes.
    std::uint64_t Revision() const { return m_revision.load(std::memory_order_acquire); }

    // The rows kept, oldest first, and how many went before them.
    std::vector<PlanLogRow> Rows() const;
    std::size_t RowCount() const;
    std::size_t DroppedRows() const;
    int Progress() const;

private:
    void Changed() { m_revision.fetch_add(1, std::memory_order_acq_rel); }
    // Under the lock: appends a row, dropping the oldest beyond the limit.
    void AppendLocked(PlanLogRow row);

    const std::size_t m_rowLimit;
    mutable std::mutex m_mutex;
    std::deque<PlanLogRow> m_rows;
    std::size_t m_droppedRows = 0;
    std::uint64_t m_generation = 0;
    int m_progress = 0;
    std::int64_t m_ensureVisibleRow = -1;
    std::uint64_t m_ensureVisibleRequest = 0;
    std::atomic<std::uint64_t> m_revision{0};
};

// The log of the one plan display bar.
extern PlanLogModel g_planLog;
