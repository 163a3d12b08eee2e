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
//   u near |2v - F| for a carrier F: a product with a carrier is kept
//     wherever it falls, so it meets u whether u joins before or after v;
//   u near (f + v) / 2 for any earlier member f (carriers included):
//     2u - f falls on v, a product of u and f, kept as it lies within R of
//     a member;
//   u near (v + p) / 2 for a protected member p: 2u - v falls on p.
//   (Near 0 MHz, f - 2u for u near (f - v) / 2 and (v - p) / 2 as well.)
// Where the windows ascend, the midpoints of two plan frequencies lie below
// every later window, so only carriers above are taken for the first form.
// One kHz beyond R, the check's own double arithmetic decides, as it does:
// for two members and u, it compares u's product with a member there and,
// when it meets it, the product of the two members with u; either refusal
// counts.
// What a pair strikes depends on the two values alone, so it is worked out
// once per search into a table (PairStrikeTable) where that stays small.
// A candidate struck out is refused; one left may be refused too, which only
// makes the bound less tight. Levels of more than 63 candidates are never
// reported dead.
//
// LookAhead tries, for a node, each candidate of its own level and of the
// level after it against the prefix: a candidate below which some later
// level up to a given one (the length of the partial plan held) is dead is
// taken out. A set through such a candidate may pass the check but cannot
// reach that length, which is all the search needs to know. A candidate of a
// later level is tried without the levels between: they only add members, so
// what it strikes alone it strikes in every set that passes them. And a
// candidate of a deeper level that every candidate left of a level strikes
// is taken out too: each set that gets past that level takes one of them.
//
// What a candidate strikes against a prefix it strikes against every longer
// prefix, so LookAhead keeps, per candidate it tries, what it struck: a child
// node starts from there and adds only what its last member strikes with the
// candidate, and a child's own member starts its masks from there.
//
// A later level left with one candidate w (one of the few levels just past
// those LookAhead tries, where this pays for its pairs): every set that gets
// as deep as lastLevel holds w, so a candidate u of any other level below
// the prefix that w is sure to conflict with has no hope. For an earlier u
// the check forms the products of w when w joins, with u and the prefix
// present: 2w - p on u, 2f - w on u (any earlier f), 2u - w on a protected
// p, and |F - 2w| of a carrier on u when kept. Only |f - 2u| on w is left
// out: it is formed before w joins, and the check may not keep it. So is an
// edge one kHz beyond R that only u's product with a plan frequency decides.

#include "plan/IncrementalPlanCheck.h"
#include "plan/LevelFields.h"
#include "plan/PairStrikeTable.h"
#include "plan/PlanGeometry.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

class ReachableDepthBound {
public:
    ReachableDepthBound(const PlanGeometry& geometry, int carriers, int stepKhz, double guard);

    bool Started() const { return m_started; }

    // Whether the masks take out the candidates whose products plainly
    // conflict (a guard radius of whole kHz up to 998).
    bool StrikesProducts() const { return m_strikes; }

    // The check holds the carriers alone (t and p hold them): the masks of
    // the prefix without plan frequencies, from the check's own answers.
    // Entry k of t and p is used for the trials and put back.
    void StartAfterCarriers(IncrementalPlanCheck& check, std::int32_t* t, double* p);

    // The check accepted plan frequency t[k + depth - 1]: the masks of the
    // prefix t[0..k + depth - 1] from those of its parent.
    void LevelPassed(int depth, const std::int32_t* t);

    // Builds the table of pair strikes now (once started), not after so many
    // nodes: for a walk known to be long. The strikes are the same.
    void BuildPairStrikesNow();

    // The first level from `depth` on that no candidate set below the prefix
    // of levels 0..depth-1 passes (apart from sets LookAhead found cannot get
    // as deep as the last level it was given); the number of levels when
    // none is known.
    int FirstDeadLevel(int depth) const { return m_firstDead[static_cast<std::size_t>(depth)]; }

    // Looks further below the node at `depth`: every set that passes level
    // `depth` (and `depth` + 1) takes one of its candidates still possible,
    // and a candidate of a deeper level stays possible only if one of those
    // leaves it. A candidate of those levels that leaves some later level up
    // to lastLevel without any is taken out of its mask (nothing below it
    // passes lastLevel), and so is a deeper candidate that none leaves; the
    // first level up to lastLevel left without candidates becomes the node's
    // first dead level. Returns the node's first dead level. Entry
    // k + depth of t is used for the trials and put back.
    int LookAhead(int depth, std::int32_t* t, int lastLevel);

