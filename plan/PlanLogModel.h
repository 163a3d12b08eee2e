#pragma once
// The rows and progress position of the plan display bar, headless and safe to
// write from any thread: the plan search, the encoders and the reply
// dispatcher write here without waiting for the UI thread, and the bar shows
// what it finds when it refreshes.

#include "platform/ITraceSink.h"
#include "plan/PlanFormat.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class PlanLogModel : public ITraceSink {
public:
    // A plan row for an accepted set; the view scrolls it into sight.
    void AddPlanRow(int count, const double* frequencies);

    // A trace row (a frame text) in column 0; the view does not scroll.
    void AddTraceRow(const std::string& text) override;

    // Removes every row, trace rows included.
    void Clear();

    // Position of the progress bar, kept within 0..100.
    void SetProgress(int position);

    // What a view needs to catch up: the rows from firstRow on (all rows when
    // the list was emptied since the view's generation), the progress
    // position and the row to keep in sight (-1 for none).
    struct Update {
        std::uint64_t generation = 0;
        std::size_t firstRow = 0;
        std::vector<PlanLogRow> rows;
        int progress = 0;
        std::int64_t ensureVisibleRow = -1;
        std::uint64_t ensureVisibleRequest = 0;
    };
    Update ReadSince(std::uint64_t generation, std::size_t shownRows) const;

    // Grows with every change; a view compares it to skip idle refreshes.
    std::uint64_t Revision() const { return m_revision.load(std::memory_order_acquire); }

    std::vector<PlanLogRow> Rows() const;
    std::size_t RowCount() const;
    int Progress() const;

private:
    void Changed() { m_revision.fetch_add(1, std::memory_order_acq_rel); }

    mutable std::mutex m_mutex;
    std::vector<PlanLogRow> m_rows;
    std::uint64_t m_generation = 0;
    int m_progress = 0;
    std::int64_t m_ensureVisibleRow = -1;
    std::uint64_t m_ensureVisibleRequest = 0;
    std::atomic<std::uint64_t> m_revision{0};
};

// The log of the one plan display bar.
extern PlanLogModel g_planLog;
