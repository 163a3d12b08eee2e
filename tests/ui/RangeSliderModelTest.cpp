/*
 * Exercises RangeSliderModel, a slider with two thumbs over a min..max scale. Its setters
 * normalise a left/right value pair, Layout computes pixel geometry for a client size, and
 * PressAt/MoveTo/Release or ArrowKey move the thumbs or the span between them. The fixture appends
 * every code the model sends through its notifier to `sent`, so tests compare the order of codes:
 * 0 where the left value is reported, 1 for the right and 2 for the span, as the expectations
 * show. Tests call Layout before pressing or keying, so hit tests and pixel steps are measured
 * against that geometry.
 */
#include "ui/RangeSliderModel.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class RangeSliderModelTest : public testing::Test {
protected:
    RangeSliderModelTest() {
        // The lambda captures the fixture, and `sent` lives exactly as long as the model that
        // calls it.
        model.SetNotifier([this](int code) { sent.push_back(code); });
    }
    void Range(double& left, double& right) const { model.GetRange(left, right); }

    RangeSliderModel model;
    std::vector<int> sent;
};

TEST_F(RangeSliderModelTest, SettersNormaliseAndReportEachCorrection) {
    // Each bound is clamped to the scale on its own, with one code for each correction, in the
    // order the table records: -5,-10 reports {0, 1} while 150,200 reports {1, 0}. A reversed pair
    // that lies inside the scale is kept and reports nothing.
    struct Case {
        double left, right;
        double wantLeft, wantRight;
        std::vector<int> codes;
    } const cases[] = {
        {-5, 50, 0, 50, {0}},
        {-5, -10, 0, 0, {0, 1}},
        {60, 40, 60, 40, {}},          // reversed inside the scale stays
        {20, 150, 20, 100, {1}},
        {150, 200, 100, 100, {1, 0}},
        {10, 90, 10, 90, {}},
    };
    // The bounds are given reversed and read back as 0..100, so SetMinMax orders them.
    model.SetMinMax(100, 0);
    EXPECT_DOUBLE_EQ(model.Min(), 0);
    EXPECT_DOUBLE_EQ(model.Max(), 100);
    for (const Case& c : cases) {
        sent.clear();
        model.SetRange(c.left, c.right);
        double l, r;
        Range(l, r);
        EXPECT_DOUBLE_EQ(l, c.wantLeft) << c.left << "," << c.right;
        EXPECT_DOUBLE_EQ(r, c.wantRight) << c.left << "," << c.right;
        EXPECT_EQ(sent, c.codes) << c.left << "," << c.right;
    }
}

TEST_F(RangeSliderModelTest, GeometryOfA200By20Client) {
    // For a client 200 wide, the arrows are 15 wide, which leaves a channel of 200 - 2*15 = 170.
    // The thumb boxes are 0..15 and 185..200, and the span runs from 16 to 185.
    const auto& g = model.Layout(200, 20);
    EXPECT_EQ(g.arrowWidth, 15);
    EXPECT_EQ(g.channelWidth, 170);
    EXPECT_EQ(g.leftThumbBox.left, 0);
    EXPECT_EQ(g.leftThumbBox.right, 15);
    EXPECT_EQ(g.rightThumbBox.left, 185);
    EXPECT_EQ(g.rightThumbBox.right, 200);
    EXPECT_EQ(g.span.left, 16);
    EXPECT_EQ(g.span.right, 185);
}

TEST_F(RangeSliderModelTest, DraggingTheLeftThumbStopsAtTheRightValue) {
    // A scale of 0..170 on a 170-pixel channel makes one pixel equal one unit, which keeps the
    // expected values exact.
    model.SetMinMax(0, 170);
    model.SetRange(0, 85);
    model.Layout(200, 20);
    // x = 7 lies inside the left thumb box, 0..15.
    ASSERT_TRUE(model.PressAt(7, 10));
    EXPECT_EQ(model.TrackedPart(), RangeSliderModel::kTrackLeft);
    sent.clear();
    model.MoveTo(180);
    double l, r;
    Range(l, r);
    // The left thumb cannot pass the right value of 85. Dragging far left clamps it at 0, and each
    // move reports code 0.
    EXPECT_DOUBLE_EQ(l, 85);
    model.MoveTo(-50);
    Range(l, r);
    EXPECT_DOUBLE_EQ(l, 0);
    EXPECT_EQ(sent, (std::vector<int>{0, 0}));
    // Release returns true only while a drag is being tracked, so a second call returns false.
    EXPECT_TRUE(model.Release());
    EXPECT_FALSE(model.Release());
}

