#include "plan/PlanSearchDriver.h"

#include "plan/PlanResult.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const char* const kCannotFind = "Cannot find!";
const char* const kCarriersConflict = "Interference frequency interference itself!";

constexpr std::int32_t kWideSpacingKhz = 11000000;

}  // namespace

PlanSearchDriver::PlanSearchDriver(const PlanGeometry& geometry, std::span<const double> carriers,
                                   const PlanSearchRequest& request, PlanSearchSink& sink)
    : m_geometry(geometry),
      m_request(request),
      m_sink(sink),
      m_k(static_cast<int>(carriers.size())),
      m_total(m_k + geometry.levels),
      m_check(m_k, request.guard, *std::min_element(geometry.lo.begin(), geometry.lo.begin() + geometry.levels),
              *std::max_element(geometry.hi.begin(), geometry.hi.begin() + geometry.levels) - 1) {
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
    m_widePairsPossible = !(m_k == 0 && geometry.levels < 14) && highest - lowest >= kWideSpacingKhz - 1;
    m_widePairEnd = m_k == 0 ? m_total - 1 : m_total;
    m_allPositive = lowest > 0;
    // Retrying a level in place skips the pair test and writes g_planResult
    // once for a run of equal prefixes; both hold only under these terms.
    m_retryInPlace = !m_widePairsPossible && m_allPositive;
}

PlanSearchOutcome PlanSearchDriver::Run(const PlanTimeLimit& timeLimit) {
    PlanSearchOutcome outcome;
    int changedFrom = 0;  // the first candidate that differs from the previous set
    for (;;) {
        if (timeLimit.Reached()) return End(outcome, PlanExit::Timeout, kCannotFind);
        if (m_request.maxCandidateSets && outcome.candidateSets >= *m_request.maxCandidateSets) {
            return End(outcome, PlanExit::Budget);
        }
        ++outcome.candidateSets;

        int failedLevel = -1;
        const int wide = FindWideSpacedPairFrom(changedFrom);
        if (wide >= 0) {
            if (wide < m_k) return End(outcome, PlanExit::Itself, kCarriersConflict);
            failedLevel = wide - m_k;
        } else {
            for (;;) {
                // The check of the first i candidates depends on nothing else,
                // so the counts kept from the previous set pass again unchanged.
                while (m_check.Count() < m_total) {
                    const int next = m_check.Count();
                    Restart(next);
                    m_p[next] = m_t[next] * 0.001;
                    if (!m_check.Extend(m_t.data(), m_p.data())) break;
                }
                const int accepted = m_check.Count();
                m_progress = 100 * accepted / m_total;
                RecordBestPrefix(accepted);
                if (accepted == m_total) return End(outcome, PlanExit::Found);
                m_logEmptied = true;
                if (accepted < m_k) return End(outcome, PlanExit::Itself, kCarriersConflict);
                failedLevel = accepted - m_k;
                if (!m_retryInPlace) break;
                const Retry retry = RetryLevel(failedLevel, timeLimit, outcome);
                if (retry == Retry::Timeout) return End(outcome, PlanExit::Timeout, kCannotFind);
                if (retry == Retry::Budget) return End(outcome, PlanExit::Budget);
                if (retry == Retry::WindowEnd) break;
                // A later value of the level passed: this set goes on deeper.
            }
        }

        const int moved = Advance(failedLevel);
        if (moved < 0) return End(outcome, PlanExit::Exhausted);
        changedFrom = m_k + moved;
    }
}

