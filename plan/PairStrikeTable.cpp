/*
 * Reset empties the table; the leading 0 in m_ends gives pair 0 its start for Spans.
 */
#include "plan/PairStrikeTable.h"

void PairStrikeTable::Reset(int rows, int columns) {
    m_columns = static_cast<std::size_t>(columns);
    m_spans.clear();
    m_ends.clear();
    m_ends.reserve(static_cast<std::size_t>(rows) * m_columns + 1);
    m_ends.push_back(0);
}
