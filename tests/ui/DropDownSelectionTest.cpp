/*
 * Checks DropDownSelection, a list of strings with a current selection, a separately committed
 * pick, a wheel accumulator and a list height. The selection moves freely through SetCurSel,
 * HotTrack and Wheel. Only Pick changes the committed index, which RevertToCommitted restores and
 * ResetContent sets back to 0.
 */
#include "ui/DropDownSelection.h"

#include <gtest/gtest.h>

namespace {

DropDownSelection WithItems(int count) {
    DropDownSelection s;
    for (int i = 0; i < count; ++i) s.AddString(QStringLiteral("item %1").arg(i));
    return s;
}

// Requests are clamped into 0 to count - 1, so 7 gives 2 and -2 gives 0, and the clamped index is
// returned.
TEST(DropDownSelection, SetCurSelClampsIntoTheList) {
    const std::pair<int, int> cases[] = {{7, 2}, {3, 2}, {-2, 0}, {1, 1}, {0, 0}};
    for (const auto& [asked, selected] : cases) {
        DropDownSelection s = WithItems(3);
        EXPECT_EQ(s.SetCurSel(asked), selected) << asked;
        EXPECT_EQ(s.GetCurSel(), selected) << asked;
        EXPECT_EQ(s.CommittedIndex(), 0) << "selecting is not picking";
    }
}

// A single item still leaves the selection at -1; only the second item sets it to 0.
TEST(DropDownSelection, SelectionAppearsWithTheSecondItem) {
    DropDownSelection s;
    s.AddString("a");
    EXPECT_EQ(s.GetCurSel(), -1);
    s.AddString("b");
    EXPECT_EQ(s.GetCurSel(), 0);
    s.AddString("c");
    EXPECT_EQ(s.GetCurSel(), 0);
}

// With no items the wheel neither moves nor accumulates, so WheelDelta stays 0.
TEST(DropDownSelection, EmptyListHasNoSelectionNoTextAndIgnoresTheWheel) {
    DropDownSelection s;
    EXPECT_EQ(s.SetCurSel(0), -1);
    EXPECT_EQ(s.GetText(0), QString());
    EXPECT_FALSE(s.Wheel(-120).has_value());
    EXPECT_FALSE(s.Wheel(120).has_value());
    EXPECT_EQ(s.WheelDelta(), 0);
}

TEST(DropDownSelection, TextOutsideTheListIsEmpty) {
    const DropDownSelection s = WithItems(2);
    EXPECT_EQ(s.GetText(1), QStringLiteral("item 1"));
    EXPECT_EQ(s.GetText(2), QString());
    EXPECT_EQ(s.GetText(-1), QString());
}

// Negative deltas move down the list, one item per 120 accumulated units, whatever the size of a
// single event. Here -60 then +60 cancels out, so the third -60 leaves only a half notch and
// nothing is reported.
TEST(DropDownSelection, WheelStepsOneItemPerNotch) {
    const struct {
        int start;
        std::vector<int> deltas;
        std::optional<int> result;
    } cases[] = {
        {0, {-120}, 1},         // towards the user: down the list
        {1, {120}, 0},          // away: up
        {2, {-120}, 2},         // at the end it stays, still reported
        {0, {120}, 0},
        {0, {-60, -60}, 1},     // two half notches make one step
        {0, {-60, 60, -60}, std::nullopt},
        {0, {-240}, 1},         // a big rotation is one step
    };
    for (const auto& c : cases) {
        DropDownSelection s = WithItems(3);
        s.SetCurSel(c.start);
        std::optional<int> last;
        for (int delta : c.deltas) last = s.Wheel(delta);
        // last keeps only the final call's result, so earlier half notches that returned nothing
        // do not count.
        EXPECT_EQ(last, c.result) << c.start;
        if (c.result) {
            EXPECT_EQ(s.GetCurSel(), *c.result);
        }
    }
}

// Forty pixels per item, capped at 200; an empty list also reports 200.
TEST(DropDownSelection, ListHeightIsFortyPerItemUpToTwoHundred) {
    const std::pair<int, int> cases[] = {{0, 200}, {1, 40}, {3, 120}, {4, 160}, {5, 200}, {8, 200}};
    for (const auto& [count, height] : cases) EXPECT_EQ(WithItems(count).ListHeight(), height) << count;
}

// HotTrack moves the selection without committing it, so RevertToCommitted returns to the last
// Pick.
TEST(DropDownSelection, HotTrackingMovesOnlyUntilTheListCloses) {
    DropDownSelection s = WithItems(4);
    s.SetCurSel(0);
    s.HotTrack(3);
    EXPECT_EQ(s.GetCurSel(), 3);
    s.RevertToCommitted();
    EXPECT_EQ(s.GetCurSel(), 0);
    s.Pick(2);
    s.HotTrack(1);
    s.RevertToCommitted();
    EXPECT_EQ(s.GetCurSel(), 2);
    EXPECT_EQ(s.CommittedIndex(), 2);
}

// ResetContent also puts the committed index back to 0, not just the selection.
TEST(DropDownSelection, ResetEmptiesAndForgetsThePick) {
    DropDownSelection s = WithItems(4);
    s.Pick(3);
    s.ResetContent();
    EXPECT_EQ(s.GetCount(), 0);
    EXPECT_EQ(s.GetCurSel(), -1);
    EXPECT_EQ(s.CommittedIndex(), 0);
}

}  // namespace
