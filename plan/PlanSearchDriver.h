#pragma once
// The depth-first walk of the plan search over its candidate sets. It visits
// the same sets in the same order as checking every set from count 1 would,
// and leaves the same results: g_planResult after every set, and the log,
// progress and warning as the operator finds them when the search returns.
// What it saves: a set shares its levels above the one that moved with the
// previous set, so the check resumes there; and the log rows and progress
// position, which every failing set would overwrite or empty again, are
// written when the search ends and, while it runs, every so many sets.
//
// The depth-first walk also passes over the rest of a prefix's subtree when
// some level below the prefix, up to the length of the partial plan held, can
// be passed by no set there (ReachableDepthBound): no set there can be
// complete or replace that plan (a later one of equal length would), so the
// search ends with the same plan, partial plan, exit and messages. It then
// examines fewer sets; a search cut short by its time limit or budget gets
// further than the stated one. When every set has been tried, the progress
// position is the one the stated search's last set leaves, worked out
// directly, as that set may lie in a subtree passed over.

#include "plan/IncrementalPlanCheck.h"
#include "plan/PlanGeometry.h"
#include "plan/PlanSearch.h"
#include "plan/PlanSearchSink.h"
#include "plan/PlanTimeLimit.h"
#include "plan/ReachableDepthBound.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The two walks over the candidate sets. DepthFirst: a set that fails at a
// level moves that level. SkipFlags (the entries for eleven and twelve
// carriers): it moves the level below the failing one first, so that level
// runs through its window against the failing prefix; the pair test scans the
// whole set every time; pause and stop requests are honoured between
// sets and g_planFound is raised on a plan.
enum class PlanWalk { DepthFirst, SkipFlags };

// Checks the request, lays out the levels and walks them; the entries run
// their searches through here.
PlanSearchOutcome RunPlanWalk(const PlanSearchRequest& request, PlanSearchSink& sink, PlanWalk walk);

class PlanSearchDriver {
public:
    PlanSearchDriver(const PlanGeometry& geometry, std::span<const double> carriers, const PlanSearchRequest& request,
                     PlanSearchSink& sink, PlanWalk walk = PlanWalk::DepthFirst);

    PlanSearchOutcome Run(const PlanTimeLimit& timeLimit);

private:
    static constexpr int kMaxCandidates = IncrementalPlanCheck::kMaxCount;

    enum class Retry { Passed, WindowEnd, Ended };
    Retry RetryLevel(int level, const PlanTimeLimit& timeLimit, PlanSearchOutcome& outcome);
    bool RepeatFailedSets(std::int64_t sets, const PlanTimeLimit& timeLimit, PlanSearchOutcome& outcome);
    std::int64_t RemainingValues(int level);
    std::int64_t ValuesAfter(int level, std::int64_t value) const;
    // False when the search ends before the next set, or before the last of
    // the next `sets` (m_exitBeforeSet says why).
    bool OpenSets(const PlanTimeLimit& timeLimit, PlanSearchOutcome& outcome, std::int64_t sets = 1);
    PlanSearchOutcome EndBeforeSet(PlanSearchOutcome outcome);
    int FindWideSpacedPairInWalkOrder();
    int Advance(int level);
    // Whether no set below the prefix of levels 0..depth-1 can change a result.
    bool IsHopeless(int depth) const;
    bool HopelessIfPassed();
    // The progress position at the last set the stated search examines when
    // it tries them all.
    int ProgressOfLastSet();
    void ShowSearchSoFar();
    void Restart(int index);
    int FindWideSpacedPairFrom(int changedFrom);
    bool IsWideSpacedPair(int a, int b) const;
    void RecordBestPrefix(int accepted);
    PlanSearchOutcome End(PlanSearchOutcome outcome, PlanExit exit, const char* message = nullptr);

    PlanWalk m_walk;
    PlanExit m_exitBeforeSet = PlanExit::Timeout;
    const PlanGeometry& m_geometry;
    const PlanSearchRequest& m_request;
    PlanSearchSink& m_sink;
    int m_k;
    int m_total;
    IncrementalPlanCheck m_check;

    // The candidate set: carriers first, then level L at k + L; in kHz and as
    // the check takes it (t * 0.001, set when the check reaches it).
    std::array<std::int32_t, kMaxCandidates> m_t{};
    std::array<double, kMaxCandidates> m_p{};
    // Candidates from this index on still hold values of levels that have
    // restarted since: Restart puts them back before they are used.
    int m_restartFrom = kMaxCandidates;

    // The pair test for 11,000 MHz spacings: per later member the first
    // member it pairs with, -1 for none; off when no two candidates of this
    // search can lie that far apart. Later members below m_widePairEnd.
    bool m_widePairsPossible = false;
    int m_widePairEnd = 0;
    std::array<int, kMaxCandidates> m_wideFrom{};

    // What the display shows once the search ends: the log emptied by a failed
    // set since the search began, the last progress position (-1: none).
    bool m_logEmptied = false;
    int m_progress = -1;
    // What the display was last given while the search runs, and the most
    // frequencies of a set accepted so far.
    bool m_failedSinceShown = false;
    int m_shownProgress = -1;
    int m_longestAccepted = 0;

    // Leading entries of g_planResult above 0; tracked while every candidate
    // is above 0 (then it is the length last written).
    bool m_allPositive = true;
    int m_held = 0;

    // Sets that fail at a level are followed in place by the level's next
    // values (see RetryLevel).
    bool m_retryInPlace = false;

    // Set when the walk passes over hopeless subtrees.
    std::optional<ReachableDepthBound> m_bound;
};
