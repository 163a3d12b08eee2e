// What a member of the prefix strikes out of the later levels' masks: the
// candidates sure to conflict with it, in whole kHz, and the edge one kHz
// beyond the guard radius that the check's own arithmetic decides.
#include "plan/ReachableDepthBound.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

void ReachableDepthBound::StrikeFor(std::uint64_t* masks, int fromLevel, int toLevel, const std::int32_t* t,
                                    int count, Targets targets) {
    if (fromLevel > toLevel) return;
    const std::int64_t v = t[count - 1];
    const int row = m_pairsReady ? ValueRow(v) : -1;
    if (row >= 0) {
        const PairStrikeTable& table = m_pairs[static_cast<std::size_t>(targets)];
        ApplySpans(masks, fromLevel, toLevel, table.Spans(row, SelfColumn()));
        // InTable for this row: a column from 0 to lastColumn (-1 for none
        // wraps above it).
        const auto lastColumn = static_cast<unsigned>(m_ascending ? m_k + row : SelfColumn() - 1);
        for (int i = 0; i + 1 < count; ++i) {
            const int column = i < m_k ? i : MemberColumn(i, t[i]);
            if (static_cast<unsigned>(column) <= lastColumn) {
                ApplySpans(masks, fromLevel, toLevel, table.Spans(row, column));
            } else {
                StrikeWithMember(masks, fromLevel, toLevel, v, t[i], true, targets);
            }
        }
    } else {
        StrikeAlone(masks, fromLevel, toLevel, v);
        for (int i = 0; i + 1 < count; ++i) StrikeWithMember(masks, fromLevel, toLevel, v, t[i], i >= m_k, targets);
    }
}

// What v strikes whatever else the set holds: the candidates near v itself
// and near |F - 2v| for each carrier F. A product with a carrier is kept
// wherever it falls, so it meets every protected member that joins after v,
// and v's own check meets those before.
void ReachableDepthBound::StrikeAlone(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t v) {
    StrikeNearSelf(masks, fromLevel, toLevel, v);
    for (int i = 0; i < m_k; ++i) {
        const std::int64_t f = m_carrierKhz[static_cast<std::size_t>(i)];
        StrikeNearDouble(masks, fromLevel, toLevel, f > 2 * v ? f - 2 * v : 2 * v - f);
    }
}

// Candidates u near the kept product q = |F - 2v|: here u is the protected
// member.
void ReachableDepthBound::StrikeNearDouble(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t q) {
    const std::int64_t edge = m_radius + 1;
    if (!Reaches(fromLevel, toLevel, q - edge, q + edge)) return;
    const bool below = Reaches(fromLevel, toLevel, q - edge, q - edge) && EdgeConflict(q - edge, true);
    const bool above = Reaches(fromLevel, toLevel, q + edge, q + edge) && EdgeConflict(q + edge, false);
    StrikeRange(masks, fromLevel, toLevel, below ? q - edge : q - m_radius, above ? q + edge : q + m_radius);
}

// 2v - u on v and 2u - v on u: whichever of the two joins last forms both,
// with both present. One kHz beyond R, either refusal counts.
void ReachableDepthBound::StrikeNearSelf(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t v) {
    const std::int64_t edge = m_radius + 1;
    if (v > edge && Reaches(fromLevel, toLevel, v - edge, v + edge)) {
        const bool below = EdgeConflict(v, true) || EdgeConflict(v - edge, false);
        const bool above = EdgeConflict(v, false) || EdgeConflict(v + edge, true);
        StrikeRange(masks, fromLevel, toLevel, below ? v - edge : v - m_radius, above ? v + edge : v + m_radius);
    }
}