// The sets after one that failed at a level, up to the next one that passes
// it, share the failing set's prefix and fail at the same count: each leaves
// the progress, log and g_planResult exactly as the failing set did. They
// are tried here, one candidate set each, with the clock and the budget read
// per set as the loop above reads them, but without the walk's bookkeeping.
PlanSearchDriver::Retry PlanSearchDriver::RetryLevel(int level, const PlanTimeLimit& timeLimit,
                                                     PlanSearchOutcome& outcome) {
    const int index = m_k + level;
    const std::int64_t hi = m_geometry.hi[level];
    const std::int64_t step = m_request.stepKhz;
    // Deeper levels restart when the check reaches them again.
    m_restartFrom = std::min(m_restartFrom, index + 1);
    m_check.PrepareScreen(m_t.data());
    for (std::int64_t next = std::int64_t{m_t[index]} + step; next < hi; next += step) {
        if (timeLimit.Reached()) return Retry::Timeout;
        if (m_request.maxCandidateSets && outcome.candidateSets >= *m_request.maxCandidateSets) return Retry::Budget;
        ++outcome.candidateSets;
        m_t[index] = static_cast<std::int32_t>(next);
        if (m_check.ScreenFails(next)) continue;
        m_p[index] = m_t[index] * 0.001;
        if (m_check.Extend(m_t.data(), m_p.data())) return Retry::Passed;
    }
    return Retry::WindowEnd;
}

// Moves the level to its next value and restarts every deeper level; the
// level above moves when this one has none. The level moved, or -1.
int PlanSearchDriver::Advance(int level) {
    for (; level >= 0; --level) {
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

// Puts the candidate at index back to its level's lower bound if its level
// restarted since it was last set.
void PlanSearchDriver::Restart(int index) {
    if (index < m_restartFrom) return;
    m_t[index] = m_geometry.lo[index - m_k];
    m_restartFrom = index + 1;
}

// The lowest later member of a pair 11,000 MHz apart, or -1. A pair's answer
// changes only with its later member, so only those from changedFrom on are
// tested again.
int PlanSearchDriver::FindWideSpacedPairFrom(int changedFrom) {
    if (!m_widePairsPossible) return -1;
    for (int j = changedFrom; j < m_total; ++j) Restart(j);
    for (int b = std::max(changedFrom, 1); b < m_widePairEnd; ++b) {
        m_wideAt[b] = false;
        for (int a = 0; a < b && !m_wideAt[b]; ++a) m_wideAt[b] = IsWideSpacedPair(a, b);
    }
    for (int b = 1; b < m_widePairEnd; ++b) {
        if (m_wideAt[b]) return b;
    }
    return -1;
}

bool PlanSearchDriver::IsWideSpacedPair(int a, int b) const {
    // The truncated spacing is the kHz difference or one less.
    const std::int64_t khz = std::int64_t{m_t[b]} - m_t[a];
    if (khz != kWideSpacingKhz && khz != kWideSpacingKhz + 1) return false;
    const double spacing = (m_t[b] * 0.001 - m_t[a] * 0.001) * 1000;
    return std::fabs(spacing) < 2147483648.0 && static_cast<std::int32_t>(spacing) == kWideSpacingKhz;
}

// The check writes every accepted count of at least the length held. Within
// one set the counts are prefixes of the same candidates, so the longest
// accepted count leaves what all of them together would have left.
void PlanSearchDriver::RecordBestPrefix(int accepted) {
    if (accepted < 2) return;
    if (m_allPositive) {
        if (accepted < m_held) return;
        std::copy(m_p.begin(), m_p.begin() + accepted, g_planResult.begin());
        m_held = accepted;
        return;
    }
    // A candidate of 0 or less ends the held length early: count by count.
    for (int count = 2; count <= accepted; ++count) {
        int held = 0;
        while (held < kPlanResultSize && g_planResult[held] > 0.0) ++held;
        if (count >= held) std::copy(m_p.begin(), m_p.begin() + count, g_planResult.begin());
    }
}

// What the operator finds when the search returns: the log emptied by the
// last failed set, then the rows of a complete plan's prefixes; the last
// progress position; then the warning.
PlanSearchOutcome PlanSearchDriver::End(PlanSearchOutcome outcome, PlanExit exit, const char* message) {
    if (m_logEmptied) m_sink.LogCleared();
    if (exit == PlanExit::Found) {
        for (int count = 2; count <= m_total; ++count) m_sink.PlanRowAccepted(count, m_p.data());
    }
    if (m_progress >= 0) m_sink.ProgressChanged(m_progress);
    if (message != nullptr) m_sink.MessageShown(message);
    outcome.exit = exit;
    return outcome;
}
