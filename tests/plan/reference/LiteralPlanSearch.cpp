/*
 * Runs the plan search by plain enumeration. CandidateTuple keeps the carriers fixed and steps the
 * levels like an odometer over each level's [lo, hi) window on the kHz raster. Each set goes first
 * through LiteralWidePairScan and then through CheckPlanPrefixTo, counting candidates from 1
 * upward. A failure at some level advances that level at once, which passes over every set sharing
 * the earlier levels. Before each set the time limit and the optional budget are checked.
 * BeginPlanSearch must succeed first, since the tuple holds a reference to the geometry it
 * returns.
 */
#include "reference/LiteralPlanSearch.h"

#include "reference/LiteralPairScan.h"

#include "plan/IntermodCheck.h"
#include "plan/PlanGeometry.h"
#include "plan/PlanResult.h"
#include "platform/Clock.h"
#include "platform/UtcMinutes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace plantest {

namespace {

// The tuple and the candidate array both hold the carriers followed by the levels, so they are
// sized for the largest count of each.
constexpr int kMaxCandidates = kPlanMaxCarriers + kPlanMaxLevels;
// Applies only when the request gives no limit in seconds.
constexpr std::int64_t kTimeLimitMinutes = 20;

const char* const kCannotFind = "Cannot find!";
const char* const kCarriersConflict = "Interference frequency interference itself!";

// Whole clock minutes since the search began, or monotonic time against a
// limit in seconds when one was given.
class TimeLimit {
public:
    // Both start readings are taken here, so the limit counts from when the search builds this
    // object. With a limit of 1.5 seconds it is reached once 1500 monotonic milliseconds have
    // passed.
    explicit TimeLimit(std::optional<double> limitSeconds)
        : m_limitSeconds(limitSeconds),
          m_startMinutes(platform::MinutesSinceEpoch(platform::CurrentClock().UtcNow())),
          m_startMs(platform::CurrentClock().MonotonicMs()) {}

    bool Reached() const {
        const platform::Clock& clock = platform::CurrentClock();
        if (m_limitSeconds) return static_cast<double>(clock.MonotonicMs() - m_startMs) >= *m_limitSeconds * 1000;
        return platform::MinutesSinceEpoch(clock.UtcNow()) - m_startMinutes >= kTimeLimitMinutes;
    }

private:
    std::optional<double> m_limitSeconds;
    std::int64_t m_startMinutes;
    std::int64_t m_startMs;
};

// The candidate tuple: carriers in t[0..k-1] (fixed), level L in t[k + L].
class CandidateTuple {
public:
    // Carriers go from MHz to whole kHz by truncation toward zero. Each level starts at the low
    // edge of its window.
    CandidateTuple(const PlanGeometry& geometry, std::span<const double> carriers, int stepKhz)
        : m_geometry(geometry), m_k(static_cast<int>(carriers.size())), m_stepKhz(stepKhz) {
        for (int j = 0; j < m_k; ++j) m_t[j] = static_cast<std::int32_t>(carriers[j] * 1000);
        for (int level = 0; level < m_geometry.levels; ++level) m_t[m_k + level] = m_geometry.lo[level];
    }

    int Size() const { return m_k + m_geometry.levels; }

    // Converts back to MHz; for example, 470100 kHz becomes 470.1.
    void Fill(double* candidates) const {
        for (int j = 0; j < Size(); ++j) candidates[j] = m_t[j] * 0.001;
    }

    // Moves level L to its next value and restarts every deeper level; moves
    // the level above when L has none. False when level 0 has none.
    bool Advance(int level) {
        for (; level >= 0; --level) {
            // Widened to 64 bits so that adding the step cannot overflow before the comparison.
            const std::int64_t next = std::int64_t{m_t[m_k + level]} + m_stepKhz;
            // The high edge is exclusive. With lo 470000, hi 470300 and step 100, the level takes
            // 470000, 470100 and 470200, and then the level above moves.
            if (next < m_geometry.hi[level]) {
                m_t[m_k + level] = static_cast<std::int32_t>(next);
                // Resetting the deeper levels to their low edges keeps the order lexicographic, so
                // no set is visited twice.
                for (int deeper = level + 1; deeper < m_geometry.levels; ++deeper) {
                    m_t[m_k + deeper] = m_geometry.lo[deeper];
                }
                return true;
            }
        }
        // Also reached when called with -1. This happens when the set holds no candidates: the
        // prefix loop does not run, failedLevel stays -1, and the search ends Exhausted.
        return false;
    }

private:
    const PlanGeometry& m_geometry;
    int m_k;
    int m_stepKhz;
    std::array<std::int32_t, kMaxCandidates> m_t{};
};

}  // namespace

PlanSearchOutcome RunLiteralPlanSearch(const PlanSearchRequest& request, PlanSearchSink& sink) {
    PlanSearchOutcome outcome;
    // On failure BeginPlanSearch has already filled the outcome, which is returned unchanged.
    const std::optional<PlanGeometry> geometry = BeginPlanSearch(request, outcome);
    if (!geometry) return outcome;
    const int m = geometry->levels;
    const int k = static_cast<int>(request.carriers.size());
    const TimeLimit timeLimit(request.limitSeconds);

    CandidateTuple tuple(*geometry, request.carriers, request.stepKhz);
    const int total = tuple.Size();
    std::array<double, kMaxCandidates> candidates{};

    for (;;) {
        if (timeLimit.Reached()) {
            sink.MessageShown(kCannotFind);
            outcome.exit = PlanExit::Timeout;
            return outcome;
        }
        // The budget is checked before counting, so candidateSets never exceeds it. With a budget
        // of 3, three sets are examined and the fourth pass returns Budget.
        if (request.maxCandidateSets && outcome.candidateSets >= *request.maxCandidateSets) {
            outcome.exit = PlanExit::Budget;
            return outcome;
        }
        ++outcome.candidateSets;
        tuple.Fill(candidates.data());

        int failedLevel = -1;
        const int banned = LiteralWidePairScan(candidates.data(), total, k, m);
        // Index k is level 0. A later member at index k or below therefore pairs carriers with
        // each other or with level 0, and the search ends as Itself.
        if (banned >= 0) {
            if (banned <= k) {
                sink.MessageShown(kCarriersConflict);
                outcome.exit = PlanExit::Itself;
                return outcome;
            }
            // Converts the later member's candidate index into its level index, which Advance then
            // moves.
            failedLevel = banned - k;
        } else {
            for (int i = 1; i <= total; ++i) {
                if (CheckPlanPrefixTo(i, candidates.data(), k, request.guard, sink)) {
                    // For example, a prefix of 3 out of 7 candidates reports 42.
                    sink.ProgressChanged(100 * i / total);
                    if (i == total) {
                        outcome.exit = PlanExit::Found;
                        return outcome;
                    }
                    continue;
                }
                // The log is emptied at every failing prefix.
                sink.LogCleared();
                // A prefix of carriers alone fails whatever the levels hold, so no further set can
                // pass.
                if (i <= k) {
                    sink.MessageShown(kCarriersConflict);
                    outcome.exit = PlanExit::Itself;
                    return outcome;
                }
                // The failing prefix of i candidates ends at index i-1. For example, with k = 2
                // and i = 5 the failing level is 2.
                failedLevel = i - 1 - k;
                break;
            }
        }

        // Every set that shares levels 0 to failedLevel fails the same way.
        if (!tuple.Advance(failedLevel)) {
            outcome.exit = PlanExit::Exhausted;
            return outcome;
        }
    }
}

}  // namespace plantest
