/*
 * Checks LevelFields, which lays one bit field per level, of the given width, into an array of
 * 64-bit words with a spare bit above each field. Pack builds the expected words by hand from Word
 * and Shift, so Get and Clear are checked against it, while FirstEmpty and Missing are checked
 * against a plain level-by-level loop over random values. Four layouts cover fields from 1 to 63
 * bits wide.
 */
#include "plan/LevelFields.h"
#include "tests/support/CasePrinting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using testsupport::PrintTo;

// One layout: the width of each level's field, level 0 first.
struct FieldsCase {
    const char* name;
    std::vector<int> widths;
};

std::vector<int> Repeated(int width, int levels) { return std::vector<int>(static_cast<std::size_t>(levels), width); }

class LevelFieldsTest : public testing::TestWithParam<FieldsCase> {
protected:
    // The layout comes from the parameter, so each test body sees fields already built for its
    // widths.
    LevelFieldsTest() : fields(GetParam().widths) {}

    int Levels() const { return static_cast<int>(GetParam().widths.size()); }
    // All ones across the level's field; width 64 is handled apart because shifting a 64-bit value
    // by 64 is undefined.
    std::uint64_t Low(int level) const {
        const int width = GetParam().widths[static_cast<std::size_t>(level)];
        return width == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
    }
    // Words holding the given value in each level's field, spare bits clear.
    std::vector<std::uint64_t> Pack(const std::vector<std::uint64_t>& values) const {
        // Values must fit their fields, since Pack does not mask them; spare bits stay zero.
        std::vector<std::uint64_t> words(static_cast<std::size_t>(fields.Words()), 0);
        for (int level = 0; level < Levels(); ++level) {
            words[static_cast<std::size_t>(fields.Word(level))] |= values[static_cast<std::size_t>(level)]
                                                                   << fields.Shift(level);
        }
        return words;
    }
    // Per level a value of its field, empty about one time in four.
    std::vector<std::uint64_t> RandomValues(std::mt19937_64& random) const {
        std::vector<std::uint64_t> values;
        // When random() % 4 is zero the level stays empty; otherwise a second draw is masked to
        // the field width.
        for (int level = 0; level < Levels(); ++level) values.push_back(random() % 4 == 0 ? 0 : random() & Low(level));
        return values;
    }

    LevelFields fields;
};

TEST_P(LevelFieldsTest, FieldsKeepToTheirWordsAndDoNotOverlap) {
    std::vector<std::uint64_t> used(static_cast<std::size_t>(fields.Words()), 0);
    for (int level = 0; level < Levels(); ++level) {
        // Field plus spare bit must fit in one word, and levels never move back to an earlier
        // word.
        ASSERT_LE(fields.Shift(level) + fields.Width(level) + 1, 64) << "level " << level;
        if (level > 0) {
            EXPECT_GE(fields.Word(level), fields.Word(level - 1));
        }
        // The field and its spare bit.
        const std::uint64_t bits = (Low(level) << 1 | 1) << fields.Shift(level);
        std::uint64_t& word = used[static_cast<std::size_t>(fields.Word(level))];
        // No bit of this field or its spare may already be claimed by an earlier level.
        EXPECT_EQ(word & bits, 0u) << "level " << level;
        word |= bits;
    }
}

TEST_P(LevelFieldsTest, GetAndClearTouchOnlyTheirLevel) {
    // Fixed seed, so the values and any failure repeat from run to run.
    std::mt19937_64 random(7);
    const std::vector<std::uint64_t> values = RandomValues(random);
    std::vector<std::uint64_t> words = Pack(values);
    for (int level = 0; level < Levels(); ++level) EXPECT_EQ(fields.Get(words.data(), level), values[level]);
    // Clears every even level; odd levels must read back unchanged and even ones as zero.
    for (int level = 0; level < Levels(); level += 2) fields.Clear(words.data(), level, Low(level));
    for (int level = 0; level < Levels(); ++level) {
        EXPECT_EQ(fields.Get(words.data(), level), level % 2 == 0 ? 0 : values[level]) << "level " << level;
    }
}

// Against the plain answer, level by level: the first level of the range
// where a & b is empty. `a` carries stray bits in the spare bits, as struck
// masks filled with ones do; `b` keeps them clear, as the bound's masks do.
TEST_P(LevelFieldsTest, FirstEmptyAndMissingAgreeWithLevelByLevel) {
    std::mt19937_64 random(20261215);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::uint64_t> a = Pack(RandomValues(random));
        // random() & random() sets each bit with probability one quarter, spare bits included.
        for (std::uint64_t& word : a) word |= random() & random();
        const std::vector<std::uint64_t> b = Pack(RandomValues(random));
        std::vector<std::uint64_t> both(a.size());
        for (std::size_t word = 0; word < a.size(); ++word) both[word] = a[word] & b[word];
        for (int from = 0; from < Levels(); ++from) {
            for (int to = from; to < Levels(); ++to) {
                // -1 when every level in from..to shares a bit between a and b, else the first
                // level whose fields share none.
                int expected = -1;
                for (int level = from; level <= to && expected < 0; ++level) {
                    if ((fields.Get(a.data(), level) & fields.Get(b.data(), level)) == 0) expected = level;
                }
                ASSERT_EQ(fields.FirstEmpty(a.data(), b.data(), from, to), expected) << from << ".." << to;
                std::vector<std::uint64_t> spares(a.size(), 0);
                // SparesOf marks the spare bits of levels from..to; Missing over the AND of a and
                // b must be nonzero exactly when some level in the range is empty.
                fields.SparesOf(from, to, spares.data());
                std::uint64_t missing = 0;
                for (int word = fields.Word(from); word <= fields.Word(to); ++word) {
                    missing |= fields.Missing(both[static_cast<std::size_t>(word)], word, spares[static_cast<std::size_t>(word)]);
                }
                ASSERT_EQ(missing != 0, expected >= 0) << from << ".." << to;
            }
        }
    }
}

// Layouts from one-bit fields to 63-bit ones that take a whole word with their spare bit.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LevelFieldsTest,
    testing::Values(FieldsCase{"ThirteenCandidatesPerLevel", Repeated(13, 26)},
                    FieldsCase{"OneCandidatePerLevel", Repeated(1, 64)},
                    FieldsCase{"FullWordsBetweenNarrowOnes", {63, 1, 5, 62, 12, 31, 32, 63, 2}},
                    FieldsCase{"WordsFilledExactly", {31, 31, 20, 21, 21, 15, 15, 15, 16}}),
    [](const testing::TestParamInfo<FieldsCase>& info) { return std::string(info.param.name); });

}  // namespace