TEST_F(RangeSliderModelTest, DraggingTheRightThumbReportsWhetherItMoved) {
    model.SetMinMax(0, 170);
    model.SetRange(10, 100);
    const auto& g = model.Layout(200, 20);
    const int x = (g.rightThumb.left + g.rightThumb.right) / 2;
    ASSERT_TRUE(model.PressAt(x, 10));
    EXPECT_EQ(model.TrackedPart(), RangeSliderModel::kTrackRight);
    model.MoveTo(x + 20);
    model.MoveTo(x + 1000);
    // The thumb is already at the end, so this move changes nothing and is reported with code 0,
    // not 1.
    model.MoveTo(x + 1000);   // at the end: no change, reported as the left code
    double l, r;
    Range(l, r);
    EXPECT_DOUBLE_EQ(r, 170);
    EXPECT_EQ(sent, (std::vector<int>{1, 1, 0}));
}

TEST_F(RangeSliderModelTest, DraggingTheSpanKeepsItsWidthAtBothEnds) {
    model.SetMinMax(0, 170);
    model.SetRange(40, 80);
    const auto& g = model.Layout(200, 20);
    const int x = (g.span.left + g.span.right) / 2;
    ASSERT_TRUE(model.PressAt(x, 10));
    EXPECT_EQ(model.TrackedPart(), RangeSliderModel::kTrackSpan);
    double l, r;
    // The span keeps its width of 40 at both ends: pushed left it becomes 0..40, and pushed right
    // it becomes 130..170.
    model.MoveTo(x - 500);
    Range(l, r);
    EXPECT_DOUBLE_EQ(l, 0);
    EXPECT_DOUBLE_EQ(r, 40);
    model.MoveTo(x + 500);
    Range(l, r);
    EXPECT_DOUBLE_EQ(r, 170);
    EXPECT_DOUBLE_EQ(l, 130);
    EXPECT_EQ(sent, (std::vector<int>{2, 2}));
}

TEST_F(RangeSliderModelTest, ArrowKeysMoveByWholePixels) {
    model.SetMinMax(0, 170);
    model.SetRange(10, 100);
    model.Layout(200, 20);
    double l, r;
    // A plain arrow moves both thumbs one pixel, here one unit, and reports 2. Shift moves only
    // the right thumb but reports 0.
    model.ArrowKey(+1, false, false);
    Range(l, r);
    EXPECT_DOUBLE_EQ(l, 11);
    EXPECT_DOUBLE_EQ(r, 101);
    model.ArrowKey(-1, true, false);   // Shift: only the right thumb
    Range(l, r);
    EXPECT_DOUBLE_EQ(l, 11);
    EXPECT_DOUBLE_EQ(r, 100);
    EXPECT_EQ(sent, (std::vector<int>{2, 0}));
    sent.clear();
    model.ArrowKey(+1, false, true);   // Ctrl: nothing at all
    EXPECT_TRUE(sent.empty());
}

TEST_F(RangeSliderModelTest, BlockedKeyMovesStillReport) {
    model.SetMinMax(0, 170);
    model.SetRange(50, 170);
    model.Layout(200, 20);
    // The right value already touches the maximum, so neither thumb moves.
    model.ArrowKey(+1, false, false);   // touches max already
    double l, r;
    Range(l, r);
    EXPECT_DOUBLE_EQ(l, 50);
    EXPECT_DOUBLE_EQ(r, 170);
    model.SetRange(60, 60);
    sent.clear();
    // Both thumbs sit on the same pixel, so the right one stays at 60, yet code 0 is still sent.
    model.ArrowKey(-1, true, false);    // both thumbs on one pixel
    Range(l, r);
    EXPECT_DOUBLE_EQ(r, 60);
    EXPECT_EQ(sent, (std::vector<int>{0}));
}

TEST_F(RangeSliderModelTest, ZeroScaleOrZeroWidthDoesNothing) {
    model.SetMinMax(5, 5);
    model.SetRange(5, 5);
    model.Layout(200, 20);
    sent.clear();
    model.ArrowKey(+1, false, false);
    // PressAt may refuse the press. Either way, a scale of zero width must produce no
    // notifications.
    if (model.PressAt(7, 10)) model.MoveTo(100);
    EXPECT_TRUE(sent.empty());

    RangeSliderModel narrow;
    int calls = 0;
    narrow.SetNotifier([&](int) { ++calls; });
    narrow.Layout(20, 40);   // narrower than two thumbs
    narrow.ArrowKey(+1, false, false);
    if (narrow.PressAt(1, 1)) narrow.MoveTo(10);
    EXPECT_EQ(calls, 0);
    double l, r;
    narrow.GetRange(l, r);
    // A fresh model that never had its range set reads back 0..1.
    EXPECT_DOUBLE_EQ(l, 0);
    EXPECT_DOUBLE_EQ(r, 1);
}

}  // namespace
