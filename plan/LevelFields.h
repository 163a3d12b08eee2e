#pragma once
// The candidates of every level of the plan search in a few words: each
// level's window is a field of its own bits in one word, in level order, with
// a spare bit above it that stays clear. Adding the field's ones carries into
// the spare bit exactly when the field holds a candidate, so one add and one
// compare tell whether every level of a word still has one.
//
// A level's field is as wide as its window has candidates, up to
// kMaxFieldWidth; a wider window gets a field of one bit that is never
// cleared.

#include <bit>
#include <cstdint>
#include <vector>

class LevelFields {
public:
    static constexpr int kMaxFieldWidth = 63;

    // widths[L]: the candidates of level L (1 to kMaxFieldWidth, or 1 for a
    // level not tracked).
    explicit LevelFields(const std::vector<int>& widths) {
        const int levels = static_cast<int>(widths.size());
        m_word.resize(static_cast<std::size_t>(levels));
        m_shift.resize(m_word.size());
        m_width.resize(m_word.size());
        m_fromHere.resize(m_word.size());
        m_upToHere.resize(m_word.size());
        int word = 0;
        int shift = 0;
        for (int level = 0; level < levels; ++level) {
            const int width = widths[static_cast<std::size_t>(level)];
            if (shift + width + 1 > 64) {
                ++word;
                shift = 0;
            }
            const auto index = static_cast<std::size_t>(level);
            m_word[index] = static_cast<std::uint8_t>(word);
            m_shift[index] = static_cast<std::uint8_t>(shift);
            m_width[index] = static_cast<std::uint8_t>(width);
            m_fromHere[index] = ~std::uint64_t{0} << shift;
            m_upToHere[index] = shift + width + 1 == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << (shift + width + 1)) - 1;
            if (static_cast<std::size_t>(word) >= m_ones.size()) {
                m_ones.push_back(0);
                m_spares.push_back(0);
                m_levelAtSpare.resize(m_levelAtSpare.size() + 64, -1);
            }
            m_ones[static_cast<std::size_t>(word)] |= Low(width) << shift;
            m_spares[static_cast<std::size_t>(word)] |= std::uint64_t{1} << (shift + width);
            m_levelAtSpare[static_cast<std::size_t>(word * 64 + shift + width)] = static_cast<std::int8_t>(level);
            shift += width + 1;
        }
        m_words = static_cast<int>(m_ones.size());
    }

    int Words() const { return m_words; }
    int Word(int level) const { return m_word[static_cast<std::size_t>(level)]; }
    int Shift(int level) const { return m_shift[static_cast<std::size_t>(level)]; }
    int Width(int level) const { return m_width[static_cast<std::size_t>(level)]; }
    std::uint64_t Get(const std::uint64_t* words, int level) const {
        const auto index = static_cast<std::size_t>(level);
        return words[m_word[index]] >> m_shift[index] & Low(m_width[index]);
    }
    void Clear(std::uint64_t* words, int level, std::uint64_t bits) const {
        const auto index = static_cast<std::size_t>(level);
        words[m_word[index]] &= ~(bits << m_shift[index]);
    }

    // The first level from `from` to `to` where a & b has no candidate, or
    // -1 when every one has.
    int FirstEmpty(const std::uint64_t* a, const std::uint64_t* b, int from, int to) const {
        if (from > to) return -1;
        const int first = Word(from);
        const int last = Word(to);
        for (int word = first; word <= last; ++word) {
            const auto index = static_cast<std::size_t>(word);
            std::uint64_t need = m_spares[index];
            if (word == first) need &= m_fromHere[static_cast<std::size_t>(from)];
            if (word == last) need &= m_upToHere[static_cast<std::size_t>(to)];
            const std::uint64_t held = ((a[word] & b[word] & m_ones[index]) + m_ones[index]) & need;
            if (held != need) return m_levelAtSpare[index * 64 + static_cast<std::size_t>(std::countr_zero(need & ~held))];
        }
        return -1;
    }
    bool AllHeld(const std::uint64_t* a, const std::uint64_t* b, int from, int to) const {
        return FirstEmpty(a, b, from, to) < 0;
    }

    // The spare bits of the fields from `from` to `to`, for the words from
    // Word(from) to Word(to): what Missing asks of those words.
    void SparesOf(int from, int to, std::uint64_t* spares) const {
        for (int word = Word(from); word <= Word(to); ++word) {
            spares[word] = m_spares[static_cast<std::size_t>(word)] & RangeBits(word, from, to);
        }
    }
    // The spare bits of `spares` whose fields hold no candidate in x, a word
    // whose own spare bits are clear.
    std::uint64_t Missing(std::uint64_t x, int word, std::uint64_t spares) const {
        return spares & ~(x + m_ones[static_cast<std::size_t>(word)]);
    }

    // The bits of the fields from `from` to `to` in `word` (spares included).
    std::uint64_t RangeBits(int word, int from, int to) const {
        std::uint64_t bits = ~std::uint64_t{0};
        if (word == Word(from)) bits &= m_fromHere[static_cast<std::size_t>(from)];
        if (word == Word(to)) bits &= m_upToHere[static_cast<std::size_t>(to)];
        return bits;
    }

private:
    static std::uint64_t Low(int width) { return width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1; }

    int m_words = 0;
    std::vector<std::uint8_t> m_word;
    std::vector<std::uint8_t> m_shift;
    std::vector<std::uint8_t> m_width;
    std::vector<std::uint64_t> m_fromHere;  // per level: the bits of its word from its field on
    std::vector<std::uint64_t> m_upToHere;  // per level: the bits of its word up to its spare bit
    std::vector<std::uint64_t> m_ones;      // per word
    std::vector<std::uint64_t> m_spares;    // per word
    std::vector<std::int8_t> m_levelAtSpare;  // per word and bit: the level whose spare bit it is
};
