// The bound's look-ahead below a node: the candidates of the next levels
// tried against the prefix, what they leave, and what they keep for the
// node's children and siblings.
#include "plan/ReachableDepthBound.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

// The node's last member was tried at its parent's LookAhead as a candidate
// of the parent's own level, against the same prefix: what it struck then
// (each member's pairs, its own and its doubles with the carriers) is what
// it strikes now.
const std::uint64_t* ReachableDepthBound::StrikesTriedAtParent(int depth, const std::int32_t* t) const {
    const int parent = depth - 1;
    const int level = depth - 1;
    if (parent < 1 || m_childStrikesNode[static_cast<std::size_t>(parent)] !=
                          m_nodeNumbers[static_cast<std::size_t>(parent)]) {
        return nullptr;
    }
    const std::int64_t bit = (std::int64_t{t[m_k + level]} - m_lo[level]) / m_stepKhz;
    if (bit < 0 || bit >= kMaxTracked) return nullptr;
    return &m_keptStrikes[KeptIndex(parent, level, static_cast<int>(bit))];
}

int ReachableDepthBound::LookAhead(int depth, std::int32_t* t, int lastLevel) {
    lastLevel = std::min(lastLevel, m_levels - 1);
    if (!m_strikes || depth >= m_levels || depth + 1 > lastLevel) return m_levels;
    const int count = m_k + depth + 1;
    const std::int32_t kept = t[count - 1];
    int& firstDead = m_firstDead[static_cast<std::size_t>(depth)];
    const int lastTried = std::min(lastLevel - 1, depth + kLookAheadLevels - 1);
    // Per word of the later levels: the candidates that some candidate left
    // leaves standing (each word is written before it is read).
    std::array<std::uint64_t, kPlanMaxLevels> reached;
    std::uint64_t* masks = MasksAt(depth);
    const int lastWord = m_fields.Word(lastLevel);
    for (int level = depth; level <= lastTried && level < firstDead; ++level) {
        if (!m_tracked[level]) continue;
        // A candidate of a later level is tried against the prefix alone, in
        // the slot of level `depth`: the levels between only add members, so
        // what it strikes here it also strikes in any set that passes them.
        const int firstWord = m_fields.Word(level + 1);
        std::fill(reached.begin() + firstWord, reached.begin() + lastWord + 1, std::uint64_t{0});
        // The candidates of the levels after the node's were tried at its
        // parent against the prefix without its last member: what they struck
        // then, they strike now, and the last member adds its own share. What
        // they strike now is kept for the node's children in turn.
        if (depth > 0 && level == m_keptUpTo[depth - 1] + 1) KeepForParent(depth, level, t);
        const bool fromParent = depth > 0 && level <= m_keptUpTo[depth - 1];
        const std::int64_t member = depth > 0 ? t[count - 2] : 0;
        const int memberColumn = fromParent && m_pairsReady ? ValueColumn(member) : -1;
        // A member at or below the level's window: every candidate's pair
        // with it is in the table (InTable holds).
        const bool memberBelowLevel = member <= m_lo[level];
        const PairStrikeTable& laterPairs = m_pairs[static_cast<std::size_t>(Targets::Later)];
        const std::uint64_t candidates = m_fields.Get(masks, level);
        std::uint64_t hopeless = 0;
        // The masks keep their spare bits clear: what a candidate leaves of
        // them is tested word by word.
        std::array<std::uint64_t, kPlanMaxLevels> spares;
        m_fields.SparesOf(level + 1, lastLevel, spares.data());
        for (std::uint64_t rest = candidates; rest != 0; rest &= rest - 1) {
            const int bit = std::countr_zero(rest);
            const std::int64_t u = m_lo[level] + bit * m_stepKhz;
            t[count - 1] = static_cast<std::int32_t>(u);
            // What u strikes is kept for every later level, for the node's
            // children (their own strikes when u is one of them, their
            // LookAhead's start otherwise); hope is judged up to lastLevel.
            std::uint64_t* strikes = &m_keptStrikes[KeptIndex(depth, level, bit)];
            if (fromParent) {
                const std::uint64_t* kept = &m_keptStrikes[KeptIndex(depth - 1, level, bit)];
                std::copy(kept + firstWord, kept + m_words, strikes + firstWord);
                const int row = memberColumn >= 0 ? ValueRow(u) : -1;
                if (row >= 0 && (memberBelowLevel || InTable(row, memberColumn))) {
                    ApplySpans(strikes, level + 1, m_levels - 1, laterPairs.Spans(row, memberColumn));
                } else {
                    StrikeWithMember(strikes, level + 1, m_levels - 1, u, member, true, Targets::Later);
                }
            } else {
                std::fill(strikes + firstWord, strikes + m_words, ~std::uint64_t{0});
                StrikeFor(strikes, level + 1, m_levels - 1, t, count);
            }
            std::uint64_t missing = 0;
            for (int word = firstWord; word <= lastWord; ++word) {
                missing |= m_fields.Missing(strikes[word] & masks[word], word, spares[word]);
            }
            if (missing != 0) {
                // No set through this candidate gets as deep as lastLevel.
                hopeless |= std::uint64_t{1} << bit;
                ++m_withoutHope;
                continue;
            }
            for (int word = firstWord; word <= lastWord; ++word) reached[word] |= strikes[word];
        }
        m_fields.Clear(masks, level, hopeless);
        if (level == depth) m_childStrikesNode[static_cast<std::size_t>(depth)] = m_nodeNumbers[static_cast<std::size_t>(depth)];
        if (level > depth && m_keptUpTo[depth] == level - 1) m_keptUpTo[depth] = level;
        if (candidates == hopeless) {
            firstDead = std::min(firstDead, level);
            break;
        }
        // Every set that gets past this level takes one of the candidates
        // left, and each of those strikes what it did not leave: a candidate
        // of a deeper level that none left is refused or without hope.
        for (int word = firstWord; word <= lastWord; ++word) {
            masks[word] &= reached[word] | ~m_fields.RangeBits(word, level + 1, lastLevel);
        }
        const int empty = m_fields.FirstEmpty(masks, masks, level + 1, lastLevel);
        if (empty >= 0) firstDead = std::min(firstDead, empty);
    }
    SupportFromNarrowLevels(depth, t, lastLevel, firstDead);
    t[count - 1] = kept;
    return firstDead;
}