    // Candidates LookAhead took out for want of hope.
    std::int64_t CandidatesWithoutHope() const { return m_withoutHope; }

    // False only for a candidate of `level` that the check refuses right
    // after the prefix of the levels before it (whose masks are current), or
    // that LookAhead took out: no set through it below that prefix passes
    // the last level it was given.
    bool MayPass(int level, std::int64_t khz) const {
        if (!m_started || !m_tracked[static_cast<std::size_t>(level)]) return true;
        const std::int64_t bit = (khz - m_lo[static_cast<std::size_t>(level)]) / m_stepKhz;
        if (bit < 0 || bit >= kMaxTracked) return true;
        return (m_fields.Get(MasksAt(level), level) >> bit & 1) != 0;
    }

    // How many values of `level` from khz on in a row MayPass refuses (up to
    // the end of its field; 0 for a level it does not follow).
    std::int64_t RefusedRun(int level, std::int64_t khz) const {
        if (!m_started || !m_tracked[static_cast<std::size_t>(level)]) return 0;
        const std::int64_t bit = (khz - m_lo[static_cast<std::size_t>(level)]) / m_stepKhz;
        const int width = m_fields.Width(level);
        if (bit < 0 || bit >= width) return 0;
        const std::uint64_t left = m_fields.Get(MasksAt(level), level) >> bit;
        return left != 0 ? std::countr_zero(left) : width - bit;
    }

private:
    static constexpr int kMaxTracked = LevelFields::kMaxFieldWidth;
    // How many levels from the node's own on LookAhead tries candidate by
    // candidate. All but the last start from what the parent kept, so a
    // few more levels cost little; beyond four they take out few sets.
    static constexpr int kLookAheadLevels = 4;
    // Levels after its own a node keeps strikes for: those its LookAhead
    // tries, and the next one, which its children try and fill in.
    static constexpr int kKeptLevels = kLookAheadLevels;
    // Levels after those LookAhead tries that are looked at when one
    // candidate is left there. A narrow level's strikes cost a pair per
    // member of the prefix; further down they seldom take out anything the
    // nearer ones leave.
    static constexpr int kNarrowLevels = 2;

