// The bound's table of pair strikes: what a pair of values strikes, worked
// out once per search where the values stay few.
#include "plan/ReachableDepthBound.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// The widest range of kHz the pair strikes map value by value (4 MB).
constexpr std::int64_t kMaxValueSpanKhz = std::int64_t{1} << 20;

}  // namespace

// A node works out dozens of pairs (its look-ahead's candidates with the
// newest member, fresh levels with the whole prefix): a search builds the
// table once it has visited a sixteenth as many nodes as the table holds
// pairs, so that a short search spends little on it.
void ReachableDepthBound::PlanPairStrikes() {
    std::vector<std::int64_t>& values = m_tableValues;
    for (int level = 0; level < m_levels; ++level) {
        if (!m_tracked[level]) continue;
        for (std::int64_t khz = m_lo[level]; khz < m_hi[level]; khz += m_stepKhz) values.push_back(khz);
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    if (values.empty()) return;
    const std::int64_t span = values.back() - values.front() + 1;
    const auto rows = static_cast<std::int64_t>(values.size());
    const std::int64_t columns = m_k + rows + 1;
    if (span > kMaxValueSpanKhz || rows * columns > PairStrikeTable::kMaxPairs) {
        values.clear();
        return;
    }
    const std::int64_t pairs = m_ascending ? rows * (m_k + 1) + rows * (rows + 1) / 2 : rows * columns;
    m_nodesBeforeTable = static_cast<std::uint64_t>(pairs / 16);
}

void ReachableDepthBound::BuildPairStrikes() {
    const std::vector<std::int64_t>& values = m_tableValues;
    const auto rows = static_cast<std::int64_t>(values.size());
    const std::int64_t columns = m_k + rows + 1;
    const std::int64_t span = values.back() - values.front() + 1;
    m_valueFrom = values.front();
    m_valueRows.assign(static_cast<std::size_t>(span), -1);
    for (std::size_t row = 0; row < values.size(); ++row) {
        m_valueRows[static_cast<std::size_t>(values[row] - m_valueFrom)] = static_cast<std::int32_t>(row);
    }
    m_valueCount = static_cast<int>(rows);

    const int all = m_levels - 1;
    for (const Targets targets : {Targets::Later, Targets::Earlier}) {
        PairStrikeTable& table = m_pairs[static_cast<std::size_t>(targets)];
        table.Reset(static_cast<int>(rows), static_cast<int>(columns));
        m_recording = &table;
        for (const std::int64_t v : values) {
            // v is looked up only as a candidate of a level whose window holds
            // it, for the levels after that one (Later) or before it
            // (Earlier): spans on other levels would never be applied.
            const int from = targets == Targets::Later ? FirstLevelHolding(v) + 1 : 0;
            const int to = targets == Targets::Later ? all : LastLevelHolding(v) - 1;
            const bool any = from <= to;
            for (int i = 0; i < m_k; ++i) {
                const std::int64_t carrier = m_carrierKhz[static_cast<std::size_t>(i)];
                if (any) StrikeWithMember(nullptr, from, to, v, carrier, false, targets);
                table.EndPair();
            }
            for (const std::int64_t f : values) {
                if (any && (!m_ascending || f <= v)) StrikeWithMember(nullptr, from, to, v, f, true, targets);
                table.EndPair();
            }
            if (any) StrikeAlone(nullptr, from, to, v);
            table.EndPair();
        }
    }
    m_recording = nullptr;
    m_pairsReady = true;
}

void ReachableDepthBound::BuildPairStrikesNow() {
    if (m_started && !m_pairsReady && !m_tableValues.empty()) BuildPairStrikes();
}

bool ReachableDepthBound::StrikeFromTable(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t v,
                                          int column, Targets targets) const {
    const int row = ValueRow(v);
    if (!InTable(row, column)) return false;
    ApplySpans(masks, fromLevel, toLevel, m_pairs[static_cast<std::size_t>(targets)].Spans(row, column));
    return true;
}
