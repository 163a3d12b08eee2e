#pragma once
// The strikes one pair of members makes, worked out once per search: for a
// plan value v (a row) and an earlier member (a column), the candidates of
// each level that the pair rules out, as runs of bits. The search meets the
// same pairs again and again; looking them up costs a few masks where
// working them out costs the guard's arithmetic for every pair.

#include <cstdint>
#include <span>
#include <vector>

struct StrikeSpan {
    std::uint8_t level = 0;
    std::uint8_t word = 0;   // the word of the level's field (LevelFields)
    std::uint8_t first = 0;  // first and last bit struck in that word, both included
    std::uint8_t last = 0;

    std::uint64_t Bits() const { return (~std::uint64_t{0} >> (63 - last)) & (~std::uint64_t{0} << first); }
};

class PairStrikeTable {
public:
    // An empty table of rows x columns pairs; rows are filled in order,
    // each column of a row in order, through Add and EndPair.
    void Reset(int rows, int columns);
    void Add(StrikeSpan span) { m_spans.push_back(span); }
    void EndPair() { m_ends.push_back(static_cast<std::uint32_t>(m_spans.size())); }

    std::span<const StrikeSpan> Spans(int row, int column) const {
        const std::size_t pair = static_cast<std::size_t>(row) * m_columns + static_cast<std::size_t>(column);
        return {m_spans.data() + m_ends[pair], m_spans.data() + m_ends[pair + 1]};
    }

    // Rows x columns kept at most: a table stays within a few megabytes.
    static constexpr std::int64_t kMaxPairs = std::int64_t{1} << 19;

private:
    std::size_t m_columns = 0;
    std::vector<std::uint32_t> m_ends;  // per pair, where its spans end; one leading 0
    std::vector<StrikeSpan> m_spans;
};