void ReachableDepthBound::KeepForParent(int depth, int level, std::int32_t* t) {
    const int parent = depth - 1;
    if (level - parent > kKeptLevels || m_keptUpTo[parent] <= parent || level >= m_levels - 1) return;
    // The parent's prefix with a candidate of `level` as its newest member,
    // in the slot of the node's own last member.
    const int count = m_k + depth;
    const std::int32_t member = t[count - 1];
    const int firstWord = m_fields.Word(level + 1);
    for (std::uint64_t rest = m_fields.Get(MasksAt(parent), level); rest != 0; rest &= rest - 1) {
        const int bit = std::countr_zero(rest);
        t[count - 1] = static_cast<std::int32_t>(m_lo[level] + bit * m_stepKhz);
        std::uint64_t* strikes = &m_keptStrikes[KeptIndex(parent, level, bit)];
        std::fill(strikes + firstWord, strikes + m_words, ~std::uint64_t{0});
        StrikeFor(strikes, level + 1, m_levels - 1, t, count);
    }
    t[count - 1] = member;
    m_keptUpTo[parent] = level;
}

// A later level with few candidates left: every set that gets as deep as
// lastLevel takes one of them, and each of those strikes candidates of the
// other levels, earlier ones included (the check tests every product against
// every protected member, whichever joined first). A candidate of another
// level that every one of them strikes is taken out.
void ReachableDepthBound::SupportFromNarrowLevels(int depth, std::int32_t* t, int lastLevel, int& firstDead) {
    const int lastNarrow = std::min(lastLevel, depth + kLookAheadLevels + kNarrowLevels - 1);
    std::uint64_t* masks = MasksAt(depth);
    for (int level = depth + kLookAheadLevels; level <= lastNarrow && level < firstDead; ++level) {
        if (!m_tracked[level]) continue;
        const std::uint64_t candidates = m_fields.Get(masks, level);
        // One bit, without the library call std::has_single_bit makes on a
        // processor taken without its popcount instruction.
        if (candidates == 0 || (candidates & (candidates - 1)) != 0) continue;
        // The strikes leave the level's own field whole, so its one
        // candidate holds it.
        const std::uint64_t* strikes = StrikesOfNarrowLevel(depth, level, t);
        if (!m_fields.AllHeld(masks, strikes, depth, lastLevel)) {
            m_fields.Clear(masks, level, candidates);
            ++m_withoutHope;
            firstDead = std::min(firstDead, level);
            return;
        }
        for (int word = m_fields.Word(depth); word <= m_fields.Word(lastLevel); ++word) {
            masks[word] &= strikes[word] | ~m_fields.RangeBits(word, depth, lastLevel);
        }
        const int empty = m_fields.FirstEmpty(masks, masks, depth, lastLevel);
        if (empty >= 0) firstDead = std::min(firstDead, empty);
    }
}

// What the one candidate w left in `level` strikes against the prefix of the
// node at `depth`: the candidates of the levels before it that would join
// before w, and of those after it. A parent that had w alone there too did
// most of the work; the node's last member adds its share.
const std::uint64_t* ReachableDepthBound::StrikesOfNarrowLevel(int depth, int level, std::int32_t* t) {
    const int count = m_k + depth + 1;
    const std::int64_t w = m_lo[level] + std::countr_zero(m_fields.Get(MasksAt(depth), level)) * m_stepKhz;
    NarrowKey& key = m_narrowKeys[NarrowIndex(depth, level)];
    std::uint64_t* strikes = &m_narrowStrikes[NarrowIndex(depth, level) * static_cast<std::size_t>(m_words)];
    const NarrowKey& parentKey = m_narrowKeys[NarrowIndex(depth - 1, level)];
    const int firstWord = m_fields.Word(depth);
    if (parentKey.khz == w && parentKey.node == m_nodeNumbers[static_cast<std::size_t>(depth - 1)]) {
        const std::uint64_t* parentStrikes =
            &m_narrowStrikes[NarrowIndex(depth - 1, level) * static_cast<std::size_t>(m_words)];
        std::copy(parentStrikes + firstWord, parentStrikes + m_words, strikes + firstWord);
        StrikeWithMember(strikes, depth, level - 1, w, t[count - 2], true, Targets::Earlier);
        StrikeWithMember(strikes, level + 1, m_levels - 1, w, t[count - 2], true, Targets::Later);
    } else {
        std::fill(strikes + firstWord, strikes + m_words, ~std::uint64_t{0});
        const std::int32_t kept = t[count - 1];
        t[count - 1] = static_cast<std::int32_t>(w);
        StrikeFor(strikes, depth, level - 1, t, count, Targets::Earlier);
        StrikeFor(strikes, level + 1, m_levels - 1, t, count, Targets::Later);
        t[count - 1] = kept;
    }
    key = {w, m_nodeNumbers[static_cast<std::size_t>(depth)]};
    return strikes;
}