// The strikes of v that an earlier member f (a carrier unless protected)
// takes part in.
void ReachableDepthBound::StrikeWithMember(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t v,
                                           std::int64_t f, bool fProtected, Targets targets) {
    const bool later = targets == Targets::Later;
    if (m_pairsReady &&
        StrikeFromTable(masks, fromLevel, toLevel, v, fProtected ? ValueColumn(f) : CarrierColumn(f), targets)) {
        return;
    }
    const auto strike = [&](std::int64_t from, std::int64_t to) { StrikeRange(masks, fromLevel, toLevel, from, to); };
    const auto reaches = [&](std::int64_t from, std::int64_t to) { return Reaches(fromLevel, toLevel, from, to); };
    // One kHz beyond R the check's doubles decide, for the two values it
    // compares there: a protected member and a product.
    const std::int64_t edge = m_radius + 1;
    // Two products of the three lie R + 1 from a member there: u's with the
    // member that joined first, and one of v's, which lands near u. The
    // check meets the first when u joins after v, and v's product when v
    // joins after u (u is present then) or when it is kept until u joins:
    // a carrier's product always is, and one of two plan frequencies when it
    // lies inside the window of kept products around f, v and the carriers.
    // Either one it meets and finds in conflict refuses u.
    const auto strikeWithEdges = [&](std::int64_t q, bool below, bool above) {
        strike(below ? q - edge : q - m_radius, above ? q + edge : q + m_radius);
    };
    const auto keptUntilU = [&](std::int64_t q) {
        if (!later || !fProtected) return true;
        return q > std::min({m_carrierLowest, f, v}) - 1000 && q < std::max({m_carrierHighest, f, v}) + 1000;
    };
    // 2v - u on a protected member f; 2v - f on u. At q - edge both lie
    // above the member, at q + edge below.
    if (fProtected && f > edge) {
        const std::int64_t q = 2 * v - f;
        if (reaches(q - edge, q + edge)) {
            const bool onU = keptUntilU(q);
            strikeWithEdges(q, EdgeConflict(f, true) || (onU && EdgeConflict(q - edge, true)),
                            EdgeConflict(f, false) || (onU && EdgeConflict(q + edge, false)));
        }
    }
    // 2f - u on v; 2f - v on u. For an earlier u, 2f - u is formed before v
    // joins, kept for sure only when f is a carrier.
    if (v > edge) {
        const std::int64_t q = 2 * f - v;
        if (reaches(q - edge, q + edge)) {
            const bool onV = later || !fProtected;
            const bool onU = keptUntilU(q);
            strikeWithEdges(q, (onV && EdgeConflict(v, true)) || (onU && EdgeConflict(q - edge, true)),
                            (onV && EdgeConflict(v, false)) || (onU && EdgeConflict(q + edge, false)));
        }
    }
    // |f - 2u| on a protected member: u near the midpoint of f and v, or of
    // v and a protected f. An earlier u forms |f - 2u| before v joins, where
    // the check may not keep it: only the second form holds there. Where the
    // windows ascend, a later u lies above v and the plan frequencies before
    // it: only a carrier above can put a midpoint there.
    if (v > edge && later && (!fProtected || !m_ascending)) StrikeMidpoints(masks, fromLevel, toLevel, f, v);
    if (fProtected && f > edge && (!later || !m_ascending)) StrikeMidpoints(masks, fromLevel, toLevel, v, f);
}