    // The masks of the prefix of levels 0..depth-1: m_words words, a field
    // per level (only the levels from depth on are kept up to date).
    std::uint64_t* MasksAt(int depth) {
        return &m_masks[static_cast<std::size_t>(depth) * static_cast<std::size_t>(m_words)];
    }
    const std::uint64_t* MasksAt(int depth) const {
        return &m_masks[static_cast<std::size_t>(depth) * static_cast<std::size_t>(m_words)];
    }
    // The candidates of a level's window; per level, the width of its field
    // (one for a level not tracked).
    static std::int64_t WindowValues(const PlanGeometry& geometry, int level, std::int64_t stepKhz);
    static std::vector<int> FieldWidths(const PlanGeometry& geometry, int stepKhz);
    // Strikes out, in masks[fromLevel..toLevel], the candidates from `from`
    // to `to` kHz.
    void StrikeRange(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t from, std::int64_t to) const;
    // Strikes out, in masks[fromLevel..toLevel], the candidates sure to
    // conflict with t[count - 1] joining t[0..count - 2]: candidates of levels
    // that join after it (Later), or before it and after the prefix (Earlier).
    enum class Targets { Later, Earlier };
    void StrikeFor(std::uint64_t* masks, int fromLevel, int toLevel, const std::int32_t* t, int count,
                   Targets targets = Targets::Later);
    // The part of StrikeFor that v strikes alone, with the carriers:
    // StrikeNearSelf and StrikeNearDouble for |F - 2v| of each carrier.
    void StrikeAlone(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t v);
    void StrikeNearDouble(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t q);
    // What the last member of the node at `depth` struck, per level, when the
    // parent's LookAhead tried it; null when it was not tried there.
    const std::uint64_t* StrikesTriedAtParent(int depth, const std::int32_t* t) const;
    void StrikeWithMember(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t v, std::int64_t f,
                          bool fProtected, Targets targets);
    // The kNarrowLevels levels after those are tried as well when one
    // candidate is left there.
    void SupportFromNarrowLevels(int depth, std::int32_t* t, int lastLevel, int& firstDead);
    const std::uint64_t* StrikesOfNarrowLevel(int depth, int level, std::int32_t* t);
    // Keeps, at the parent of the node at `depth`, what each candidate of
    // `level` strikes against the parent's prefix, when the parent keeps the
    // levels before it: the node's siblings then start from there too.
    void KeepForParent(int depth, int level, std::int32_t* t);
    // Strikes out the candidates u whose product |f - 2u| lies within the
    // guard of the protected member p.
    void StrikeMidpoints(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t f, std::int64_t p);
    // u too near v: 2v - u on v itself, 2u - v on u.
    void StrikeNearSelf(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t v);
    // The table of pair strikes: the values it holds and when it is built
    // (PlanPairStrikes, from StartAfterCarriers), the table (BuildPairStrikes),
    // and a look-up (StrikeFromTable: false when the table has no such pair).
    void PlanPairStrikes();
    void BuildPairStrikes();
    bool StrikeFromTable(std::uint64_t* masks, int fromLevel, int toLevel, std::int64_t v, int column,
                         Targets targets = Targets::Later) const;
    int ValueRow(std::int64_t khz) const {
        const std::int64_t index = khz - m_valueFrom;
        if (index < 0 || index >= static_cast<std::int64_t>(m_valueRows.size())) return -1;
        return m_valueRows[static_cast<std::size_t>(index)];
    }
    int ValueColumn(std::int64_t khz) const {
        const int row = ValueRow(khz);
        return row < 0 ? -1 : m_k + row;
    }
    int CarrierColumn(std::int64_t khz) const;
    // The first and the last level whose window holds khz (the number of
    // levels, or -1, for none).
    int FirstLevelHolding(std::int64_t khz) const;
    int LastLevelHolding(std::int64_t khz) const;
    // Whether the table holds the pair: where the windows ascend, an earlier
    // member never lies above v but where two windows share a value, so the
    // table leaves out the members above v and those pairs are worked out
    // when met.
    bool InTable(int row, int column) const {
        return row >= 0 && column >= 0 && (!m_ascending || column - m_k <= row);
    }
    // ValueColumn of a member, remembered per slot of the set.
    int MemberColumn(int slot, std::int64_t khz) {
        SlotColumn& cached = m_slotColumns[static_cast<std::size_t>(slot)];
        if (cached.khz != khz) cached = {khz, ValueColumn(khz)};
        return cached.column;
    }
    static void ApplySpans(std::uint64_t* masks, int fromLevel, int toLevel, std::span<const StrikeSpan> spans) {
        for (const StrikeSpan& span : spans) {
            if (span.level >= fromLevel && span.level <= toLevel) masks[span.word] &= ~span.Bits();
        }
    }
    int SelfColumn() const { return m_k + m_valueCount; }
    // Whether [from, to] may meet a window of the levels fromLevel..toLevel
    // (false only when it meets none).
    bool Reaches(int fromLevel, int toLevel, std::int64_t from, std::int64_t to) const {
        return to >= m_lowestFrom[static_cast<std::size_t>(fromLevel)] &&
               from < m_highestUpTo[static_cast<std::size_t>(toLevel)];
    }
    // The check's guard test of a protected member and a kept product.
    bool ExactConflict(std::int64_t protectedKhz, std::int64_t productKhz) const;
    // ExactConflict for a product R + 1 kHz below or above.
    bool EdgeConflict(std::int64_t protectedKhz, bool productAbove);

