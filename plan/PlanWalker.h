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
//
// A long depth-first walk stops after so many sets for PlanSearchSplit, which
// runs the rest of it as subtrees, each walked by a walker of its own thread
// below a fixed prefix (a part of the walk), and merges what they found.

#include "plan/IncrementalPlanCheck.h"
#include "plan/PlanGeometry.h"
#include "plan/PlanResult.h"
#include "plan/PlanSearchRequest.h"
#include "plan/PlanSearchSink.h"
#include "plan/PlanTimeLimit.h"
#include "plan/ReachableDepthBound.h"
#include "plan/SubtreeShare.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

class PlanWalker {
public:
    PlanWalker(const PlanGeometry& geometry, std::span<const double> carriers, const PlanSearchRequest& request,
               PlanSearchSink& sink, PlanWalk walk = PlanWalk::DepthFirst);

    PlanSearchOutcome Run(const PlanTimeLimit& timeLimit);

    // Whether the walk passes over hopeless subtrees: only such a walk may be
    // split, as its parts keep the longest prefix each reaches.
    bool CanSplit() const { return m_bound.has_value(); }
    // Run returns, with the sets examined so far, at the first set after
    // `sets` but the search's first (the carriers passed), holding a prefix
    // of at least `depth` levels: the rest of the walk is then split
    // (CanSplit must hold).
    void StopForSplitAfter(std::int64_t sets, int depth) {
        m_splitAfterSets = sets;
        m_splitDepth = depth;
    }
    bool StoppedForSplit() const { return m_stoppedForSplit; }
    // Where the walk stopped: the prefix of levels 0..PrefixDepth() - 1, in
    // kHz; below the level that moved last, they hold their first values.
    int PrefixDepth() const { return m_floor; }
    const std::int32_t* LevelValues() const { return &m_t[static_cast<std::size_t>(m_k)]; }

    // Walks on below the prefix the walk stopped at, as the first part of a
    // split search; g_planResult keeps its best prefix, of length Recorded().
    PlanSearchOutcome RunRestOfPrefix(SubtreeShare& share, const PlanTimeLimit& timeLimit);
    // Walks the subtree below `prefix` (levels 0 up to its size) as part
    // `part` of a split search, keeping the last of its longest accepted
    // prefixes (if as long as any the share knew) in `record`, of length
    // Recorded(); g_planResult is left alone. Exhausted when its sets are
    // tried; Found; Timeout; or Stopped when the stop request was raised or
    // the share gave it up.
    PlanSearchOutcome RunSubtree(int part, std::span<const std::int32_t> prefix, PlanResult& record,
                                 SubtreeShare& share, const PlanTimeLimit& timeLimit);
    // Builds, before the walker takes a part, the tables its walk would
    // build as it goes (the bound's masks after the carriers, its table of
    // pair strikes): a thread that cannot have them then takes no part.
    void BuildTablesBeforeParts();
    int Recorded() const { return m_recorded; }
    // The progress position of the last set the walk examined (-1: none).
    int LastProgress() const { return m_progress; }
    // Sets its bound took out one by one over all its parts.
    std::int64_t CandidatesWithoutHope() const { return m_bound ? m_bound->CandidatesWithoutHope() : 0; }

    // Ends a split search: what the operator finds, given the merged exit
    // (g_planResult holds the merged plan), the progress position of a
    // search cut short and, when a part failed, the message that says so.
    // Run only by the walker the search began with.
    PlanSearchOutcome EndSplit(PlanSearchOutcome outcome, PlanExit exit, int progress,
                               const char* failure = nullptr);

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
    // A part tells the others of the sets it examined since it last did.
    void ShareSets(const PlanSearchOutcome& outcome);
    PlanSearchOutcome End(PlanSearchOutcome outcome, PlanExit exit, const char* message = nullptr);
    bool SplitDue(const PlanSearchOutcome& outcome, int moved) const;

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

    // Where accepted prefixes go (g_planResult but in a later part of a split
    // search), and the length of the one held there.
    PlanResult* m_result = &g_planResult;
    int m_recorded = 0;

    // The split: the sets after which the walk stops for it, whether it did,
    // and, while the walk is a part of a split search, what the parts share,
    // which part this is (-1 for the first) and the levels below m_floor that
    // stay fixed.
    std::optional<std::int64_t> m_splitAfterSets;
    int m_splitDepth = 1;
    bool m_stoppedForSplit = false;
    SubtreeShare* m_share = nullptr;
    int m_part = -1;
    int m_floor = 0;
    std::int64_t m_setsShared = 0;  // of the part's sets, those told to the share
};