// The product |f - 2u| of a later u lands within R of the protected p when
// 2u - f or f - 2u does; one kHz beyond R on either side when the check's
// doubles say so. Only whole kHz of u count.
void ReachableDepthBound::StrikeMidpoints(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t f,
                                          std::int64_t p) {
    const std::int64_t edge = m_radius + 1;
    const auto floorHalf = [](std::int64_t x) { return x >= 0 ? x / 2 : -((-x + 1) / 2); };
    const auto ceilHalf = [&](std::int64_t x) { return -floorHalf(-x); };
    // 2u - f = p + d for |d| <= R: u from (f + p - R) / 2 to (f + p + R) / 2.
    const std::int64_t sum = f + p;
    if (Reaches(fromLevel, toLevel, ceilHalf(sum - edge), floorHalf(sum + edge))) {
        const std::int64_t low = EdgeConflict(p, false) ? sum - edge : sum - m_radius;
        const std::int64_t high = EdgeConflict(p, true) ? sum + edge : sum + m_radius;
        StrikeRange(masks, fromLevel, toLevel, ceilHalf(low), floorHalf(high));
    }
    // f - 2u = p + d: u from (f - p - R) / 2 to (f - p + R) / 2, the product
    // above p at the lower end.
    const std::int64_t difference = f - p;
    if (difference - edge > 0 &&
        Reaches(fromLevel, toLevel, ceilHalf(difference - edge), floorHalf(difference + edge))) {
        const std::int64_t low = EdgeConflict(p, true) ? difference - edge : difference - m_radius;
        const std::int64_t high = EdgeConflict(p, false) ? difference + edge : difference + m_radius;
        StrikeRange(masks, fromLevel, toLevel, ceilHalf(low), floorHalf(high));
    }
}

// The answer depends on the protected kHz and the side alone: worked out
// once per value a level can take.
bool ReachableDepthBound::EdgeConflict(std::int64_t protectedKhz, bool productAbove) {
    const std::int64_t productKhz = productAbove ? protectedKhz + m_radius + 1 : protectedKhz - m_radius - 1;
    const std::int64_t index = protectedKhz - m_edgeFrom;
    if (index < 0 || index >= static_cast<std::int64_t>(m_edgeAnswers.size())) {
        return ExactConflict(protectedKhz, productKhz);
    }
    std::uint8_t& answers = m_edgeAnswers[static_cast<std::size_t>(index)];
    const int shift = productAbove ? 2 : 0;
    if ((answers >> shift & 1) == 0) {
        const bool conflict = ExactConflict(protectedKhz, productKhz);
        answers = static_cast<std::uint8_t>(answers | ((conflict ? 3 : 1) << shift));
    }
    return (answers >> shift & 2) != 0;
}

// The check's guard test of a protected member and a kept product, as it
// computes it in doubles.
bool ReachableDepthBound::ExactConflict(std::int64_t protectedKhz, std::int64_t productKhz) const {
    const double p = static_cast<double>(protectedKhz) * 0.001;
    const double q = static_cast<double>(productKhz) / 1000.0;
    const auto d = static_cast<std::int32_t>(p * 1000 - q * 1000);
    return std::fabs(d * 0.001) < m_guard;
}

void ReachableDepthBound::StrikeRange(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t from,
                                      std::int64_t to) const {
    int level = fromLevel;
    if (m_ascending) {
        // The first level whose window reaches from: the table gives one
        // at or below it.
        const std::int64_t cell = (from - m_cellBase) / m_stepKhz;
        if (cell > 0) {
            const std::size_t last = m_firstLevelInCell.size() - 1;
            level = std::max<int>(level, m_firstLevelInCell[std::min(static_cast<std::size_t>(cell), last)]);
        }
        while (level <= toLevel && std::int64_t{m_hi[level]} <= from) ++level;
    }
    for (; level <= toLevel; ++level) {
        const std::int64_t lo = m_lo[level];
        if (lo > to) {
            if (m_ascending) break;
            continue;
        }
        if (!m_tracked[level] || std::int64_t{m_hi[level]} <= from) continue;
        const std::int64_t first = from <= lo ? 0 : (from - lo + m_stepKhz - 1) / m_stepKhz;
        const std::int64_t last = std::min<std::int64_t>((to - lo) / m_stepKhz, m_fields.Width(level) - 1);
        if (first > last) continue;
        const StrikeSpan span{static_cast<std::uint8_t>(level), static_cast<std::uint8_t>(m_fields.Word(level)),
                              static_cast<std::uint8_t>(m_fields.Shift(level) + first),
                              static_cast<std::uint8_t>(m_fields.Shift(level) + last)};
        if (m_recording != nullptr) {
            m_recording->Add(span);
            continue;
        }
        masks[span.word] &= ~span.Bits();
    }
}
