#include "plan/SplitProgress.h"

void SplitProgress::Examined(std::int64_t sets, int longestHeld) {
    const std::int64_t before = m_sets.fetch_add(sets, std::memory_order_relaxed);
    if (before / kPlanSetsBetweenDisplays == (before + sets) / kPlanSetsBetweenDisplays) return;
    if (longestHeld <= 0) return;
    const int position = 100 * longestHeld / m_candidates;
    std::lock_guard lock(m_mutex);
    // The longest prefix only grows, but marks may be passed out of order.
    if (position < m_shown) return;
    m_shown = position;
    m_sink.ProgressChanged(position);
}
