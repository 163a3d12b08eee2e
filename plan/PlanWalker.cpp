#include "plan/PlanWalker.h"

#include "plan/PlanFlags.h"
#include "plan/WideSpacing.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <limits>
#include <thread>

namespace {

const char* const kCannotFind = "Cannot find!";
const char* const kCarriersConflict = "Interference frequency interference itself!";

constexpr auto kPauseTestInterval = std::chrono::milliseconds(20);

// A part of a split search tells the others of its sets in batches of this
// many (a power of two): the display follows them all without a shared
// write per set.
constexpr std::int64_t kSetsBetweenShares = std::int64_t{1} << 14;

}  // namespace

PlanWalker::PlanWalker(const PlanGeometry& geometry, std::span<const double> carriers,
                       const PlanSearchRequest& request, PlanSearchSink& sink, PlanWalk walk)
    : m_walk(walk),
      m_geometry(geometry),
      m_request(request),
      m_sink(sink),
      m_k(static_cast<int>(carriers.size())),
      m_total(m_k + geometry.levels),
      m_check(IncrementalPlanCheck::ForPlanLevels(geometry, m_k, request.guard)) {
    for (int j = 0; j < m_k; ++j) m_t[j] = static_cast<std::int32_t>(carriers[j] * 1000);
    for (int level = 0; level < geometry.levels; ++level) m_t[m_k + level] = geometry.lo[level];

    std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
    std::int64_t highest = std::numeric_limits<std::int64_t>::min();
    for (int j = 0; j < m_k; ++j) {
        lowest = std::min<std::int64_t>(lowest, m_t[j]);
        highest = std::max<std::int64_t>(highest, m_t[j]);
    }
    for (int level = 0; level < geometry.levels; ++level) {
        lowest = std::min<std::int64_t>(lowest, geometry.lo[level]);
        highest = std::max<std::int64_t>(highest, geometry.hi[level]);
    }
    // A truncated spacing of 11,000,000 kHz needs candidates at least that
    // far apart in whole kHz (less one for the truncation).
    const bool widePairsTested = m_walk == PlanWalk::SkipFlags || !(m_k == 0 && geometry.levels < 14);
    m_widePairsPossible = widePairsTested && highest - lowest >= kWideSpacingKhz - 1;
    // A pair that ends at the last candidate is passed over.
    m_widePairEnd = m_total - 1;
    m_allPositive = lowest > 0;
    // Retrying a level in place skips the pair test and writes g_planResult
    // once for a run of equal prefixes; both hold only under these terms.
    m_retryInPlace = !m_widePairsPossible && m_allPositive;
    // Passing over subtrees relies on the held length being tracked and on
    // every set being checked from its prefix (no pair test).
    if (m_walk == PlanWalk::DepthFirst && m_retryInPlace && !request.everyCandidateSet) {
        m_bound.emplace(geometry, m_k, request.stepKhz, request.guard);
        m_check.SetCandidatesPrescreened(m_bound->StrikesProducts());
    }
}

