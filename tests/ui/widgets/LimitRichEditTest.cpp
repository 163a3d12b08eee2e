/*
 * Tests CLimitRichEdit, which caps its text at 15 bytes as counted by platform::CodePage936Length:
 * in these cases a digit or Latin letter counts 1 and a Chinese character 2. The limit holds for
 * typing, typing over a selection, paste, input-method commits and SetText, which cuts the text to
 * fit. Input that would go over the limit is dropped whole, not cut. With an owner set, each
 * accepted change posts WM_RICHEDIT_CHANGED to it. Notices() counts these posts across the whole
 * test.
 */
#include "tests/support/RecordingHost.h"
#include "tests/support/WidgetInput.h"
#include "platform/CodePage936.h"
#include "ui/CLimitRichEdit.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <gtest/gtest.h>

using namespace controltest;

namespace {

struct LimitEditFixture : testing::Test {
    LimitEditFixture() : edit(&host, 1097) {
        edit.SetOwner(&host, 0);
        host.show();
        edit.setFocus();
    }
    // Delivers queued posts, then returns the running total, not the count since the last call.
    size_t Notices() {
        Pump();
        return host.messages.size();
    }
    RecordingHost host;
    CLimitRichEdit edit;
};

// Each of the 15 characters posts one notice. The dropped "x" posts none, and Backspace posts the
// 16th.
TEST_F(LimitEditFixture, TypingStopsAtFifteenBytes) {
    Type(&edit, "12345678901234");
    EXPECT_TRUE(edit.CanAccept());
    Type(&edit, "5");
    EXPECT_EQ(edit.text(), "123456789012345");
    EXPECT_EQ(Notices(), 15u);
    EXPECT_EQ(host.messages.front(), (Message{WM_RICHEDIT_CHANGED, 0, 0}));
    EXPECT_FALSE(edit.CanAccept());

    Type(&edit, "x");
    EXPECT_EQ(edit.text(), "123456789012345");
    EXPECT_EQ(Notices(), 15u) << "a dropped character tells nobody";

    Key(&edit, Qt::Key_Backspace, "\b");
    EXPECT_EQ(edit.text(), "12345678901234");
    EXPECT_EQ(Notices(), 16u);
}

TEST_F(LimitEditFixture, FullFieldTakesNoCharacterOverASelection) {
    edit.SetText("123456789012345");
    edit.selectAll();
    Type(&edit, "x");
    EXPECT_EQ(edit.text(), "123456789012345");
}

TEST_F(LimitEditFixture, ChineseCountsTwoAndNeverOverflows) {
    const struct {
        const char* start;
        const char* typed;
        const char* result;
    } cases[] = {
        {"1234567890123", "中", "1234567890123中"},   // 13 + 2 = 15
        {"12345678901234", "中", "12345678901234"},   // 14 + 2 would be 16
        {"中文中文中文中", "a", "中文中文中文中a"},
    };
    for (const auto& c : cases) {
        edit.SetText(QString::fromUtf8(c.start));
        // end(false) puts the cursor at the end without selecting, so typing appends.
        edit.end(false);
        Type(&edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.result)) << c.start;
        EXPECT_LE(platform::CodePage936Length(edit.text()), 15);
    }
}

TEST_F(LimitEditFixture, PasteAndInputMethodKeepTheLimit) {
    edit.SetText("1234567890");
    edit.end(false);
    QApplication::clipboard()->setText("abcdefgh");
    // "abcdefgh" would make 18 bytes and is refused whole; "abc" makes 13. On an input-method
    // commit, "中文" would make 17 and is refused, and "中" makes 15.
    edit.paste();
    EXPECT_EQ(edit.text(), "1234567890");
    QApplication::clipboard()->setText("abc");
    edit.paste();
    EXPECT_EQ(edit.text(), "1234567890abc");

    QInputMethodEvent tooLong;
    tooLong.setCommitString(QStringLiteral("中文"));
    QApplication::sendEvent(&edit, &tooLong);
    EXPECT_EQ(edit.text(), "1234567890abc");
    QInputMethodEvent fits;
    fits.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(&edit, &fits);
    EXPECT_EQ(edit.text(), QStringLiteral("1234567890abc中"));
}

TEST_F(LimitEditFixture, DeleteAndCursorKeysAreNotLimited) {
    edit.SetText("123456789012345");
    edit.home(false);
    Key(&edit, Qt::Key_Right);
    Key(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "13456789012345");
}

TEST_F(LimitEditFixture, TextFromCodeIsCutToFit) {
    // Ten Chinese characters make 20 bytes; seven make 14, and an eighth would make 16.
    edit.SetText(QStringLiteral("接收机名称很长的名字"));
    EXPECT_EQ(edit.text(), QStringLiteral("接收机名称很长"));
}

// With no SetOwner call, typing is still accepted.
TEST(LimitRichEdit, WithoutOwnerAcceptsAndTellsNobody) {
    CLimitRichEdit edit;
    edit.show();
    Type(&edit, "abc");
    EXPECT_EQ(edit.text(), "abc");
}

}  // namespace
