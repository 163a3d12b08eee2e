#pragma once
// The plan search as the entries for eleven and twelve carriers run it: the
// same candidate sets in the same order as RunPlanSearch, but a rejected set
// raises a skip flag that moves the level below the failing one, so every
// value of that level is tried again with the failing prefix before the
// failing level moves on. It reaches the same plan, partial plan, log rows,
// progress and messages, and examines more candidate sets. Between candidate
// sets it honours g_planPauseRequest and g_planStopRequest; it raises
// g_planFound when a plan is complete.

#include "plan/PlanGeometry.h"
#include "plan/PlanSearch.h"
#include "plan/PlanSearchSink.h"

#include <array>
#include <cstdint>

constexpr int kSkipFlagCount = 128;

// The searched levels of a candidate set and the advance rule, set by set as
// stated (the reference search in the tests walks with it; the program's
// search takes the same steps in PlanSearchDriver's skip-flag walk). Flag x makes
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

// The later index b of the first pair found exactly 11,000 MHz apart (later
// minus earlier, in truncated kHz), scanning a = 0, 1, ... outermost and
// b = a + 1, ... inside; pairs whose later member is the last candidate are
// passed over. -1 when there is none. As in FindWideSpacedPair, an index of k
// or less is the carriers' conflict.
int FindWideSpacedPairInScanOrder(const double* candidates, int count);

// Walks with the incremental check and skips the sets that repeat a known
// failure one by one (clock, requests and budget are still read per set);
// the log and progress are written once, when it ends.
PlanSearchOutcome RunSkipFlagSearch(const PlanSearchRequest& request, PlanSearchSink& sink);
