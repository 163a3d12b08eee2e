/*
 * Steps an odometer whose level L runs from lo[L] by raster while below hi[L]. AdvanceFrom picks
 * the level that moves, innermost first, and EnterFrom resets every deeper level to lo. An empty
 * window found while entering calls AdvanceFrom on the level above, so the two alternate until a
 * whole set stands or level 0 runs out.
 */
#include "plan/SkipFlagCursor.h"

SkipFlagCursor::SkipFlagCursor(const PlanGeometry& geometry, int raster)
    : m_levels(geometry.levels), m_raster(raster), m_lo(geometry.lo), m_hi(geometry.hi) {}

void SkipFlagCursor::SetFlag(int index) {
    if (index >= 0 && index < kSkipFlagCount) m_flags[static_cast<std::size_t>(index)] = true;
}

bool SkipFlagCursor::Start() { return m_levels > 0 && EnterFrom(0); }

bool SkipFlagCursor::Advance() {
    const int reenter = AdvanceFrom(m_levels - 1);
    return reenter >= 0 && EnterFrom(reenter);
}

bool SkipFlagCursor::EnterFrom(int level) {
    while (level < m_levels) {
        m_value[level] = m_lo[level];
        if (m_lo[level] < m_hi[level]) {
            ++level;
            continue;
        }
        if (level == 0) return false;
        level = AdvanceFrom(level - 1);
        if (level < 0) return false;
    }
    return true;
}

// The level after the one that moved (the first to enter again), or -1.
int SkipFlagCursor::AdvanceFrom(int level) {
    for (; level >= 1; --level) {
        // With three levels and flag 0 raised, level 2 checks flags from 0 and is passed over;
        // level 1 checks from 1, finds none, and moves.
        if (AnyFlagFrom(m_levels - 1 - level)) continue;
        const std::int64_t next = m_value[level] + m_raster;
        if (next < m_hi[level]) {
            m_value[level] = static_cast<std::int32_t>(next);
            return level + 1;
        }
    }
    const std::int64_t next = m_value[0] + m_raster;
    if (next >= m_hi[0]) return -1;
    m_value[0] = static_cast<std::int32_t>(next);
    return 1;
}

bool SkipFlagCursor::AnyFlagFrom(int index) const {
    for (int x = index < 0 ? 0 : index; x < m_levels && x < kSkipFlagCount; ++x) {
        if (m_flags[static_cast<std::size_t>(x)]) return true;
    }
    return false;
}
