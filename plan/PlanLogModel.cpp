#include "plan/PlanLogModel.h"

#include <algorithm>

PlanLogModel g_planLog;

void PlanLogModel::AddPlanRow(int count, const double* frequencies) {
    PlanLogRow row = FormatPlanRow(count, frequencies);
    {
        std::lock_guard lock(m_mutex);
        m_rows.push_back(std::move(row));
        m_ensureVisibleRow = static_cast<std::int64_t>(m_rows.size()) - 1;
        ++m_ensureVisibleRequest;
    }
    Changed();
}

void PlanLogModel::AddTraceRow(const std::string& text) {
    PlanLogRow row = FormatTraceRow(text);
    {
        std::lock_guard lock(m_mutex);
        m_rows.push_back(std::move(row));
    }
    Changed();
}

void PlanLogModel::Clear() {
    {
        std::lock_guard lock(m_mutex);
        m_rows.clear();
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

PlanLogModel::Update PlanLogModel::ReadSince(std::uint64_t generation, std::size_t shownRows) const {
    std::lock_guard lock(m_mutex);
    Update update;
    update.generation = m_generation;
    update.firstRow = generation == m_generation ? std::min(shownRows, m_rows.size()) : 0;
    update.rows.assign(m_rows.begin() + static_cast<std::ptrdiff_t>(update.firstRow), m_rows.end());
    update.progress = m_progress;
    update.ensureVisibleRow = m_ensureVisibleRow;
    update.ensureVisibleRequest = m_ensureVisibleRequest;
    return update;
}

std::vector<PlanLogRow> PlanLogModel::Rows() const {
    std::lock_guard lock(m_mutex);
    return m_rows;
}

std::size_t PlanLogModel::RowCount() const {
    std::lock_guard lock(m_mutex);
    return m_rows.size();
}

int PlanLogModel::Progress() const {
    std::lock_guard lock(m_mutex);
    return m_progress;
}