PlanSearchOutcome PlanWalker::Run(const PlanTimeLimit& timeLimit) {
    PlanSearchOutcome outcome;
    int changedFrom = 0;  // the first candidate that differs from the previous set
    int moved = -1;       // the level the walk moved last
    for (;;) {
        if (SplitDue(outcome, moved)) {
            // The walk holds levels 0..moved, and the first values of the
            // levels below down to the split depth: it goes on below them in
            // RunRestOfPrefix, and the sets after them are split.
            m_stoppedForSplit = true;
            m_floor = std::max(moved + 1, m_splitDepth);
            for (int index = m_k + moved + 1; index < m_k + m_floor; ++index) Restart(index);
            return outcome;
        }
        if (!OpenSets(timeLimit, outcome)) return EndBeforeSet(outcome);

        int failedLevel = -1;
        const int wide =
            m_walk == PlanWalk::SkipFlags ? FindWideSpacedPairInWalkOrder() : FindWideSpacedPairFrom(changedFrom);
        if (wide >= 0) {
            // A pair that ends at a carrier or at the first searched frequency
            // ends the search; a later one moves the level it ends at.
            if (wide <= m_k) return End(outcome, PlanExit::Itself, kCarriersConflict);
            failedLevel = wide - m_k;
        } else {
            for (;;) {
                // The check of the first i candidates depends on nothing else,
                // so the counts kept from the previous set pass again unchanged.
                bool hopeless = false;
                while (m_check.Count() < m_total) {
                    const int next = m_check.Count();
                    if (next == m_k && m_bound && !m_bound->Started()) {
                        m_bound->StartAfterCarriers(m_check, m_t.data(), m_p.data());
                    }
                    Restart(next);
                    // A candidate already known to be refused after this prefix.
                    if (next >= m_k && m_bound && !m_bound->MayPass(next - m_k, m_t[next])) break;
                    // A candidate below which nothing can change a result
                    // is passed over before the check: whether it passes
                    // changes nothing either (it cannot replace the plan held).
                    if (next >= m_k && m_bound && HopelessIfPassed()) {
                        hopeless = true;
                        break;
                    }
                    m_p[next] = m_t[next] * 0.001;
                    if (!m_check.Extend(m_t.data(), m_p.data())) break;
                }
                const int accepted = m_check.Count();
                m_progress = 100 * accepted / m_total;
                m_longestAccepted = std::max(m_longestAccepted, accepted);
                RecordBestPrefix(accepted);
                if (accepted == m_total) return End(outcome, PlanExit::Found);
                m_logEmptied = true;
                m_failedSinceShown = true;
                if (accepted < m_k) return End(outcome, PlanExit::Itself, kCarriersConflict);
                failedLevel = accepted - m_k;
                if (hopeless) ++outcome.skippedSubtrees;
                // A part of a split search ends where its prefix fails.
                if (failedLevel < m_floor) return End(outcome, PlanExit::Exhausted);
                if (m_walk == PlanWalk::SkipFlags && failedLevel + 1 < m_geometry.levels) {
                    // The level below the failing one moves on first.
                    if (!m_retryInPlace) {
                        ++failedLevel;
                        break;
                    }
                    if (!RepeatFailedSets(RemainingValues(failedLevel + 1), timeLimit, outcome)) {
                        return EndBeforeSet(outcome);
                    }
                }
                if (!m_retryInPlace) break;
                const Retry retry = RetryLevel(failedLevel, timeLimit, outcome);
                if (retry == Retry::Ended) return EndBeforeSet(outcome);
                if (retry == Retry::WindowEnd) break;
                // A later value of the level passed: this set goes on deeper.
            }
        }

        moved = Advance(failedLevel);
        // The prefix above the level that moved may have lost its hope since
        // it passed: a longer partial plan is held now.
        while (moved >= 0 && IsHopeless(moved)) {
            ++outcome.skippedSubtrees;
            moved = Advance(moved - 1);
        }
        if (moved < m_floor) return End(outcome, PlanExit::Exhausted);
        changedFrom = m_k + moved;
    }
}

