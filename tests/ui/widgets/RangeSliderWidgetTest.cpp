/*
 * Tests a CRangeSlider inside a RecordingHost, which records every numbered message the slider
 * sends to its parent. The fixture places the slider at 200 by 20 pixels over 0..170 with the
 * range 40..80. It paints once so the thumbs have positions, then clears the recorded messages so
 * that each test sees only its own. Codes lists the wParam of each RANGE_CHANGED message in the
 * order it arrived.
 */
#include "tests/support/RecordingHost.h"
#include "tests/support/WidgetInput.h"

#include "tests/support/EventLoop.h"
#include "ui/CRangeSlider.h"

#include <gtest/gtest.h>

using namespace controltest;

namespace {

class RangeSliderWidgetTest : public testing::Test {
protected:
    RangeSliderWidgetTest() : slider(new CRangeSlider(&host)) {
        slider->setGeometry(10, 10, 200, 20);
        host.show();
        slider->SetMinMax(0, 170);
        slider->SetRange(40, 80);
        slider->grab();   // a paint lays out the thumbs
        // Drops the messages sent by the setup calls above.
        host.messages.clear();
    }

    std::vector<WPARAM> Codes() const {
        std::vector<WPARAM> codes;
        for (const Message& m : host.Received(RANGE_CHANGED)) codes.push_back(m.wParam);
        return codes;
    }

    RecordingHost host;
    CRangeSlider* slider;
};

TEST_F(RangeSliderWidgetTest, MessageNumberIsOurOwn) {
    EXPECT_GE(RANGE_CHANGED, WM_USER);
    for (UINT taken : {WM_RICHEDIT_CHANGED, WM_DROPDOWN_SELCHANGE, WM_VALUEBUTTON_CHANGED, WM_SKINBUTTON_PRESS,
                       WM_USER + 5})
        EXPECT_NE(RANGE_CHANGED, taken);
}

TEST_F(RangeSliderWidgetTest, SettersSendCorrectionsSynchronously) {
    // An inverted, out-of-bounds range is corrected inside the setter, which sends code 0 and then
    // code 1 before it returns.
    slider->SetRange(-5, -10);
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{0, 1}));   // sent, not posted: already here
}

TEST_F(RangeSliderWidgetTest, DraggingTheSpanSendsBothMovedOnEveryMove) {
    const QPoint start(15 + 60, 10);   // middle of the span
    SendMouse(slider, QEvent::MouseButtonPress, start);
    SendMouse(slider, QEvent::MouseMove, start + QPoint(20, 0));
    // This move overshoots, so the span stops at the maximum and keeps its width of 40, which
    // leaves left at 170-40=130.
    SendMouse(slider, QEvent::MouseMove, start + QPoint(400, 0));
    SendMouse(slider, QEvent::MouseButtonRelease, start + QPoint(400, 0));
    // Code 2 is sent once per move while the span is dragged; the press and the release send
    // nothing.
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{2, 2}));
    double left = 0, right = 0;
    slider->GetRange(left, right);
    EXPECT_DOUBLE_EQ(right, 170);
    EXPECT_DOUBLE_EQ(left, 130);
    EXPECT_EQ(host.focusWidget(), slider);   // the press takes the focus
    SendMouse(slider, QEvent::MouseMove, start);   // released: no more messages
    EXPECT_EQ(Codes().size(), 2u);
}

TEST_F(RangeSliderWidgetTest, ArrowKeysSendAndCtrlDoesNothing) {
    Key(slider, Qt::Key_Right);
    Key(slider, Qt::Key_Left, {}, Qt::ShiftModifier);
    // An arrow key with Ctrl sends nothing and moves nothing.
    Key(slider, Qt::Key_Right, {}, Qt::ControlModifier);
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{2, 0}));
    double left = 0, right = 0;
    slider->GetRange(left, right);
    EXPECT_DOUBLE_EQ(left, 41);
    EXPECT_DOUBLE_EQ(right, 80);
}

TEST_F(RangeSliderWidgetTest, PaintsThumbsAndSpan) {
    slider->setFocus();
    const QImage image = slider->grab().toImage();
    EXPECT_TRUE(image.save(ArtifactPath("range_slider")));
    // Span white, scale outside the thumbs grey, thumbs in the face colour
    // with a black outline and a black triangle.
    EXPECT_EQ(image.pixelColor(15 + 60, 2), QColor(Qt::white));
    // x=20 lies left of the left thumb, on the grey scale; from x=40 to x=46 the row crosses that
    // thumb's outline, its face and then black again.
    EXPECT_EQ(image.pixelColor(20, 10), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(40, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(43, 15), slider->palette().color(QPalette::Button));
    EXPECT_EQ(image.pixelColor(46, 10), QColor(Qt::black));
}

}  // namespace
