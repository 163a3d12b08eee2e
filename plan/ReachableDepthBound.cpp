/*
 * Keeps, per depth of prefix, masks of the candidates not yet known to be refused. The constructor
 * sizes every table from the geometry and sets the depth-0 masks to all candidates.
 * StartAfterCarriers must run once, while the check holds the carriers alone: it narrows those
 * masks with the check's own answers and records the carriers. LevelPassed then runs for each
 * accepted plan frequency and derives that depth's masks from its parent's. It uses the strikes
 * the parent's LookAhead kept, or strikes afresh.
 */
#include "plan/ReachableDepthBound.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

// The count of raster values in the half-open window [lo, hi). For example, lo 0, hi 1000 and step
// 300 give (999 / 300) + 1 = 4 values: 0, 300, 600 and 900. An empty or inverted window gives 0.
std::int64_t ReachableDepthBound::WindowValues(const PlanGeometry& geometry, int level, std::int64_t stepKhz) {
    const std::int64_t width = std::int64_t{geometry.hi[level]} - geometry.lo[level];
    return width <= 0 ? 0 : (width - 1) / stepKhz + 1;
}

std::vector<int> ReachableDepthBound::FieldWidths(const PlanGeometry& geometry, int stepKhz) {
    std::vector<int> widths;
    for (int level = 0; level < geometry.levels; ++level) {
        const std::int64_t values = WindowValues(geometry, level, stepKhz);
        // A level with no values, or with more than kMaxTracked, gets a one-bit field. The layout
        // of the words then stays the same whatever the window sizes.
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
    // -1 marks that no depth keeps strikes yet.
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
        // A tracked level with no values keeps an empty field. StartAfterCarriers then finds its
        // mask equal to the refused bits and reports it dead at depth 0.
        MasksAt(0)[m_fields.Word(level)] |= all << m_fields.Shift(level);
        if (level > 0 && (m_lo[level] < m_lo[level - 1] || m_hi[level] < m_hi[level - 1])) m_ascending = false;
    }
    // The sentinel lets the running minimum start at the top level.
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
    // Because the windows ascend, the level only rises with the cell, so a single pass fills the
    // table. For example, base 1000, step 100 and hi {1200, 1500} put cells 0 and 1 at level 0 and
    // cell 2 (1200) at level 1.
    if (m_ascending && m_levels > 0 && m_highestHi > m_cellBase) {
        const std::int64_t cells = (std::int64_t{m_highestHi} - m_cellBase) / m_stepKhz + 1;
        m_firstLevelInCell.assign(static_cast<std::size_t>(cells), 0);
        int level = 0;
        for (std::int64_t cell = 0; cell < cells; ++cell) {
            while (level < m_levels && std::int64_t{m_hi[level]} <= m_cellBase + cell * m_stepKhz) ++level;
            m_firstLevelInCell[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(std::min(level, m_levels - 1));
        }
    } else {
        // The table is left unbuilt here, so a walk that is not ascending never reads it.
        m_ascending = false;
    }
    m_edgeFrom = m_lowestFrom[0];
    if (m_levels > 0 && m_highestHi > m_edgeFrom) {
        // One byte per kHz from the lowest lo up to the highest hi.
        m_edgeAnswers.assign(static_cast<std::size_t>(std::int64_t{m_highestHi} - m_edgeFrom), 0);
    }
    // m_levels means that no dead level is known.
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
        // Each pass drops the lowest set bit. A mask of 0b1010 visits indices 1 and then 3.
        for (std::uint64_t rest = mask; rest != 0; rest &= rest - 1) {
            const int index = std::countr_zero(rest);
            t[m_k] = static_cast<std::int32_t>(m_lo[level] + index * m_stepKhz);
            p[m_k] = t[m_k] * 0.001;
            if (check.Extend(t, p)) {
                // An accepted trial is removed again, so the check keeps holding the carriers
                // alone for the next candidate.
                check.TruncateTo(m_k);
            } else {
                refused |= std::uint64_t{1} << index;
            }
        }
        m_fields.Clear(masks, level, refused);
        // Only the lowest such level is kept, because later levels are scanned after it.
        if (mask == refused && m_firstDead[0] == m_levels) m_firstDead[0] = level;
    }
    // Entry k is restored, as the header promises to callers.
    t[m_k] = keptT;
    p[m_k] = keptP;
    for (int i = 0; i < m_k; ++i) {
        m_carrierKhz[static_cast<std::size_t>(i)] = t[i];
        m_carrierLowest = std::min<std::int64_t>(m_carrierLowest, t[i]);
        m_carrierHighest = std::max<std::int64_t>(m_carrierHighest, t[i]);
    }
    // Pair strikes are planned only when the guard radius allows whole-kHz strikes.
    if (m_strikes) PlanPairStrikes();
    m_started = true;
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

void ReachableDepthBound::LevelPassed(int depth, const std::int32_t* t) {
    // Setting this to depth means that nothing is kept yet for the new prefix at this depth.
    m_keptUpTo[depth] = depth;
    m_nodeNumbers[static_cast<std::size_t>(depth)] = ++m_lastNodeNumber;
    // The pair table is built lazily, once this many nodes show the walk is long enough to pay for
    // it.
    if (m_lastNodeNumber == m_nodesBeforeTable && !m_pairsReady && !m_tableValues.empty()) BuildPairStrikes();
    const int parent = depth - 1;
    // A complete set has no later level that could be dead.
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
        // Words before the field of this level hold only earlier levels, which this depth no
        // longer keeps up to date.
        std::copy(parentMasks + firstWord, parentMasks + m_words, masks + firstWord);
        if (m_strikes) StrikeFor(masks, depth, m_levels - 1, t, m_k + depth);
    }
    const int firstDead = m_fields.FirstEmpty(masks, masks, depth, m_levels - 1);
    // A negative answer from FirstEmpty means that no level has emptied.
    m_firstDead[static_cast<std::size_t>(depth)] = firstDead < 0 ? m_levels : firstDead;
}
