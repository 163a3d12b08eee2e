/*
 * Exercises NumEditModel, which formats a number to a fixed precision inside a range, reads the
 * leading number of a text, steps a text's value and filters typed keys into an edit state of text
 * plus selection. Frequency() builds the shared setup of three decimals over 0..16. At() places
 * the caret, and Type() feeds keys through TypeChar and counts how many returned true, which the
 * tests treat as announced edits. Each test builds its own model, so nothing carries from one test
 * to the next.
 */
#include "ui/NumEditModel.h"

#include <gtest/gtest.h>

namespace {

NumEditModel Frequency() {
    NumEditModel model;
    model.SetPrecision(3);
    model.SetRange(0, 16, false);
    return model;
}

NumEditModel::EditState At(const std::string& text, int caret = -1) {
    NumEditModel::EditState state;
    state.text = text;
    // A negative caret means the end of the text, so At("0.025") puts both selStart and selEnd at
    // 5 and leaves nothing selected.
    state.selStart = state.selEnd = caret < 0 ? static_cast<int>(text.size()) : caret;
    return state;
}

// Types a sequence of characters, returning how many were announced.
int Type(const NumEditModel& model, NumEditModel::EditState& state, const std::string& keys) {
    int notified = 0;
    for (char c : keys) notified += model.TypeChar(state, c) ? 1 : 0;
    return notified;
}

TEST(NumEditModelTest, FormatsClampedAndRoundedOnce) {
    const NumEditModel model = Frequency();
    // The cases show that clamping comes before rounding to three places (20 gives 16.000, -3
    // gives 0.000) and that rounding happens once: 0.02449 gives 0.024 and not 0.025, which
    // rounding twice through 0.0245 would give. Float literals such as 0.025f must still print as
    // 0.025.
    struct Case {
        double value;
        const char* text;
    } const cases[] = {
        {0, "0.000"},       {0.025f, "0.025"},  {0.275f, "0.275"}, {20, "16.000"}, {-3, "0.000"},
        {0.0244, "0.024"},  {0.02449, "0.024"}, {15.9996, "16.000"}, {2.4996, "2.500"},
    };
    for (const Case& c : cases) EXPECT_EQ(model.Format(c.value), c.text) << c.value;
}

TEST(NumEditModelTest, ReadsTheLeadingNumberLikeAtof) {
    // Parsing follows atof: an empty text, a lone sign, a lone point or letters read as 0. A
    // leading space is skipped and trailing junk is ignored, so " 7x" reads as 7.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"", 0}, {"-", 0}, {".", 0}, {"abc", 0}, {"2.5", 2.5}, {"-9", -9}, {"+4", 4}, {"3.", 3}, {" 7x", 7}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(NumEditModel::ReadNumber(c.text), c.value) << c.text;
}

TEST(NumEditModelTest, GetValueIsClampedToTheRange) {
    NumEditModel model = Frequency();
    model.SetRange(5, 16, false);
    EXPECT_DOUBLE_EQ(model.ValueOf("1"), 5);
    EXPECT_DOUBLE_EQ(model.ValueOf("99"), 16);
    // "junk" reads as 0, which is then raised to the minimum of 5.
    EXPECT_DOUBLE_EQ(model.ValueOf("junk"), 5);
    EXPECT_DOUBLE_EQ(model.ValueOf("7.5"), 7.5);
}

TEST(NumEditModelTest, StepsByTheStepAndPages) {
    const NumEditModel model = Frequency();
    const float step = 0.025f;
    std::string text = model.Format(0);
    text = model.Stepped(text, 1 * step);
    EXPECT_EQ(text, "0.025");
    text = model.Stepped(text, 10 * step);
    EXPECT_EQ(text, "0.275");
    // Ten steps of -0.25 from 0.275 would reach -2.225, but each result is clamped at the minimum,
    // so the text ends at 0.000.
    for (int i = 0; i < 10; ++i) text = model.Stepped(text, -10 * step);
    EXPECT_EQ(text, "0.000");
    // Unreadable text counts as 0, so a single step gives 0.025. At the maximum the step is
    // clamped away.
    EXPECT_EQ(model.Stepped("not a number", step), "0.025");
    EXPECT_EQ(model.Stepped("16.000", step), "16.000");
}

TEST(NumEditModelTest, TypedDigitsOvershootingTheTopBecomeTheTop) {
    const NumEditModel model = Frequency();
    auto state = At("");
    EXPECT_EQ(Type(model, state, "2"), 1);
    EXPECT_EQ(state.text, "2");
    EXPECT_EQ(Type(model, state, "0"), 1);
    // "20" is above the top of 16, so the text is replaced by the formatted maximum, and that
    // keystroke still counts as announced.
    EXPECT_EQ(state.text, "16.000");
}

TEST(NumEditModelTest, NumberBelowAPositiveMinimumStaysWhileTyped) {
    NumEditModel model = Frequency();
    model.SetRange(5, 16, false);
    auto state = At("");
    // A value below a positive minimum is kept as typed, because more digits, as in "15", could
    // still bring it into range.
    Type(model, state, "1");
    EXPECT_EQ(state.text, "1");
}

TEST(NumEditModelTest, NegativeBelowTheMinimumBecomesTheMinimum) {
    NumEditModel model = Frequency();
    model.SetRange(-5, 16, false);
    auto state = At("");
    // A lone minus sign is accepted but not announced.
    EXPECT_EQ(Type(model, state, "-"), 0);
    EXPECT_EQ(state.text, "-");
    Type(model, state, "9");
    // "-9" is below -5, and further digits could only make it more negative, so the text becomes
    // the formatted minimum.
    EXPECT_EQ(state.text, "-5.000");
}

TEST(NumEditModelTest, SignsAreTakenOnlyAtTheStartAndWhereAllowed) {
    NumEditModel negative = Frequency();
    negative.SetRange(-5, 16, false);
    struct Case {
        const NumEditModel* model;
        const char* text;
        int caret;
        char key;
        const char* after;
    } const cases[] = {
        {&negative, "", 0, '-', "-"},
        {&negative, "3", 0, '-', "-3"},
        {&negative, "3", 1, '-', "3"},     // not after a digit
        {&negative, "-3", 0, '-', "-3"},   // a second '-'
        {&negative, "3", 0, '+', "3"},     // '+' while the text reads above 0
        {&negative, "", 0, '+', "+"},
    };
    for (const Case& c : cases) {
        auto state = At(c.text, c.caret);
        // Every case here returns false, including the ones where the text changes, so sign edits
        // are never announced. A '-' is taken only at caret 0, only once and only when the range
        // allows negatives, and a '+' only into empty text.
        EXPECT_FALSE(c.model->TypeChar(state, c.key));
        EXPECT_EQ(state.text, c.after) << c.text << " " << c.key;
    }
    const NumEditModel positive = Frequency();
    auto state = At("");
    positive.TypeChar(state, '-');
    EXPECT_EQ(state.text, "");   // no negatives in 0..16
}

TEST(NumEditModelTest, DecimalsRuleAndSwallowedCharacters) {
    const NumEditModel model = Frequency();
    auto state = At("0.025");
    // Three decimals are already typed behind the caret, so the next digit is refused.
    EXPECT_FALSE(model.CanInsert(state));
    EXPECT_FALSE(model.TypeChar(state, '5'));
    EXPECT_EQ(state.text, "0.025");
    // Character 8 removes the last digit, and the change is announced.
    EXPECT_TRUE(model.TypeChar(state, 8));   // backspace is announced
    EXPECT_EQ(state.text, "0.02");
    EXPECT_TRUE(model.TypeChar(state, '5'));
    EXPECT_EQ(state.text, "0.025");
    // Before the point a digit is still taken.
    auto front = At("0.025", 0);
    EXPECT_TRUE(model.CanInsert(front));

    // The cases are a second point, letters, a space, two control characters and '*'. The model
    // refuses each of them and leaves the text alone.
    for (char key : {'.', 'a', 'x', ' ', '\x16', '\x03', '*'}) {
        auto s = At("1.5");
        EXPECT_FALSE(model.TypeChar(s, key)) << int(key);
        EXPECT_EQ(s.text, "1.5") << int(key);
    }
    auto point = At("15");
    model.TypeChar(point, '.');
    EXPECT_EQ(point.text, "15.");
}

TEST(NumEditModelTest, TypingReplacesTheSelection) {
    const NumEditModel model = Frequency();
    NumEditModel::EditState state{"12.500", 0, 6};
    EXPECT_TRUE(model.TypeChar(state, '3'));
    EXPECT_EQ(state.text, "3");
    // The whole text was selected, so the digit replaces all of it and the caret ends just after
    // it.
    EXPECT_EQ(state.selStart, 1);
}

}  // namespace