    int m_levels;
    LevelFields m_fields;
    int m_words;
    int m_k;
    std::int64_t m_stepKhz;
    double m_guard;
    std::int64_t m_radius;
    bool m_strikes;     // the guard radius lets products be struck out in whole kHz
    bool m_ascending;   // windows ascend with the level (lo and hi)
    bool m_started = false;
    std::array<std::int32_t, kPlanMaxLevels> m_lo{};
    std::array<std::int32_t, kPlanMaxLevels> m_hi{};
    std::array<bool, kPlanMaxLevels> m_tracked{};
    std::array<std::int32_t, kPlanMaxLevels + 1> m_lowestFrom{};  // lowest lo of the levels from here on
    std::int32_t m_highestHi = std::numeric_limits<std::int32_t>::min();
    std::array<std::int32_t, kPlanMaxLevels> m_highestUpTo{};  // highest hi of the levels up to here
    // Per depth d (prefix of levels 0..d-1), the masks (MasksAt): in the
    // field of level L >= d, bit i is set while lo[L] + i * step is not known
    // to be refused below that prefix (the one bit of a level not tracked
    // stays set).
    std::vector<std::uint64_t> m_masks;
    std::array<int, kPlanMaxLevels + 1> m_firstDead{};
    // Per depth d, for each candidate of the levels from d on that LookAhead
    // tried there: the candidates it did not strike against the prefix of
    // levels 0..d-1, laid out as MasksAt's. Kept for the levels d + 1 to m_keptUpTo[d]
    // (d or less: none, for the current prefix), and for level d itself while
    // m_childStrikesNode[d] is the number of the node at d.
    std::vector<std::uint64_t> m_keptStrikes;
    std::array<int, kPlanMaxLevels + 1> m_keptUpTo{};
    std::array<std::uint64_t, kPlanMaxLevels + 1> m_childStrikesNode{};
    std::size_t KeptIndex(int depth, int level, int bit) const {
        const auto slot = static_cast<std::size_t>(depth) * (kKeptLevels + 1) +
                          static_cast<std::size_t>(level - depth);
        return (slot * kMaxTracked + static_cast<std::size_t>(bit)) * static_cast<std::size_t>(m_words);
    }
    std::int64_t m_withoutHope = 0;
    // Per depth, a number for the node there now (LevelPassed counts them).
    std::array<std::uint64_t, kPlanMaxLevels + 1> m_nodeNumbers{};
    std::uint64_t m_lastNodeNumber = 0;
    // Per depth d and level: the one candidate the level had left at a node
    // of that depth (and the node's number), and what that candidate strikes
    // there, masks laid out as MasksAt's (StrikesOfNarrowLevel).
    struct NarrowKey {
        std::int64_t khz = -1;
        std::uint64_t node = 0;
    };
    std::vector<NarrowKey> m_narrowKeys;
    std::vector<std::uint64_t> m_narrowStrikes;
    std::size_t NarrowIndex(int depth, int level) const {
        return static_cast<std::size_t>(depth) * static_cast<std::size_t>(m_levels) + static_cast<std::size_t>(level);
    }
    // Per raster step from m_cellBase: a level no later than the first one
    // whose window reaches that far (windows ascending only).
    std::int64_t m_cellBase = 0;
    std::vector<std::int8_t> m_firstLevelInCell;
    // EdgeConflict's answers per protected kHz from m_edgeFrom: bit 0 known
    // and bit 1 conflict for the product below, bits 2 and 3 above.
    std::int64_t m_edgeFrom = 0;
    std::vector<std::uint8_t> m_edgeAnswers;
    // The pair strikes (see PairStrikeTable), one table per kind of targets:
    // a row per kHz value some level can take, a column per carrier, per
    // such value as an earlier member (filled up to v itself: InTable), and
    // one for v alone (StrikeAlone). While a table is built, StrikeRange
    // writes to it instead of to masks.
    bool m_pairsReady = false;
    std::array<PairStrikeTable, 2> m_pairs;
    PairStrikeTable* m_recording = nullptr;
    std::int64_t m_valueFrom = 0;
    std::vector<std::int32_t> m_valueRows;  // per kHz from m_valueFrom: its row, -1 for none
    int m_valueCount = 0;
    std::array<std::int64_t, kPlanMaxCarriers> m_carrierKhz{};
    // The lowest and highest carrier: the window of kept products always
    // reaches 1 MHz beyond them.
    std::int64_t m_carrierLowest = std::numeric_limits<std::int64_t>::max();
    std::int64_t m_carrierHighest = std::numeric_limits<std::int64_t>::min();
    std::vector<std::int64_t> m_tableValues;  // the rows' kHz, ascending; empty for no table
    std::uint64_t m_nodesBeforeTable = 0;
    struct SlotColumn {
        std::int64_t khz = -1;
        int column = -1;
    };
    std::array<SlotColumn, IncrementalPlanCheck::kMaxCount> m_slotColumns{};
};
