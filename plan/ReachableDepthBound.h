#pragma once
// How deep the candidate sets below a prefix of the plan search can pass.
//
// A candidate that the check refuses right after a prefix is refused after
// every longer prefix that starts with it: the check fails on a conflict
// among the members it holds (a banned spacing, or a kept product within the
// guard of a protected member), and a longer prefix holds the same members,
// the same products (its window of kept products is at least as wide) and
// more. So when every candidate of some level is refused, no candidate set
// below the prefix gets past that level.
//
// Per level, a mask keeps the candidates not known to be refused, for each
// depth of prefix. After the carriers they come from the check itself. Each
// plan frequency v that joins the prefix then strikes out the candidates u
// that are sure to conflict with it, in whole kHz (at most the guard radius
// R from a point, where the check's doubles cannot decide otherwise):
//   u near 2v - p for a protected member p: 2v - u falls on p;
//   u near 2f - v for any earlier member f: 2f - u falls on v;
//   u near |2v - F| for a carrier F when that product is kept.
// A candidate struck out is refused; one left may be refused too, which only
// makes the bound less tight. Levels of more than 64 candidates are never
// reported dead.

#include "plan/IncrementalPlanCheck.h"
#include "plan/PlanGeometry.h"

#include <array>
#include <cstdint>
#include <vector>

class ReachableDepthBound {
public:
    ReachableDepthBound(const PlanGeometry& geometry, int carriers, int stepKhz, std::int64_t guardRadius);

    bool Started() const { return m_started; }

    // The check holds the carriers alone (t and p hold them): the masks of
    // the prefix without plan frequencies, from the check's own answers.
    // Entry k of t and p is used for the trials and put back.
    void StartAfterCarriers(IncrementalPlanCheck& check, std::int32_t* t, double* p);

    // The check accepted plan frequency t[k + depth - 1]: the masks of the
    // prefix t[0..k + depth - 1] from those of its parent.
    void LevelPassed(int depth, const std::int32_t* t);

    // The first level from `depth` on that no candidate set below the prefix
    // of levels 0..depth-1 passes; the number of levels when none is known.
    int FirstDeadLevel(int depth) const { return m_firstDead[static_cast<std::size_t>(depth)]; }

private:
    static constexpr int kMaxTracked = 64;

    std::uint64_t& Mask(int depth, int level) {
        return m_masks[static_cast<std::size_t>(depth) * static_cast<std::size_t>(m_levels) +
                       static_cast<std::size_t>(level)];
    }
    // Strikes out the candidates of levels from `depth` on within R of q.
    void StrikeNear(int depth, std::int64_t q);

    int m_levels;
    int m_k;
    std::int64_t m_stepKhz;
    std::int64_t m_radius;
    bool m_strikes;     // the guard radius lets products be struck out in whole kHz
    bool m_ascending;   // windows ascend with the level (lo and hi)
    bool m_started = false;
    std::array<std::int32_t, kPlanMaxLevels> m_lo{};
    std::array<std::int32_t, kPlanMaxLevels> m_hi{};
    std::array<bool, kPlanMaxLevels> m_tracked{};
    // Per depth d (prefix of levels 0..d-1) and level L >= d: bit i is set
    // while lo[L] + i * step is not known to be refused below that prefix.
    std::vector<std::uint64_t> m_masks;
    std::array<int, kPlanMaxLevels + 1> m_firstDead{};
};