// The sets after one that failed at a level, up to the next one that passes
// it, share the failing set's prefix and fail at the same count: each leaves
// the progress, log and g_planResult exactly as the failing set did. They
// are tried here, one candidate set each, with the clock, requests and budget
// read per set as the loop above reads them, but without the walk's
// bookkeeping; most are refused by the check's screen alone. A run of values
// the masks refuse is opened at once: one reading of the clock serves the
// run, since those sets leave every result as it was whenever they end it.
PlanWalker::Retry PlanWalker::RetryLevel(int level, const PlanTimeLimit& timeLimit, PlanSearchOutcome& outcome) {
    const int index = m_k + level;
    const std::int64_t hi = m_geometry.hi[level];
    const std::int64_t step = m_request.stepKhz;
    // Deeper levels restart when the check reaches them again.
    m_restartFrom = std::min(m_restartFrom, index + 1);
    m_check.PrepareScreen(m_t.data());
    // With skip flags every failure here is followed by the sets that move
    // the level below through its window from its first value.
    const bool skipFlags = m_walk == PlanWalk::SkipFlags && level + 1 < m_geometry.levels;
    const std::int64_t repeats = skipFlags ? ValuesAfter(level + 1, m_geometry.lo[level + 1]) : 0;
    for (std::int64_t next = std::int64_t{m_t[index]} + step; next < hi; next += step) {
        if (m_bound && !skipFlags) {
            // A run of values the masks refuse: each set fails as the one
            // before it did, so they are opened together.
            const std::int64_t left = ValuesAfter(level, next) + 1;
            const std::int64_t refused = std::min(m_bound->RefusedRun(level, next), left);
            if (refused > 0) {
                if (!OpenSets(timeLimit, outcome, refused)) return Retry::Ended;
                next += refused * step;
                if (refused == left) {
                    m_t[index] = static_cast<std::int32_t>(next - step);
                    return Retry::WindowEnd;
                }
            }
        }
        if (!OpenSets(timeLimit, outcome)) return Retry::Ended;
        m_t[index] = static_cast<std::int32_t>(next);
        // The masks' bit first: it refuses most, and what it leaves the
        // check's screen mostly passes.
        if ((!m_bound || m_bound->MayPass(level, next)) && !m_check.ScreenFails(next)) {
            if (m_bound && HopelessIfPassed()) {
                // Nothing below this value can change a result: the next one.
                ++outcome.skippedSubtrees;
            } else {
                m_p[index] = m_t[index] * 0.001;
                if (m_check.Extend(m_t.data(), m_p.data())) return Retry::Passed;
            }
        }
        if (skipFlags && !RepeatFailedSets(repeats, timeLimit, outcome)) return Retry::Ended;
    }
    return Retry::WindowEnd;
}

// The skip-flag walk after a set that failed at the level above `level`: the
// level runs through its remaining values, and each of those sets fails at
// the same count with the same prefix, so it leaves every result as it was.
// Only the clock, the requests and the budget are read, set by set. The
// level is left at its last value.
bool PlanWalker::RepeatFailedSets(std::int64_t sets, const PlanTimeLimit& timeLimit, PlanSearchOutcome& outcome) {
    for (std::int64_t i = 0; i < sets; ++i) {
        if (!OpenSets(timeLimit, outcome)) return false;
    }
    return true;
}

// The values of the level after its current one; the level moves to its last.
std::int64_t PlanWalker::RemainingValues(int level) {
    const int index = m_k + level;
    Restart(index);
    const std::int64_t after = ValuesAfter(level, m_t[index]);
    m_t[index] = static_cast<std::int32_t>(m_t[index] + after * m_request.stepKhz);
    return after;
}

std::int64_t PlanWalker::ValuesAfter(int level, std::int64_t value) const {
    const std::int64_t hi = m_geometry.hi[level];
    return value < hi ? (hi - 1 - value) / m_request.stepKhz : 0;
}

