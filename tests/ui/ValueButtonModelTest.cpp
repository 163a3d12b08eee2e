/*
 * Exercises ValueButtonModel, a button whose face is split into left, middle and right areas. End
 * presses, repeat ticks, StepBy and wheel notches change an integer value that is clamped to a
 * range, and a display kind chooses the caption and whether a dialog can edit the value. The step
 * methods return std::optional: empty when nothing is announced, and otherwise the value to
 * announce. Make() sets the range, then the kind, then the value, so SetValue already clamps into
 * range. Tests set m_displayKind and m_partner directly, and a partner bounds kinds 8 and 9.
 */
#include "ui/ValueButtonModel.h"
#include "ui/ValueCaptions.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using Area = ValueButtonModel::Area;

ValueButtonModel Make(int kind, int min, int max, int value) {
    ValueButtonModel model;
    model.SetRange(min, max);
    model.m_displayKind = kind;
    model.SetValue(value);
    return model;
}

TEST(ValueButtonCaptions, EveryKindFormatsItsValue) {
    struct Case {
        int kind, value;
        const char* caption;
    } const cases[] = {
        {4, 1000, "1000Hz"},   {8, 5, "5Hz"},          {9, -3, "-3Hz"},        {7, 15, "Q:1.5"},
        {10, 180, "G:0.0"},    {10, 200, "G:2.0"},     {11, 0, "Vol:24.0"},    {11, 3, "Vol:22.5"},
        {42, 0, "OFF"},        {42, 130, "10dBu"},     {43, 240, "5.000ms"},   {43, 480, "10.000ms"},
        {43, 481, "11ms"},     {44, 0, "OFF"},         {44, -5, "OFF"},        {44, 50, "50.0%"},
        {45, 5800, "580.0 MHz"}, {45, 5801, "580.1 MHz"}, {46, 1280, "32.000 MHz"}, {47, 429, "429"},
        {48, 0, "10 db"},      {48, 6, "4 db"},        {0, 5, "NULL"},         {99, 5, "NULL"},
    };
    for (const Case& c : cases) EXPECT_EQ(CaptionForKind(c.kind, c.value).toStdString(), c.caption) << c.kind;
}

TEST(ValueButtonCaptions, DialogShowsAndReadsBackInTheUnitShown) {
    struct Case {
        int kind, value;
        float shown;
        double typed;
        int result;
    } const cases[] = {
        {45, 5800, 580.0f, 580.3, 5803},   // rounds to the nearest tenth
        {45, 5800, 580.0f, -580.3, 5803},  // the sign is dropped
        {46, 1280, 32.0f, 0.05, 2},
        {48, 0, 10.0f, 4, 6},
        {47, 12, 12.0f, 7, 7},
        {4, 100, 100.0f, 250, 250},
        {7, 15, 1.5f, 2.3, 23},
        {10, 200, 2.0f, -1.5, 165},
        {11, 3, 22.5f, 20, 8},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(KindHasValueDialog(c.kind)) << c.kind;
        EXPECT_FLOAT_EQ(DialogNumberForValue(c.kind, c.value), c.shown) << c.kind;
        // The dialog hands back a float, as its edit holds one.
        EXPECT_EQ(ValueForDialogNumber(c.kind, static_cast<float>(c.typed)), c.result) << c.kind;
    }
    // These kinds offer no dialog, so their conversion returns an empty optional.
    for (int kind : {8, 9, 42, 43, 44, 0}) {
        EXPECT_FALSE(KindHasValueDialog(kind)) << kind;
        EXPECT_FALSE(ValueForDialogNumber(kind, 1.0).has_value()) << kind;
    }
    // A huge entry saturates instead of overflowing the conversion.
    EXPECT_EQ(ValueForDialogNumber(47, 1e30), std::numeric_limits<int>::max());
}

TEST(ValueButtonModelTest, SetValueClampsWithTheUpperEndFirst) {
    // A value of 100 lies below 2400 and is raised to the lower end.
    ValueButtonModel model = Make(45, 2400, 9600, 100);
    EXPECT_EQ(model.GetValue(), 2400);
    model.SetValue(10000);
    EXPECT_EQ(model.GetValue(), 9600);
    // A reversed range: the upper end wins.
    model.SetRange(10, 5);
    model.SetValue(7);
    // With the range given reversed as 10..5, a value of 7 ends at 5, so the upper end has the
    // last word.
    EXPECT_EQ(model.GetValue(), 5);
}

TEST(ValueButtonModelTest, AreasSplitTheFaceTwoElevenths) {
    ValueButtonModel model;
    // On a face 110 wide, each end area is 2/11 of the width, which is 20 pixels, so the middle
    // runs from 20 to 90. Left edges are inclusive, and x = 110 lies outside the face.
    model.ComputeAreas(110, 30);
    EXPECT_EQ(model.LeftArea().right, 20);
    EXPECT_EQ(model.MiddleArea().left, 20);
    EXPECT_EQ(model.MiddleArea().right, 90);
    EXPECT_EQ(model.RightArea().left, 90);
    EXPECT_EQ(model.AreaAt(0, 5), ValueButtonModel::kAreaLeft);
    EXPECT_EQ(model.AreaAt(19, 5), ValueButtonModel::kAreaLeft);
    EXPECT_EQ(model.AreaAt(20, 5), ValueButtonModel::kAreaMiddle);
    EXPECT_EQ(model.AreaAt(90, 5), ValueButtonModel::kAreaRight);
    EXPECT_EQ(model.AreaAt(110, 5), ValueButtonModel::kAreaNone);
}

