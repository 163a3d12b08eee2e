/*
 * Keeps the rows in a deque under one mutex and trims the front past the row limit, counting what
 * it trims, so a row's number is droppedRows plus its place in the deque. Each writer formats its
 * row before taking the lock, appends while holding it, and bumps the revision after releasing it.
 * ReadSince hands a view the rows from its own position on.
 */
#include "plan/PlanLogModel.h"

#include <algorithm>

PlanLogModel g_planLog;

void PlanLogModel::AppendLocked(PlanLogRow row) {
    m_rows.push_back(std::move(row));
    while (m_rows.size() > m_rowLimit) {
        m_rows.pop_front();
        ++m_droppedRows;
    }
}

void PlanLogModel::AddPlanRow(int count, const double* frequencies) {
    PlanLogRow row = FormatPlanRow(count, frequencies);
    {
        std::lock_guard lock(m_mutex);
        AppendLocked(std::move(row));
        // This is the number of the row just added: with 5 dropped and 3 kept rows it is 7.
        m_ensureVisibleRow = static_cast<std::int64_t>(m_droppedRows + m_rows.size()) - 1;
        ++m_ensureVisibleRequest;
    }
    Changed();
}

void PlanLogModel::AddTraceRow(const std::string& text) {
    PlanLogRow row = FormatTraceRow(text);
    {
        std::lock_guard lock(m_mutex);
        AppendLocked(std::move(row));
    }
    Changed();
}

void PlanLogModel::Clear() {
    {
        std::lock_guard lock(m_mutex);
        m_rows.clear();
        m_droppedRows = 0;
        // The new generation tells ReadSince that a view's nextRow belongs to rows that are gone.
        ++m_generation;
        m_ensureVisibleRow = -1;
    }
    Changed();
}

void PlanLogModel::SetProgress(int position) {
    {
        std::lock_guard lock(m_mutex);
        m_progress = std::clamp(position, 0, 100);
    }
    Changed();
}

PlanLogModel::Update PlanLogModel::ReadSince(std::uint64_t generation, std::size_t nextRow) const {
    std::lock_guard lock(m_mutex);
    Update update;
    update.generation = m_generation;
    const std::size_t end = m_droppedRows + m_rows.size();
    // With 10 dropped and 5 kept rows (end 15), nextRow 12 yields rows 12 to 14, and nextRow 4 is
    // clamped up to 10, giving every kept row.
    update.firstRow = generation == m_generation ? std::clamp(nextRow, m_droppedRows, end) : m_droppedRows;
    update.rows.assign(m_rows.begin() + static_cast<std::ptrdiff_t>(update.firstRow - m_droppedRows), m_rows.end());
    update.droppedRows = m_droppedRows;
    update.progress = m_progress;
    update.ensureVisibleRow = m_ensureVisibleRow;
    update.ensureVisibleRequest = m_ensureVisibleRequest;
    return update;
}

std::vector<PlanLogRow> PlanLogModel::Rows() const {
    std::lock_guard lock(m_mutex);
    return {m_rows.begin(), m_rows.end()};
}

std::size_t PlanLogModel::RowCount() const {
    std::lock_guard lock(m_mutex);
    return m_rows.size();
}

std::size_t PlanLogModel::DroppedRows() const {
    std::lock_guard lock(m_mutex);
    return m_droppedRows;
}

int PlanLogModel::Progress() const {
    std::lock_guard lock(m_mutex);
    return m_progress;
}