// The checks before every candidate set, in the order of the stated search.
// A run of sets that all leave the results as the one before them did is
// opened at once: the clock and the requests are read before the first, the
// budget counts each set.
bool PlanWalker::OpenSets(const PlanTimeLimit& timeLimit, PlanSearchOutcome& outcome, std::int64_t sets) {
    if (timeLimit.Reached()) {
        m_exitBeforeSet = PlanExit::Timeout;
        return false;
    }
    if (m_walk == PlanWalk::SkipFlags) {
        while (g_planPauseRequest.load()) std::this_thread::sleep_for(kPauseTestInterval);
        if (g_planStopRequest.exchange(false)) {
            m_exitBeforeSet = PlanExit::Stopped;
            return false;
        }
    } else if (g_planStopRequest.load(std::memory_order_relaxed)) {
        // Read, not lowered: every part of a split search sees it, and they
        // all end; the search lowers it as it ends (End).
        if (m_share) m_share->Stop();
        m_exitBeforeSet = PlanExit::Stopped;
        return false;
    }
    if (m_share) {
        if (m_share->GivesUp(m_part)) {
            m_exitBeforeSet = PlanExit::Stopped;
            return false;
        }
        // A longer prefix held by another part makes more subtrees hopeless.
        m_held = std::max(m_held, m_share->LongestHeld());
    }
    std::int64_t opened = sets;
    if (m_request.maxCandidateSets) {
        opened = std::clamp<std::int64_t>(*m_request.maxCandidateSets - outcome.candidateSets, 0, sets);
    }
    const std::int64_t before = outcome.candidateSets;
    outcome.candidateSets += opened;
    // The display is brought up to date when the count passes a multiple;
    // a part of a split search counts into the display of all parts.
    if (m_share) {
        if (before / kSetsBetweenShares != outcome.candidateSets / kSetsBetweenShares) ShareSets(outcome);
    } else if (before / kPlanSetsBetweenDisplays != outcome.candidateSets / kPlanSetsBetweenDisplays) {
        ShowSearchSoFar();
    }
    if (opened < sets) {
        m_exitBeforeSet = PlanExit::Budget;
        return false;
    }
    return true;
}

// The display while the search runs: the log emptied by a failed set, as the
// stated search leaves it, and the progress of the longest prefix accepted so
// far, a position the stated search has shown by then. The position of the
// set just examined would jump back and forth; this one only moves forward.
// When the search ends, the progress is the last set's again (End).
void PlanWalker::ShowSearchSoFar() {
    if (m_failedSinceShown) m_sink.LogCleared();
    m_failedSinceShown = false;
    const int position = m_longestAccepted > 0 ? 100 * m_longestAccepted / m_total : -1;
    if (position >= 0 && position != m_shownProgress) m_sink.ProgressChanged(position);
    m_shownProgress = position;
}

PlanSearchOutcome PlanWalker::EndBeforeSet(PlanSearchOutcome outcome) {
    return End(outcome, m_exitBeforeSet, m_exitBeforeSet == PlanExit::Timeout ? kCannotFind : nullptr);
}

// The skip-flag walk's pair test: the whole set in its scan order.
int PlanWalker::FindWideSpacedPairInWalkOrder() {
    if (!m_widePairsPossible) return -1;
    for (int j = 0; j < m_total; ++j) {
        Restart(j);
        m_p[j] = m_t[j] * 0.001;
    }
    return FindWideSpacedPairInScanOrder(m_p.data(), m_total);
}

// Moves the level to its next value and restarts every deeper level; the
// level above moves when this one has none. The level moved, or -1.
int PlanWalker::Advance(int level) {
    for (; level >= m_floor; --level) {
        // A level below the failing one may not have been reached since its
        // restart (skip flags).
        Restart(m_k + level);
        const std::int64_t next = std::int64_t{m_t[m_k + level]} + m_request.stepKhz;
        if (next < m_geometry.hi[level]) {
            m_t[m_k + level] = static_cast<std::int32_t>(next);
            // The deeper levels restart from their lower bounds when the
            // check or the pair test first reaches them.
            m_restartFrom = m_k + level + 1;
            m_check.TruncateTo(m_k + level);
            return level;
        }
    }
    return -1;
}

// A set below a prefix replaces the partial plan held only when it passes as
// many frequencies as that plan holds, that is when it passes level
// m_held - k - 1 and every level before it; a complete plan passes them all.
// A dead level up to there rules out both.
bool PlanWalker::IsHopeless(int depth) const {
    return m_bound && m_bound->Started() && m_bound->FirstDeadLevel(depth) <= m_held - m_k - 1;
}

// Whether the prefix the check holds, with the next plan frequency, would
// leave no hope below it if the check accepted that frequency: its masks
// first, then the look-ahead. The bound works on the frequencies alone, so
// the check is asked only about a candidate with hope; it refuses few of
// those.
bool PlanWalker::HopelessIfPassed() {
    const int depth = m_check.Count() + 1 - m_k;
    m_bound->LevelPassed(depth, m_t.data());
    if (IsHopeless(depth)) return true;
    m_bound->LookAhead(depth, m_t.data(), m_held - m_k - 1);
    return IsHopeless(depth);
}

