/*
 * Checks message box planning and layout. PlanMessageBox turns a type flag word into the buttons,
 * initial focus, close-box state, icon and sounds, and MessageBoxResultOf maps a button to its
 * dialog result. CountLines measures the text, and ArrangeMessageBox places text and buttons from
 * a plan plus measured sizes. Arranging takes a plan as input, so the button count and the use of
 * the template come from the type.
 */
#include "ui/MessageBoxLayout.h"

#include <gtest/gtest.h>

namespace {

struct PlanCase {
    UINT type;
    std::vector<int> buttons;
    int focus;
    bool closeEnabled;
    UINT icon;
    std::vector<UINT> sounds;
};

// Buttons come in display order, with focus on the first. The close box is disabled only for
// abort-retry-ignore and yes-no. The MB_OK sound comes only with a lone OK button, an icon adds
// its own sound, and button set 6 shows every button.
TEST(MessageBoxPlan, ButtonsFocusIconAndSoundsByType) {
    const std::vector<int> all(std::begin(kMessageBoxButtons), std::end(kMessageBoxButtons));
    const PlanCase cases[] = {
        {MB_ICONINFORMATION, {IDC_MSGBOX_OK}, IDC_MSGBOX_OK, true, MB_ICONINFORMATION, {MB_OK, MB_ICONINFORMATION}},
        {MB_OK, {IDC_MSGBOX_OK}, IDC_MSGBOX_OK, true, 0, {MB_OK}},
        {MB_OKCANCEL | MB_ICONERROR, {IDC_MSGBOX_OK, IDC_MSGBOX_CANCEL}, IDC_MSGBOX_OK, true, MB_ICONERROR,
         {MB_ICONERROR}},
        {MB_ABORTRETRYIGNORE, {IDC_MSGBOX_ABORT, IDC_MSGBOX_RETRY, IDC_MSGBOX_IGNORE}, IDC_MSGBOX_ABORT, false, 0, {}},
        {MB_YESNOCANCEL | MB_ICONQUESTION, {IDC_MSGBOX_YES, IDC_MSGBOX_NO, IDC_MSGBOX_CANCEL}, IDC_MSGBOX_YES, true,
         MB_ICONQUESTION, {MB_ICONQUESTION}},
        {MB_YESNO | MB_ICONWARNING, {IDC_MSGBOX_YES, IDC_MSGBOX_NO}, IDC_MSGBOX_YES, false, MB_ICONWARNING,
         {MB_ICONWARNING}},
        {MB_RETRYCANCEL, {IDC_MSGBOX_RETRY, IDC_MSGBOX_CANCEL}, IDC_MSGBOX_RETRY, true, 0, {}},
        {6, all, IDC_MSGBOX_ABORT, true, 0, {}},
        {0x1040, {IDC_MSGBOX_OK}, IDC_MSGBOX_OK, true, 0, {MB_OK}},  // a modality flag: no icon, no icon sound
        {0x50, {IDC_MSGBOX_OK}, IDC_MSGBOX_OK, true, 0, {MB_OK}},
    };
    for (const auto& c : cases) {
        const MessageBoxPlan plan = PlanMessageBox(c.type);
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << c.type);
        EXPECT_EQ(plan.buttons, c.buttons);
        EXPECT_EQ(plan.focus, c.focus);
        EXPECT_EQ(plan.closeEnabled, c.closeEnabled);
        EXPECT_EQ(plan.icon, c.icon);
        EXPECT_EQ(plan.sounds, c.sounds);
        // The template layout is chosen only when the button-set bits exceed 5.
        EXPECT_EQ(plan.templateLayout, (c.type & MB_TYPEMASK) > 5);
    }
}

// An id that matches no button, such as 0, maps to IDCANCEL.
TEST(MessageBoxPlan, EachButtonHasItsResult) {
    const std::pair<int, int> cases[] = {
        {IDC_MSGBOX_ABORT, IDABORT}, {IDC_MSGBOX_RETRY, IDRETRY}, {IDC_MSGBOX_IGNORE, IDIGNORE},
        {IDC_MSGBOX_YES, IDYES},     {IDC_MSGBOX_NO, IDNO},       {IDC_MSGBOX_OK, IDOK},
        {IDC_MSGBOX_CANCEL, IDCANCEL}, {0, IDCANCEL},
    };
    for (const auto& [id, result] : cases) EXPECT_EQ(MessageBoxResultOf(id), result) << id;
}

