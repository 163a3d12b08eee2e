#pragma once
// Steps through the candidate sets of the plan search as the entries for
// eleven and twelve carriers do: a rejected set raises a skip flag that moves
// the level below the failing one first.

#include "plan/PlanGeometry.h"

#include <array>
#include <cstdint>

constexpr int kSkipFlagCount = 128;

// The searched levels of a candidate set and the advance rule, set by set as
// stated (the reference search in the tests walks with it; the program's
// search takes the same steps in PlanWalker's skip-flag walk). Flag x makes
// level m - 2 - x the level that moves; with no flag the innermost one moves.
class SkipFlagCursor {
public:
    // Level L takes geometry.lo[L], + raster, ... while below geometry.hi[L].
    SkipFlagCursor(const PlanGeometry& geometry, int raster);

    // Enters every level at its first value. False when there is no set.
    bool Start();

    void ClearFlags() { m_flags.fill(false); }
    // Indices outside 0..127 are ignored.
    void SetFlag(int index);

    // Moves on to the next candidate set: from the innermost level outward,
    // a level is passed over while a flag from m - 1 - L to m - 1 is raised,
    // and otherwise moves one raster step; the deeper levels start again (an
    // empty window hands the move to the level above, flags still in force).
    // Level 0 moves regardless of flags. False when level 0 leaves its window.
    bool Advance();

    std::int32_t Value(int level) const { return m_value[static_cast<std::size_t>(level)]; }
    int Levels() const { return m_levels; }

private:
    bool EnterFrom(int level);
    int AdvanceFrom(int level);
    bool AnyFlagFrom(int index) const;

    int m_levels;
    std::int64_t m_raster;
    std::array<std::int32_t, kPlanMaxLevels> m_lo{};
    std::array<std::int32_t, kPlanMaxLevels> m_hi{};
    std::array<std::int32_t, kPlanMaxLevels> m_value{};
    std::array<bool, kSkipFlagCount> m_flags{};
};
