/*
 * Drives the skinned message box in two ways. Directly, a test sets text, caption and type and
 * calls OnInitDialog to check the layout, the visible buttons and the sounds asked for. Modally,
 * ShowMessageBox or StandardMessageBox runs the box while a ModalDriver acts on it. The fixture
 * swaps in a sound player that records every sound requested and installs the handler from
 * InstallSystemMessageBoxes. Its destructor puts back both previous ones so tests do not affect
 * each other. Each driver is created before the call that shows the box, because its callback runs
 * only while the box is modal.
 */
#include "platform/DialogUnits.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WidgetInput.h"
#include "platform/MessageBoxes.h"
#include "ui/CColorLabel.h"
#include "ui/CMessageBoxDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <atomic>
#include <memory>
#include <thread>
#include <gtest/gtest.h>

using namespace controltest;

namespace {

// Acts on the skinned box once it runs modally; the box ends with the
// driver's scope at the latest.
[[nodiscard]] std::unique_ptr<testsupport::ModalDriver> WhenBoxIsUp(std::function<void(CMessageBoxDlg*)> action) {
    // The callback gets the running dialog; if it is not a CMessageBoxDlg the cast gives null, and
    // the ASSERT returns from the callback before the action runs.
    return std::make_unique<testsupport::ModalDriver>([action = std::move(action)](QDialog& dialog) {
        auto* box = qobject_cast<CMessageBoxDlg*>(&dialog);
        ASSERT_NE(box, nullptr) << "the skinned box";
        action(box);
    });
}

struct MessageBoxFixture : testing::Test {
    MessageBoxFixture() {
        // Every sound the box asks for is appended to sounds, and the player that was set before
        // is kept so the destructor can restore it.
        previousSound = CMessageBoxDlg::SetSoundPlayer([this](UINT sound) { sounds.push_back(sound); });
        // The handler is cleared first and then InstallSystemMessageBoxes sets the one under test;
        // the handler that was there before is kept for the destructor.
        previousHandler = platform::SetMessageBoxHandler({});
        InstallSystemMessageBoxes();
    }
    ~MessageBoxFixture() override {
        CMessageBoxDlg::SetSoundPlayer(previousSound);
        platform::SetMessageBoxHandler(previousHandler);
    }
    std::vector<UINT> sounds;
    CMessageBoxDlg::SoundPlayer previousSound;
    platform::MessageBoxHandler previousHandler;
};

TEST_F(MessageBoxFixture, InformationBoxShowsOneCentredOkAndTheIcon) {
    CMessageBoxDlg box;
    box.SetText("Cannot connect!");
    box.SetCaption("Warming");
    box.SetType(MB_ICONINFORMATION);
    box.OnInitDialog();
    EXPECT_EQ(box.windowTitle(), "Warming");
    // Two sounds in this order, MB_OK then MB_ICONINFORMATION; the no-icon case further down
    // expects MB_OK alone.
    EXPECT_EQ(sounds, (std::vector<UINT>{MB_OK, MB_ICONINFORMATION}));
    // Of every id in kMessageBoxButtons, only OK may be visible for this type.
    for (int id : kMessageBoxButtons) EXPECT_EQ(box.Button(id)->isVisibleTo(&box), id == IDC_MSGBOX_OK) << id;
    const QRect ok = box.Button(IDC_MSGBOX_OK)->geometry();
    // One pixel of slack, because integer halving of the box width and of the button centre can
    // differ by one.
    EXPECT_LE(std::abs(ok.center().x() - box.width() / 2), 1);
    const QRect text = box.TextLabel()->geometry();
    EXPECT_GT(ok.top(), text.bottom());
    // The text starts 8 pixels below the top of the icon.
    EXPECT_EQ(text.top(), box.IconLabel()->geometry().top() + 8);
    EXPECT_GT(text.left(), box.IconLabel()->geometry().left());
    EXPECT_FALSE(box.IconLabel()->pixmap().isNull());
    // The box is wide enough for its text in the font it draws with.
    EXPECT_GE(text.width(), QFontMetrics(box.TextLabel()->font()).horizontalAdvance("Cannot connect!"));
    // At least 10 pixels of margin must remain right of the text.
    EXPECT_GE(box.width(), text.right() + 10);
    EXPECT_EQ(box.TextLabel()->BkColor(), QColor(CMessageBoxDlg::kDialogBkColor));
}

TEST_F(MessageBoxFixture, WideLineWidensTheBox) {
    CMessageBoxDlg narrow, wide;
    narrow.SetText("ab\ncd");
    wide.SetText("ab\nA much longer second line of the message");
    narrow.OnInitDialog();
    wide.OnInitDialog();
    EXPECT_GT(wide.width(), narrow.width());
    // A two-line text gives a label exactly two line spacings high, so the height follows the
    // number of lines while the longer line sets the width.
    EXPECT_EQ(wide.TextLabel()->height(), 2 * QFontMetrics(wide.TextLabel()->font()).lineSpacing());
}

TEST_F(MessageBoxFixture, ButtonsGiveTheirResults) {
    const struct {
        UINT type;
        int button;
        int result;
    } cases[] = {
        {MB_ICONINFORMATION, IDC_MSGBOX_OK, IDOK}, {MB_YESNO, IDC_MSGBOX_YES, IDYES},
        {MB_YESNO, IDC_MSGBOX_NO, IDNO},           {MB_OKCANCEL, IDC_MSGBOX_CANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDC_MSGBOX_IGNORE, IDIGNORE}, {MB_RETRYCANCEL, IDC_MSGBOX_RETRY, IDRETRY},
    };
    for (const auto& c : cases) {
        // A new driver for each case clicks that case's button once the box is modal; it is
        // destroyed at the end of the iteration, before the next box is shown.
        const auto driver = WhenBoxIsUp([button = c.button](CMessageBoxDlg* box) { box->Button(button)->click(); });
        EXPECT_EQ(ShowMessageBox("Question", "Warming", c.type), c.result) << c.type << " " << c.button;
    }
}

TEST_F(MessageBoxFixture, EnterPressesTheFocusedButtonAndEscapeDoesNothing) {
    const auto driver = WhenBoxIsUp([](CMessageBoxDlg* box) {
        // Escape must leave the box up, and Return with the text "\r" sent to OK then ends it with
        // IDOK.
        Key(box, Qt::Key_Escape);
        EXPECT_TRUE(box->isVisible());
        Key(box->Button(IDC_MSGBOX_OK), Qt::Key_Return, "\r");
    });
    EXPECT_EQ(ShowMessageBox("Cannot connect!", "Warming", MB_ICONINFORMATION), IDOK);
}

TEST_F(MessageBoxFixture, CloseBoxCancelsUnlessTheTypeGreysIt) {
    {
        // Closing an information box through close() gives IDCANCEL.
        const auto driver = WhenBoxIsUp([](CMessageBoxDlg* box) { box->close(); });
        EXPECT_EQ(ShowMessageBox("Cannot connect!", "Warming", MB_ICONINFORMATION), IDCANCEL);
    }

    const auto driver = WhenBoxIsUp([](CMessageBoxDlg* box) {
        // A Yes/No box has no close button hint, so close() is refused and the box stays up until
        // No is clicked.
        box->close();
        EXPECT_TRUE(box->isVisible());
        EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
        box->Button(IDC_MSGBOX_NO)->click();
    });
    EXPECT_EQ(ShowMessageBox("Delete?", "Warming", MB_YESNO), IDNO);
}

TEST_F(MessageBoxFixture, UnknownButtonSetShowsAllSevenWhereTheTemplatePutsThem) {
    CMessageBoxDlg box;
    const QSize templateSize = box.size();
    // A newly built box has the template's size, converted from dialog units; OnInitDialog with
    // this type keeps that size.
    EXPECT_EQ(templateSize, platform::DialogUnitSize(223, 142)) << "the one dialog-unit conversion";
    EXPECT_EQ(box.Button(IDC_MSGBOX_OK)->geometry(), platform::DialogUnitRect(49, 81, 39, 15));
    // With type 6 every one of the seven buttons stays visible where the template placed it, and
    // no sound is asked for.
    box.SetType(6);
    box.SetText("x");
    box.OnInitDialog();
    EXPECT_EQ(box.size(), templateSize);
    for (int id : kMessageBoxButtons) EXPECT_TRUE(box.Button(id)->isVisibleTo(&box)) << id;
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MessageBoxFixture, ModalityFlagMeansNoIcon) {
    CMessageBoxDlg box;
    // With this type no icon is drawn, the text moves to the 10,10 margin and only the MB_OK sound
    // is asked for.
    box.SetType(0x1040);
    box.SetText("No Connected Device");
    box.OnInitDialog();
    EXPECT_TRUE(box.IconLabel()->pixmap().isNull());
    EXPECT_EQ(box.TextLabel()->geometry().topLeft(), QPoint(10, 10));
    EXPECT_EQ(sounds, (std::vector<UINT>{MB_OK}));
}

TEST_F(MessageBoxFixture, WorkerWaitsForTheBoxOnTheUiThread) {
    std::atomic<int> result{0};
    std::atomic<bool> done{false};
    // ShowMessageBox is called from a worker thread; the box still comes up on this thread, which
    // is why the loop below pumps events until the worker finishes.
    std::thread worker([&] {
        result = ShowMessageBox("No Connected Device", "Warming", MB_ICONINFORMATION);
        done = true;
    });
    bool sawBox = false;
    const auto driver = WhenBoxIsUp([&](CMessageBoxDlg* box) {
        sawBox = true;
        // done must still be false here, because the worker stays blocked until this click answers
        // the box.
        EXPECT_FALSE(done.load()) << "the worker waits while the box is up";
        box->Button(IDC_MSGBOX_OK)->click();
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The join comes after done is set, so the thread has ended before result and done go out of
    // scope.
    worker.join();
    EXPECT_TRUE(sawBox);
    EXPECT_EQ(result.load(), IDOK);
}

TEST_F(MessageBoxFixture, StandardKindStillGetsThePlainBox) {
    // StandardMessageBox shows a plain QDialog, not CMessageBoxDlg; the driver only checks that
    // and closes it.
    testsupport::ModalDriver driver([](QDialog& modal) {
        EXPECT_EQ(qobject_cast<CMessageBoxDlg*>(&modal), nullptr) << "the standard box is the plain one";
        modal.close();
    });
    platform::StandardMessageBox("Already calculate.");
}

// The standard box is at least as wide as its caption and the window
// manager's buttons beside it, however short its text.
TEST_F(MessageBoxFixture, StandardBoxIsWideEnoughForItsCaption) {
    struct Case {
        const char* text;
        const char* caption;
    };
    // Captions range from empty to longer than any of the texts, so when the caption is the longer
    // one, the width has to follow it.
    const Case cases[] = {
        {"Setting OK.", ""},
        {"update fail", "Firmware update of the receiver unit"},
        {"Update successfully", "Update of the networked receiver unit finished"},
    };
    for (const Case& c : cases) {
        int width = 0, captionWidth = 0;
        QString title;
        testsupport::ModalDriver driver([&](QDialog& modal) {
            title = modal.windowTitle();
            QFont bold = modal.font();
            bold.setBold(true);
            // The title is measured in a bold copy of the dialog's font, and the box must be at
            // least 100 pixels wider than that.
            captionWidth = QFontMetrics(bold).horizontalAdvance(title);
            width = modal.width();
            modal.close();
        });
        platform::StandardMessageBox(c.text, c.caption);
        // Even the empty caption must leave a non-empty window title.
        EXPECT_FALSE(title.isEmpty()) << c.text;
        EXPECT_GE(width, captionWidth + 100) << c.text << " / " << title.toStdString();
    }
}

}  // namespace