// Lines split at newlines, a trailing newline adds an empty last line, and empty text counts as
// one line. The longest line is measured in bytes including its newline. The two CJK characters
// plus the newline count 5, not the 7 that UTF-8 would give.
TEST(MessageBoxLines, CountsLinesAndLongestLineInBytes) {
    const struct {
        const char* text;
        int count;
        int longest;
    } cases[] = {
        {"Cannot connect!", 1, 15},
        {"a\nbb\nc", 3, 3},  // the middle line with its newline
        {"abc\n", 2, 4},
        {"", 1, 0},
        {"中文\nx", 2, 5},
    };
    for (const auto& c : cases) {
        const MessageBoxLines lines = CountLines(QString::fromUtf8(c.text));
        EXPECT_EQ(lines.count, c.count) << c.text;
        EXPECT_EQ(lines.longestBytes, c.longest) << c.text;
    }
}

// Fixed measures: a 35 x 44 icon at (8, 16), 68 x 26 buttons, 14-px lines, and seven template
// buttons each offset by (10, 5) from the one before.
MessageBoxMeasures Measures(int lines, int width, bool icon) {
    MessageBoxMeasures m;
    m.lineCount = lines;
    m.textExtent = QSize(width, 14);
    m.hasIcon = icon;
    m.iconControl = QRect(8, 16, 35, 44);
    m.buttonSize = QSize(68, 26);
    m.templateSize = QSize(390, 248);
    for (int i = 0; i < 7; ++i) m.templateButtons.emplace_back(10 * i, 5 * i, 68, 26);
    return m;
}

// Text starts 20 px past the icon's 35-px width, at 55, and 8 px below its top. The client is 55 +
// 200 + 10 = 265 wide and 24 + 14 + 60 = 98 tall. The button is centred at 132 - 34 = 98 and sits
// 10 px above the bottom, at y 62.
TEST(MessageBoxArrange, OneLineWithIconSitsEightPixelsBelowTheIconTop) {
    const MessageBoxGeometry g = ArrangeMessageBox(PlanMessageBox(MB_ICONINFORMATION), Measures(1, 200, true));
    EXPECT_EQ(g.text, QRect(35 + 20, 16 + 8, 200, 14));
    EXPECT_EQ(g.client, QSize(55 + 200 + 10, 24 + 14 + 60));
    ASSERT_EQ(g.buttons.size(), 1u);
    EXPECT_EQ(g.buttons[0], QRect(265 / 2 - 34, 98 - 26 - 10, 68, 26));  // centred below the text
}

// With more than one line the 8-px drop is gone and the text box grows by 14 px per line.
TEST(MessageBoxArrange, ThreeLinesStartAtTheIconTop) {
    const MessageBoxGeometry g = ArrangeMessageBox(PlanMessageBox(MB_ICONINFORMATION), Measures(3, 200, true));
    EXPECT_EQ(g.text.top(), 16);
    EXPECT_EQ(g.text.height(), 3 * 14);
}

TEST(MessageBoxArrange, WithoutIconTextStartsAtTenTen) {
    const MessageBoxGeometry g = ArrangeMessageBox(PlanMessageBox(MB_OK), Measures(1, 100, false));
    EXPECT_EQ(g.text.topLeft(), QPoint(10, 10));
}

// Short text leaves the client at a minimum width for each button count: 108, 186 and 259. Buttons
// centre on half of that width (54, 93 and 129) with 10-px gaps, so the three-button row starts at
// 22, 95 and 168.
TEST(MessageBoxArrange, ShortTextKeepsTheMinimumWidthPerButtonCount) {
    const struct {
        UINT type;
        int width;
        std::vector<int> lefts;
    } cases[] = {
        {MB_OK, 68 + 40, {54 - 34}},
        {MB_YESNO, 2 * 68 + 50, {93 - 68 - 5, 93 + 5}},
        {MB_YESNOCANCEL, 3 * 68 + 55, {129 - 34 - 68 - 5, 129 - 34, 129 + 34 + 5}},
    };
    for (const auto& c : cases) {
        const MessageBoxGeometry g = ArrangeMessageBox(PlanMessageBox(c.type), Measures(1, 5, false));
        EXPECT_EQ(g.client.width(), c.width) << c.type;
        ASSERT_EQ(g.buttons.size(), c.lefts.size());
        for (size_t i = 0; i < c.lefts.size(); ++i) EXPECT_EQ(g.buttons[i].left(), c.lefts[i]) << c.type << " " << i;
    }
}

// Button set 7 takes the template's size and button rectangles unchanged.
TEST(MessageBoxArrange, UnknownButtonSetKeepsTheTemplate) {
    const MessageBoxMeasures m = Measures(1, 100, false);
    const MessageBoxGeometry g = ArrangeMessageBox(PlanMessageBox(7), m);
    EXPECT_EQ(g.client, m.templateSize);
    EXPECT_EQ(g.buttons, m.templateButtons);
}

}  // namespace
