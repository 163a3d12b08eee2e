#include "plan/ReachableDepthBound.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// The widest range of kHz the pair strikes map value by value (4 MB).
constexpr std::int64_t kMaxValueSpanKhz = std::int64_t{1} << 20;

}  // namespace

std::int64_t ReachableDepthBound::WindowValues(const PlanGeometry& geometry, int level, std::int64_t stepKhz) {
    const std::int64_t width = std::int64_t{geometry.hi[level]} - geometry.lo[level];
    return width <= 0 ? 0 : (width - 1) / stepKhz + 1;
}

std::vector<int> ReachableDepthBound::FieldWidths(const PlanGeometry& geometry, int stepKhz) {
    std::vector<int> widths;
    for (int level = 0; level < geometry.levels; ++level) {
        const std::int64_t values = WindowValues(geometry, level, stepKhz);
        widths.push_back(values >= 1 && values <= kMaxTracked ? static_cast<int>(values) : 1);
    }
    return widths;
}

ReachableDepthBound::ReachableDepthBound(const PlanGeometry& geometry, int carriers, int stepKhz, double guard)
    : m_levels(geometry.levels),
      m_fields(FieldWidths(geometry, stepKhz)),
      m_words(m_fields.Words()),
      m_k(carriers),
      m_stepKhz(stepKhz),
      m_guard(guard),
      m_radius(IncrementalPlanCheck::GuardRadius(guard)),
      // Within R of a member, a product lies well inside the window of kept
      // products (1 MHz beyond the prefix), and R is a whole kHz distance
      // the check's doubles agree with.
      m_strikes(m_radius >= 0 && m_radius <= 998),
      m_ascending(true),
      m_lo(geometry.lo),
      m_hi(geometry.hi),
      m_masks(static_cast<std::size_t>(geometry.levels + 1) * static_cast<std::size_t>(m_words), 0),
      m_keptStrikes(static_cast<std::size_t>(geometry.levels + 1) * (kKeptLevels + 1) * kMaxTracked *
                    static_cast<std::size_t>(m_words)) {
    m_keptUpTo.fill(-1);
    if (m_strikes) {
        m_narrowKeys.resize(static_cast<std::size_t>(m_levels + 1) * static_cast<std::size_t>(m_levels));
        m_narrowStrikes.resize(m_narrowKeys.size() * static_cast<std::size_t>(m_words));
    }
    for (int level = 0; level < m_levels; ++level) {
        const std::int64_t values = WindowValues(geometry, level, m_stepKhz);
        m_tracked[level] = values <= kMaxTracked;
        // An untracked level has a field of one bit, kept set: nothing is
        // struck there, and the tests over levels need not ask.
        const std::uint64_t all = values == 0 ? 0 : (std::uint64_t{1} << m_fields.Width(level)) - 1;
        MasksAt(0)[m_fields.Word(level)] |= all << m_fields.Shift(level);
        if (level > 0 && (m_lo[level] < m_lo[level - 1] || m_hi[level] < m_hi[level - 1])) m_ascending = false;
    }
    m_lowestFrom[m_levels] = std::numeric_limits<std::int32_t>::max();
    for (int level = m_levels - 1; level >= 0; --level) {
        m_lowestFrom[level] = std::min(m_lowestFrom[level + 1], m_lo[level]);
        m_highestHi = std::max(m_highestHi, m_hi[level]);
    }
    for (int level = 0; level < m_levels; ++level) {
        m_highestUpTo[level] = level == 0 ? m_hi[0] : std::max(m_highestUpTo[level - 1], m_hi[level]);
    }
    // Per cell of one raster step from the lowest window: the first level
    // whose window reaches into the cell.
    m_cellBase = m_lowestFrom[0];
    if (m_ascending && m_levels > 0 && m_highestHi > m_cellBase) {
        const std::int64_t cells = (std::int64_t{m_highestHi} - m_cellBase) / m_stepKhz + 1;
        m_firstLevelInCell.assign(static_cast<std::size_t>(cells), 0);
        int level = 0;
        for (std::int64_t cell = 0; cell < cells; ++cell) {
            while (level < m_levels && std::int64_t{m_hi[level]} <= m_cellBase + cell * m_stepKhz) ++level;
            m_firstLevelInCell[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(std::min(level, m_levels - 1));
        }
    } else {
        m_ascending = false;
    }
    m_edgeFrom = m_lowestFrom[0];
    if (m_levels > 0 && m_highestHi > m_edgeFrom) {
        m_edgeAnswers.assign(static_cast<std::size_t>(std::int64_t{m_highestHi} - m_edgeFrom), 0);
    }
    m_firstDead.fill(m_levels);
}

void ReachableDepthBound::StartAfterCarriers(IncrementalPlanCheck& check, std::int32_t* t, double* p) {
    const std::int32_t keptT = t[m_k];
    const double keptP = p[m_k];
    std::uint64_t* masks = MasksAt(0);
    for (int level = 0; level < m_levels; ++level) {
        if (!m_tracked[level]) continue;
        const std::uint64_t mask = m_fields.Get(masks, level);
        std::uint64_t refused = 0;
        for (std::uint64_t rest = mask; rest != 0; rest &= rest - 1) {
            const int index = std::countr_zero(rest);
            t[m_k] = static_cast<std::int32_t>(m_lo[level] + index * m_stepKhz);
            p[m_k] = t[m_k] * 0.001;
            if (check.Extend(t, p)) {
                check.TruncateTo(m_k);
            } else {
                refused |= std::uint64_t{1} << index;
            }
        }
        m_fields.Clear(masks, level, refused);
        if (mask == refused && m_firstDead[0] == m_levels) m_firstDead[0] = level;
    }
    t[m_k] = keptT;
    p[m_k] = keptP;
    for (int i = 0; i < m_k; ++i) {
        m_carrierKhz[static_cast<std::size_t>(i)] = t[i];
        m_carrierLowest = std::min<std::int64_t>(m_carrierLowest, t[i]);
        m_carrierHighest = std::max<std::int64_t>(m_carrierHighest, t[i]);
    }
    if (m_strikes) PlanPairStrikes();
    m_started = true;
}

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

int ReachableDepthBound::FirstLevelHolding(std::int64_t khz) const {
    for (int level = 0; level < m_levels; ++level) {
        if (m_lo[level] <= khz && khz < m_hi[level]) return level;
    }
    return m_levels;
}

int ReachableDepthBound::LastLevelHolding(std::int64_t khz) const {
    for (int level = m_levels - 1; level >= 0; --level) {
        if (m_lo[level] <= khz && khz < m_hi[level]) return level;
    }
    return -1;
}

int ReachableDepthBound::CarrierColumn(std::int64_t khz) const {
    for (int i = 0; i < m_k; ++i) {
        if (m_carrierKhz[static_cast<std::size_t>(i)] == khz) return i;
    }
    return -1;
}

bool ReachableDepthBound::StrikeFromTable(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t v,
                                          int column, Targets targets) const {
    const int row = ValueRow(v);
    if (!InTable(row, column)) return false;
    ApplySpans(masks, fromLevel, toLevel, m_pairs[static_cast<std::size_t>(targets)].Spans(row, column));
    return true;
}

void ReachableDepthBound::LevelPassed(int depth, const std::int32_t* t) {
    m_keptUpTo[depth] = depth;
    m_nodeNumbers[static_cast<std::size_t>(depth)] = ++m_lastNodeNumber;
    if (m_lastNodeNumber == m_nodesBeforeTable && !m_tableValues.empty()) BuildPairStrikes();
    const int parent = depth - 1;
    if (depth == m_levels) {
        m_firstDead[static_cast<std::size_t>(depth)] = m_levels;
        return;
    }
    std::uint64_t* masks = MasksAt(depth);
    const std::uint64_t* parentMasks = MasksAt(parent);
    const std::uint64_t* strikes = StrikesTriedAtParent(depth, t);
    const int firstWord = m_fields.Word(depth);
    if (strikes != nullptr) {
        for (int word = firstWord; word < m_words; ++word) masks[word] = parentMasks[word] & strikes[word];
    } else {
        std::copy(parentMasks + firstWord, parentMasks + m_words, masks + firstWord);
        if (m_strikes) StrikeFor(masks, depth, m_levels - 1, t, m_k + depth);
    }
    const int firstDead = m_fields.FirstEmpty(masks, masks, depth, m_levels - 1);
    m_firstDead[static_cast<std::size_t>(depth)] = firstDead < 0 ? m_levels : firstDead;
}

// The node's last member was tried at its parent's LookAhead as a candidate
// of the parent's own level, against the same prefix: what it struck then
// (each member's pairs, its own and its doubles with the carriers) is what
// it strikes now.
const std::uint64_t* ReachableDepthBound::StrikesTriedAtParent(int depth, const std::int32_t* t) const {
    const int parent = depth - 1;
    const int level = depth - 1;
    if (parent < 1 || m_childStrikesNode[static_cast<std::size_t>(parent)] !=
                          m_nodeNumbers[static_cast<std::size_t>(parent)]) {
        return nullptr;
    }
    const std::int64_t bit = (std::int64_t{t[m_k + level]} - m_lo[level]) / m_stepKhz;
    if (bit < 0 || bit >= kMaxTracked) return nullptr;
    return &m_keptStrikes[KeptIndex(parent, level, static_cast<int>(bit))];
}

int ReachableDepthBound::LookAhead(int depth, std::int32_t* t, int lastLevel) {
    lastLevel = std::min(lastLevel, m_levels - 1);
    if (!m_strikes || depth >= m_levels || depth + 1 > lastLevel) return m_levels;
    const int count = m_k + depth + 1;
    const std::int32_t kept = t[count - 1];
    int& firstDead = m_firstDead[static_cast<std::size_t>(depth)];
    const int lastTried = std::min(lastLevel - 1, depth + kLookAheadLevels - 1);
    // Per word of the later levels: the candidates that some candidate left
    // leaves standing (each word is written before it is read).
    std::array<std::uint64_t, kPlanMaxLevels> reached;
    std::uint64_t* masks = MasksAt(depth);
    const int lastWord = m_fields.Word(lastLevel);
    for (int level = depth; level <= lastTried && level < firstDead; ++level) {
        if (!m_tracked[level]) continue;
        // A candidate of a later level is tried against the prefix alone, in
        // the slot of level `depth`: the levels between only add members, so
        // what it strikes here it also strikes in any set that passes them.
        const int firstWord = m_fields.Word(level + 1);
        std::fill(reached.begin() + firstWord, reached.begin() + lastWord + 1, std::uint64_t{0});
        // The candidates of the levels after the node's were tried at its
        // parent against the prefix without its last member: what they struck
        // then, they strike now, and the last member adds its own share. What
        // they strike now is kept for the node's children in turn.
        if (depth > 0 && level == m_keptUpTo[depth - 1] + 1) KeepForParent(depth, level, t);
        const bool fromParent = depth > 0 && level <= m_keptUpTo[depth - 1];
        const std::int64_t member = depth > 0 ? t[count - 2] : 0;
        const int memberColumn = fromParent && m_pairsReady ? ValueColumn(member) : -1;
        // A member at or below the level's window: every candidate's pair
        // with it is in the table (InTable holds).
        const bool memberBelowLevel = member <= m_lo[level];
        const PairStrikeTable& laterPairs = m_pairs[static_cast<std::size_t>(Targets::Later)];
        const std::uint64_t candidates = m_fields.Get(masks, level);
        std::uint64_t hopeless = 0;
        // The masks keep their spare bits clear: what a candidate leaves of
        // them is tested word by word.
        std::array<std::uint64_t, kPlanMaxLevels> spares;
        m_fields.SparesOf(level + 1, lastLevel, spares.data());
        for (std::uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
            const int bit = std::countr_zero(rest);
            const std::int64_t u = m_lo[level] + bit * m_stepKhz;
            t[count - 1] = static_cast<std::int32_t>(u);
            // What u strikes is kept for every later level, for the node's
            // children (their own strikes when u is one of them, their
            // LookAhead's start otherwise); hope is judged up to lastLevel.
            std::uint64_t* strikes = &m_keptStrikes[KeptIndex(depth, level, bit)];
            if (fromParent) {
                const std::uint64_t* kept = &m_keptStrikes[KeptIndex(depth - 1, level, bit)];
                std::copy(kept + firstWord, kept + m_words, strikes + firstWord);
                const int row = memberColumn >= 0 ? ValueRow(u) : -1;
                if (row >= 0 && (memberBelowLevel || InTable(row, memberColumn))) {
                    ApplySpans(strikes, level + 1, m_levels - 1, laterPairs.Spans(row, memberColumn));
                } else {
                    StrikeWithMember(strikes, level + 1, m_levels - 1, u, member, true, Targets::Later);
                }
            } else {
                std::fill(strikes + firstWord, strikes + m_words, ~std::uint64_t{0});
                StrikeFor(strikes, level + 1, m_levels - 1, t, count);
            }
            std::uint64_t missing = 0;
            for (int word = firstWord; word <= lastWord; ++word) {
                missing |= m_fields.Missing(strikes[word] & masks[word], word, spares[word]);
            }
            if (missing != 0) {
                // No set through this candidate gets as deep as lastLevel.
                hopeless |= std::uint64_t{1} << bit;
                ++m_withoutHope;
                continue;
            }
            for (int word = firstWord; word <= lastWord; ++word) reached[word] |= strikes[word];
        }
        m_fields.Clear(masks, level, hopeless);
        if (level == depth) m_childStrikesNode[static_cast<std::size_t>(depth)] = m_nodeNumbers[static_cast<std::size_t>(depth)];
        if (level > depth && m_keptUpTo[depth] == level - 1) m_keptUpTo[depth] = level;
        if (candidates == hopeless) {
            firstDead = std::min(firstDead, level);
            break;
        }
        // Every set that gets past this level takes one of the candidates
        // left, and each of those strikes what it did not leave: a candidate
        // of a deeper level that none left is refused or without hope.
        for (int word = firstWord; word <= lastWord; ++word) {
            masks[word] &= reached[word] | ~m_fields.RangeBits(word, level + 1, lastLevel);
        }
        const int empty = m_fields.FirstEmpty(masks, masks, level + 1, lastLevel);
        if (empty >= 0) firstDead = std::min(firstDead, empty);
    }
    SupportFromNarrowLevels(depth, t, lastLevel, firstDead);
    t[count - 1] = kept;
    return firstDead;
}

void ReachableDepthBound::KeepForParent(int depth, int level, std::int32_t* t) {
    const int parent = depth - 1;
    if (level - parent > kKeptLevels || m_keptUpTo[parent] <= parent || level >= m_levels - 1) return;
    // The parent's prefix with a candidate of `level` as its newest member,
    // in the slot of the node's own last member.
    const int count = m_k + depth;
    const std::int32_t member = t[count - 1];
    const int firstWord = m_fields.Word(level + 1);
    for (std::uint64_t rest = m_fields.Get(MasksAt(parent), level); rest != 0; rest &= rest - 1) {
        const int bit = std::countr_zero(rest);
        t[count - 1] = static_cast<std::int32_t>(m_lo[level] + bit * m_stepKhz);
        std::uint64_t* strikes = &m_keptStrikes[KeptIndex(parent, level, bit)];
        std::fill(strikes + firstWord, strikes + m_words, ~std::uint64_t{0});
        StrikeFor(strikes, level + 1, m_levels - 1, t, count);
    }
    t[count - 1] = member;
    m_keptUpTo[parent] = level;
}

// A later level with few candidates left: every set that gets as deep as
// lastLevel takes one of them, and each of those strikes candidates of the
// other levels, earlier ones included (the check tests every product against
// every protected member, whichever joined first). A candidate of another
// level that every one of them strikes is taken out.
void ReachableDepthBound::SupportFromNarrowLevels(int depth, std::int32_t* t, int lastLevel, int& firstDead) {
    const int lastNarrow = std::min(lastLevel, depth + kLookAheadLevels + kNarrowLevels - 1);
    std::uint64_t* masks = MasksAt(depth);
    for (int level = depth + kLookAheadLevels; level <= lastNarrow && level < firstDead; ++level) {
        if (!m_tracked[level]) continue;
        const std::uint64_t candidates = m_fields.Get(masks, level);
        // One bit, without the library call std::has_single_bit makes on a
        // processor taken without its popcount instruction.
        if (candidates == 0 || (candidates & (candidates - 1)) != 0) continue;
        // The strikes leave the level's own field whole, so its one
        // candidate holds it.
        const std::uint64_t* strikes = StrikesOfNarrowLevel(depth, level, t);
        if (!m_fields.AllHeld(masks, strikes, depth, lastLevel)) {
            m_fields.Clear(masks, level, candidates);
            ++m_withoutHope;
            firstDead = std::min(firstDead, level);
            return;
        }
        for (int word = m_fields.Word(depth); word <= m_fields.Word(lastLevel); ++word) {
            masks[word] &= strikes[word] | ~m_fields.RangeBits(word, depth, lastLevel);
        }
        const int empty = m_fields.FirstEmpty(masks, masks, depth, lastLevel);
        if (empty >= 0) firstDead = std::min(firstDead, empty);
    }
}

// What the one candidate w left in `level` strikes against the prefix of the
// node at `depth`: the candidates of the levels before it that would join
// before w, and of those after it. A parent that had w alone there too did
// most of the work; the node's last member adds its share.
const std::uint64_t* ReachableDepthBound::StrikesOfNarrowLevel(int depth, int level, std::int32_t* t) {
    const int count = m_k + depth + 1;
    const std::int64_t w = m_lo[level] + std::countr_zero(m_fields.Get(MasksAt(depth), level)) * m_stepKhz;
    NarrowKey& key = m_narrowKeys[NarrowIndex(depth, level)];
    std::uint64_t* strikes = &m_narrowStrikes[NarrowIndex(depth, level) * static_cast<std::size_t>(m_words)];
    const NarrowKey& parentKey = m_narrowKeys[NarrowIndex(depth - 1, level)];
    const int firstWord = m_fields.Word(depth);
    if (parentKey.khz == w && parentKey.node == m_nodeNumbers[static_cast<std::size_t>(depth - 1)]) {
        const std::uint64_t* parentStrikes =
            &m_narrowStrikes[NarrowIndex(depth - 1, level) * static_cast<std::size_t>(m_words)];
        std::copy(parentStrikes + firstWord, parentStrikes + m_words, strikes + firstWord);
        StrikeWithMember(strikes, depth, level - 1, w, t[count - 2], true, Targets::Earlier);
        StrikeWithMember(strikes, level + 1, m_levels - 1, w, t[count - 2], true, Targets::Later);
    } else {
        std::fill(strikes + firstWord, strikes + m_words, ~std::uint64_t{0});
        const std::int32_t kept = t[count - 1];
        t[count - 1] = static_cast<std::int32_t>(w);
        StrikeFor(strikes, depth, level - 1, t, count, Targets::Earlier);
        StrikeFor(strikes, level + 1, m_levels - 1, t, count, Targets::Later);
        t[count - 1] = kept;
    }
    key = {w, m_nodeNumbers[static_cast<std::size_t>(depth)]};
    return strikes;
}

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