// When every set is tried, the last one has each level at its last value down
// to the first level the check refuses: under the prefix of last values each
// level runs through its whole window. The check is left reset.
int PlanWalker::ProgressOfLastSet() {
    m_check.TruncateTo(0);
    for (int level = 0; level < m_geometry.levels; ++level) {
        const int index = m_k + level;
        m_t[index] = static_cast<std::int32_t>(m_geometry.lo[level] + ValuesAfter(level, m_geometry.lo[level]) *
                                                                          m_request.stepKhz);
    }
    m_restartFrom = kMaxCandidates;
    for (int j = 0; j < m_total; ++j) m_p[j] = m_t[j] * 0.001;
    while (m_check.Count() < m_total && m_check.Extend(m_t.data(), m_p.data())) {
    }
    const int accepted = m_check.Count();
    m_check.TruncateTo(0);
    return 100 * accepted / m_total;
}

// Puts the candidate at index back to its level's lower bound if its level
// restarted since it was last set.
void PlanWalker::Restart(int index) {
    if (index < m_restartFrom) return;
    m_t[index] = m_geometry.lo[index - m_k];
    m_restartFrom = index + 1;
}

// The later member of the first pair 11,000 MHz apart in the scan order of
// FindWideSpacedPair (earliest first member, then earliest later one), or
// -1. A pair's answer changes only with its later member, so only those from
// changedFrom on are tested again; per later member the earliest first one
// is kept.
int PlanWalker::FindWideSpacedPairFrom(int changedFrom) {
    if (!m_widePairsPossible) return -1;
    for (int j = changedFrom; j < m_total; ++j) Restart(j);
    for (int b = std::max(changedFrom, 1); b < m_widePairEnd; ++b) {
        m_wideFrom[b] = -1;
        for (int a = 0; a < b && m_wideFrom[b] < 0; ++a) {
            if (IsWideSpacedPair(a, b)) m_wideFrom[b] = a;
        }
    }
    int found = -1;
    for (int b = 1; b < m_widePairEnd; ++b) {
        if (m_wideFrom[b] >= 0 && (found < 0 || m_wideFrom[b] < m_wideFrom[found])) found = b;
    }
    return found;
}

bool PlanWalker::IsWideSpacedPair(int a, int b) const {
    // The truncated spacing is the kHz difference or one less.
    const std::int64_t khz = std::int64_t{m_t[b]} - m_t[a];
    if (khz != kWideSpacingKhz && khz != kWideSpacingKhz + 1) return false;
    return IsWideSpacing(m_t[a] * 0.001, m_t[b] * 0.001);
}

// The check writes every accepted count of at least the length held. Within
// one set the counts are prefixes of the same candidates, so the longest
// accepted count leaves what all of them together would have left.
void PlanWalker::RecordBestPrefix(int accepted) {
    if (accepted < 2) return;
    if (m_allPositive) {
        if (accepted < m_held) return;
        std::copy(m_p.begin(), m_p.begin() + accepted, m_result->begin());
        m_held = accepted;
        m_recorded = accepted;
        if (m_share) m_share->Held(accepted);
        return;
    }
    // A candidate of 0 or less ends the held length early: count by count.
    PlanResult& result = *m_result;
    for (int count = 2; count <= accepted; ++count) {
        int held = 0;
        while (held < kPlanResultSize && result[held] > 0.0) ++held;
        if (count >= held) {
            std::copy(m_p.begin(), m_p.begin() + count, result.begin());
            m_recorded = count;
        }
    }
}

void PlanWalker::ShareSets(const PlanSearchOutcome& outcome) {
    m_share->Examined(outcome.candidateSets - m_setsShared);
    m_setsShared = outcome.candidateSets;
}