TEST(ValueButtonModelTest, PressOnAnEndStepsOnceAndStopsAtTheEnd) {
    ValueButtonModel model = Make(45, 2400, 9600, 5800);
    EXPECT_EQ(model.PressEnd(ValueButtonModel::kAreaRight), 5801);
    EXPECT_EQ(model.Caption().toStdString(), "580.1 MHz");
    EXPECT_EQ(model.PressEnd(ValueButtonModel::kAreaLeft), 5800);
    model.SetValue(9600);
    // At the maximum a further press changes nothing and returns empty. The middle area returns
    // empty too, and the unknown kind 3 leaves its value alone.
    EXPECT_FALSE(model.PressEnd(ValueButtonModel::kAreaRight).has_value());
    EXPECT_FALSE(model.PressEnd(ValueButtonModel::kAreaMiddle).has_value());
    ValueButtonModel unknown = Make(3, 0, 10, 5);
    EXPECT_FALSE(unknown.PressEnd(ValueButtonModel::kAreaRight).has_value());
    EXPECT_EQ(unknown.GetValue(), 5);
}

TEST(ValueButtonModelTest, RepeatAcceleratesForHertzKinds) {
    ValueButtonModel model = Make(4, 0, 20, 0);
    model.PressEnd(ValueButtonModel::kAreaRight);   // 1
    std::vector<int> seen;
    // For kind 4 the step grows by one with each tick.
    for (int i = 0; i < 6; ++i)
        if (auto v = model.RepeatTick(ValueButtonModel::kAreaRight)) seen.push_back(*v);
    // +1, +2, +3, +4, +5 from 1 reaches 16, then +6 clamps at 20; the end stops it.
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 7, 11, 16, 20}));
    EXPECT_FALSE(model.RepeatTick(ValueButtonModel::kAreaRight).has_value());
    // Ticks over the middle change nothing.
    model.ResetRepeat();
    EXPECT_FALSE(model.RepeatTick(ValueButtonModel::kAreaMiddle).has_value());
    EXPECT_EQ(model.RepeatTick(ValueButtonModel::kAreaLeft), 19);
}

TEST(ValueButtonModelTest, RepeatAtTheEndAnnouncesTheEndAgainForKinds43To48) {
    ValueButtonModel model = Make(45, 2400, 9600, 9599);
    // For kind 45, each tick at the end announces 9600 again, while kind 7 returns empty there.
    EXPECT_EQ(model.RepeatTick(ValueButtonModel::kAreaRight), 9600);
    EXPECT_EQ(model.RepeatTick(ValueButtonModel::kAreaRight), 9600);
    EXPECT_EQ(model.RepeatTick(ValueButtonModel::kAreaRight), 9600);
    ValueButtonModel q = Make(7, 0, 10, 10);
    EXPECT_FALSE(q.RepeatTick(ValueButtonModel::kAreaRight).has_value());
    EXPECT_EQ(q.RepeatTick(ValueButtonModel::kAreaLeft), 9);
}

TEST(ValueButtonModelTest, DownwardRepeatHonoursThePartner) {
    ValueButtonModel partner = Make(4, 0, 1000, 300);
    ValueButtonModel upper = Make(8, 0, 1000, 500);
    upper.m_partner = &partner;
    // The upper button, kind 8, is lowered straight to its partner's 300 in one tick. The lower
    // button, kind 9, moving down from 100, is raised to 300.
    EXPECT_EQ(upper.RepeatTick(ValueButtonModel::kAreaLeft), 300);   // lowered to the partner
    ValueButtonModel lower = Make(9, 0, 1000, 100);
    lower.m_partner = &partner;
    EXPECT_EQ(lower.RepeatTick(ValueButtonModel::kAreaLeft), 300);   // raised to the partner
}

TEST(ValueButtonModelTest, StepByClampsAndAlwaysAnnounces) {
    ValueButtonModel model = Make(48, 0, 30, 30);
    // For kind 48 the maximum is announced again. Kind 1 never announces.
    EXPECT_EQ(model.StepBy(1), 30);   // at the end, announced again
    EXPECT_EQ(model.StepBy(-1), 29);
    ValueButtonModel none = Make(1, 0, 30, 3);
    EXPECT_FALSE(none.StepBy(1).has_value());
    ValueButtonModel partner = Make(4, 0, 100, 50);
    ValueButtonModel eight = Make(8, 0, 100, 50);
    eight.m_partner = &partner;
    // Kind 8 cannot step above its partner's 50, and kind 9 cannot step below it. Without a
    // partner the step is plain.
    EXPECT_EQ(eight.StepBy(1), 50);
    ValueButtonModel nine = Make(9, 0, 100, 50);
    nine.m_partner = &partner;
    EXPECT_EQ(nine.StepBy(-1), 50);
    ValueButtonModel alone = Make(8, 0, 100, 50);   // no partner: plain step
    EXPECT_EQ(alone.StepBy(1), 51);
}

TEST(ValueButtonModelTest, OnlyAFullWheelNotchSteps) {
    ValueButtonModel model = Make(47, 0, 429, 10);
    // Only a delta of 120 or more steps. Partial deltas are not added up, and a larger delta still
    // steps once.
    EXPECT_FALSE(model.Wheel(60).has_value());
    EXPECT_FALSE(model.Wheel(60).has_value());   // not carried over
    EXPECT_EQ(model.GetValue(), 10);
    EXPECT_EQ(model.Wheel(120), 11);
    EXPECT_EQ(model.Wheel(240), 12);             // one step, however far
    EXPECT_EQ(model.Wheel(-120), 11);
}

}  // namespace
