/*
 * Tests CDropDownButton through its public calls and simulated input: face size, caption,
 * selection range, popup placement, hot tracking, commit by click, keyboard, wheel, an empty list
 * and refilling. Each test builds the button on a RecordingHost, which keeps the messages the
 * button posts to it. A test calls Pump() to deliver queued posts and then compares host.messages.
 * Choosing an item from code, hovering over the list or pressing a key in it posts nothing. A
 * mouse pick or a wheel step posts WM_DROPDOWN_SELCHANGE with the list id and the new index.
 */
#include "tests/support/RecordingHost.h"
#include "tests/support/WidgetInput.h"
#include "ui/CDropDownButton.h"
#include "ui/CDropDownListBox.h"
#include "ui/CDropDownPopup.h"
#include "ui/ControlResources.h"

#include <gtest/gtest.h>

using namespace controltest;

namespace {

constexpr UINT kListId = 1130;

struct DropDownFixture : testing::Test {
    // The default gives three items, "500 MHz" to "502 MHz"; EmptyDropDown passes 0, and then
    // SetCurSel(0) leaves the selection at -1.
    explicit DropDownFixture(int items = 3) : button(&host) {
        button.move(20, 20);
        button.SetBitmaps(IDB_DROPDOWN_FACE, IDB_DROPDOWN_FACE_HOT);
        button.CreateDropDown(&host, kListId);
        for (int i = 0; i < items; ++i) button.AddString(QStringLiteral("%1 MHz").arg(500 + i));
        button.SetCurSel(0);
        host.show();
    }
    // Hides the popup so one left open by a test does not stay on screen into the next.
    ~DropDownFixture() override { button.Popup()->hide(); }

    void Open() {
        Click(&button, {10, 10});
        // An ASSERT in a helper returns only from Open, so the calling test goes on after a
        // failure here.
        ASSERT_TRUE(button.Popup()->IsShown());
    }
    QWidget* ListViewport() { return button.Popup()->List()->viewport(); }
    // Rows are taken as 40 px tall in viewport coordinates: index 2 maps to (50, 100).
    QPoint ItemCentre(int index) { return {50, index * 40 + 20}; }

    RecordingHost host;
    CDropDownButton button;
};

TEST_F(DropDownFixture, TakesItsFaceSizeAndShowsTheSelectedText) {
    // No resize is called, so 90 by 20 comes from the face bitmap; SetCurSel(7) is out of range
    // and lands on the last index, 2.
    EXPECT_EQ(button.size(), QSize(90, 20));
    EXPECT_EQ(button.text(), QStringLiteral("500 MHz"));
    button.SetCurSel(7);
    EXPECT_EQ(button.GetCurSel(), 2);
    EXPECT_EQ(button.text(), QStringLiteral("502 MHz"));
    Pump();
    EXPECT_TRUE(host.messages.empty()) << "selecting from code tells nobody";
}

TEST_F(DropDownFixture, PopupHangsUnderTheButton) {
    Open();
    const QRect popup = button.PopupRect();
    // Three rows of 40 give 120, plus one; the empty list gives 200 + 1. The popup's top is at the
    // button's y 19, its bottom pixel row.
    EXPECT_EQ(popup.height(), 120 + 1);
    EXPECT_EQ(popup.width(), 90);
    EXPECT_EQ(popup.top(), button.mapToGlobal(QPoint(0, 19)).y());
    Click(&button, {10, 10});  // a press on the button closes it again
    button.Popup()->hide();
}

TEST_F(DropDownFixture, HotTrackingTellsNobodyAndAClickPicksOnce) {
    Open();
    // Hovering moves GetCurSel but posts nothing; only the click commits, giving CommittedIndex 2
    // and exactly one message.
    Mouse(ListViewport(), QEvent::MouseMove, ItemCentre(1));
    EXPECT_EQ(button.GetCurSel(), 1);
    Mouse(ListViewport(), QEvent::MouseMove, ItemCentre(2));
    EXPECT_EQ(button.GetCurSel(), 2);
    Pump();
    EXPECT_TRUE(host.messages.empty());

    Click(ListViewport(), ItemCentre(2));
    Pump();
    EXPECT_FALSE(button.Popup()->IsShown());
    EXPECT_EQ(button.text(), QStringLiteral("502 MHz"));
    EXPECT_EQ(button.Selection().CommittedIndex(), 2);
    EXPECT_TRUE(button.IsHot());
    const std::vector<Message> expected = {{WM_DROPDOWN_SELCHANGE, kListId, 2}};
    EXPECT_EQ(host.messages, expected);
}

TEST_F(DropDownFixture, AKeyInTheListIsNotAPick) {
    Open();
    Mouse(ListViewport(), QEvent::MouseMove, ItemCentre(1));  // pointer over the list
    // Down closes the popup and puts back selection 0 without posting.
    Key(button.Popup()->List(), Qt::Key_Down);
    Pump();
    EXPECT_FALSE(button.Popup()->IsShown());
    EXPECT_EQ(button.GetCurSel(), 0);
    EXPECT_EQ(button.text(), QStringLiteral("500 MHz"));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DropDownFixture, ClosingWithoutAPickReturnsToThePickedItem) {
    Open();
    Mouse(ListViewport(), QEvent::MouseMove, ItemCentre(2));
    // Closing without a pick turns the hot index 2 back into the committed 0.
    button.Popup()->hide();
    EXPECT_EQ(button.GetCurSel(), 0);
}

TEST_F(DropDownFixture, WheelStepsAndPostsEvenAtTheEnd) {
    // The trace: -120 steps 0 to 1; the two -60 halves add up to one step, 1 to 2; -120 at the end
    // stays at 2 but still posts 2; +120 goes back to 1.
    Wheel(&button, -120);
    Wheel(&button, -60);
    Wheel(&button, -60);
    Wheel(&button, -120);  // already the last item
    Wheel(&button, 120);
    Pump();
    const std::vector<Message> expected = {{WM_DROPDOWN_SELCHANGE, kListId, 1},
                                           {WM_DROPDOWN_SELCHANGE, kListId, 2},
                                           {WM_DROPDOWN_SELCHANGE, kListId, 2},
                                           {WM_DROPDOWN_SELCHANGE, kListId, 1}};
    EXPECT_EQ(host.messages, expected);
    EXPECT_EQ(button.text(), QStringLiteral("501 MHz"));
}

struct EmptyDropDown : DropDownFixture {
    EmptyDropDown() : DropDownFixture(0) {}
};

TEST_F(EmptyDropDown, HasNoSelectionNoCaptionAndIgnoresTheWheel) {
    EXPECT_EQ(button.GetCurSel(), -1);
    EXPECT_TRUE(button.text().isEmpty());
    Wheel(&button, -120);
    Wheel(&button, 120);
    Pump();
    EXPECT_TRUE(host.messages.empty());
    Open();
    EXPECT_EQ(button.PopupRect().height(), 200 + 1);
}

TEST_F(DropDownFixture, RefillingStartsAfresh) {
    // After ResetContent, the first AddString selects nothing. GetText with index 5, past the end,
    // leaves the string empty.
    button.ResetContent();
    button.AddString("A");
    EXPECT_EQ(button.GetCurSel(), -1);
    button.AddString("B");
    button.SetCurSel(1);
    QString text;
    button.GetText(1, text);
    EXPECT_EQ(text, "B");
    button.GetText(5, text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(button.GetCount(), 2);
}

}  // namespace