// What the operator finds when the search returns: the log emptied by the
// last failed set, then the rows of a complete plan's prefixes; the last
// progress position; then the warning.
PlanSearchOutcome PlanWalker::End(PlanSearchOutcome outcome, PlanExit exit, const char* message) {
    if (m_share) {
        // A part: the split merges and reports.
        ShareSets(outcome);
        if (exit == PlanExit::Found) m_share->Found(m_part);
        if (exit == PlanExit::Timeout) m_share->EndAll();
        outcome.exit = exit;
        return outcome;
    }
    // The stated search's last set may lie in a subtree passed over, or
    // pass a candidate taken here for one without hope.
    if (exit == PlanExit::Exhausted && m_bound) m_progress = ProgressOfLastSet();
    if (m_bound) outcome.skippedSubtrees += m_bound->CandidatesWithoutHope();
    if (m_logEmptied) m_sink.LogCleared();
    if (exit == PlanExit::Found && m_walk == PlanWalk::SkipFlags) g_planFound = true;
    // The skip-flag walk lowered the request where it read it.
    if (exit == PlanExit::Stopped && m_walk == PlanWalk::DepthFirst) g_planStopRequest = false;
    if (exit == PlanExit::Found) {
        for (int count = 2; count <= m_total; ++count) m_sink.PlanRowAccepted(count, m_p.data());
    }
    if (m_progress >= 0) m_sink.ProgressChanged(m_progress);
    if (message != nullptr) m_sink.MessageShown(message);
    outcome.exit = exit;
    return outcome;
}

bool PlanWalker::SplitDue(const PlanSearchOutcome& outcome, int moved) const {
    return m_splitAfterSets && !m_stoppedForSplit && moved >= 0 && outcome.candidateSets >= *m_splitAfterSets &&
           m_bound && m_bound->Started();
}

PlanSearchOutcome PlanWalker::RunRestOfPrefix(SubtreeShare& share, const PlanTimeLimit& timeLimit) {
    m_share = &share;
    m_part = -1;
    m_setsShared = 0;
    return Run(timeLimit);
}

PlanSearchOutcome PlanWalker::RunSubtree(int part, std::span<const std::int32_t> prefix, PlanResult& record,
                                               SubtreeShare& share, const PlanTimeLimit& timeLimit) {
    m_share = &share;
    m_part = part;
    m_result = &record;
    m_recorded = 0;
    m_setsShared = 0;
    m_progress = -1;
    m_held = std::max(m_held, share.LongestHeld());
    m_floor = static_cast<int>(prefix.size());
    for (int level = 0; level < m_floor; ++level) m_t[m_k + level] = prefix[static_cast<std::size_t>(level)];
    // The deeper levels start from their first values; the check keeps the
    // carriers, which every part shares.
    m_restartFrom = m_k + m_floor;
    m_check.TruncateTo(m_k);
    return Run(timeLimit);
}

void PlanWalker::BuildTablesBeforeParts() {
    if (!m_bound) return;
    // The check takes the carriers as a part's first set does; the parts
    // keep them. Carriers in conflict end the search before any split.
    while (m_check.Count() < m_k) {
        const int next = m_check.Count();
        m_p[next] = m_t[next] * 0.001;
        if (!m_check.Extend(m_t.data(), m_p.data())) return;
    }
    if (!m_bound->Started()) m_bound->StartAfterCarriers(m_check, m_t.data(), m_p.data());
    m_bound->BuildPairStrikesNow();
}

PlanSearchOutcome PlanWalker::EndSplit(PlanSearchOutcome outcome, PlanExit exit, int progress,
                                     const char* failure) {
    m_share = nullptr;
    m_part = -1;
    m_floor = 0;
    // The walk failed sets before it split.
    m_logEmptied = true;
    m_progress = progress;
    if (exit == PlanExit::Found) std::copy(g_planResult.begin(), g_planResult.begin() + m_total, m_p.begin());
    return End(outcome, exit, exit == PlanExit::Timeout ? kCannotFind : exit == PlanExit::Failed ? failure : nullptr);
}
