// The standard box over the program's longest messages: each box is as wide
// and tall as its text needs, within the screen, so that no text is cut.
// The renderings go to build/artifacts/standard-box-*.png.

#include "platform/MessageBoxes.h"
#include "platform/PostedMessageBox.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WidgetInput.h"
#include "ui/CMessageBoxDlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

struct BoxMessage {
    const char* name;
    std::string text;
    const char* caption;
    UINT type;
};

// Runs the check on the box once it is up, then closes it; the driver closes
// it on every other path. Keep the driver until the box has been shown.
std::unique_ptr<testsupport::ModalDriver> WhenStandardBoxIsUp(std::function<void(QMessageBox*)> check) {
    return std::make_unique<testsupport::ModalDriver>([check = std::move(check)](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        ASSERT_NE(box, nullptr) << "the modal dialog is no standard box";
        check(box);
        box->done(QMessageBox::Ok);
    });
}

class StandardBoxRender : public testing::Test {
protected:
    StandardBoxRender() : m_previous(platform::SetMessageBoxHandler({})) { InstallSystemMessageBoxes(); }
    ~StandardBoxRender() override { platform::SetMessageBoxHandler(m_previous); }

    platform::MessageBoxHandler m_previous;
};

TEST_F(StandardBoxRender, TheLongestMessagesAreShownWholeWithinTheScreen) {
    const std::string longPath = "/home/operator/Documents/receiver-configurations/stage-left-rack/backups/sorel3.db";
    const std::string unbrokenPath = "/tmp/" + std::string(150, 'q') + "/sorel3.db";
    std::string everyReceiver;
    for (int id = 0; id < 64; ++id) {
        everyReceiver += (id > 0 ? ", " : "") + std::to_string(id) + " \"ZM-70A\"";
    }
    const BoxMessage messages[] = {
        {"readonly", platform::RepeatedCauseText("attempt to write a readonly database", 64), "", MB_OK},
        {"changed-row", "The Device1 row of receiver 9 was changed by another program; nothing was changed.", "", MB_OK},
        {"missing-row", "Device1 has no row for receiver 9; nothing was changed.", "", MB_OK},
        {"malformed", "database disk image is malformed", "", MB_OK},
        {"open-path", "unable to open database file: " + longPath, "", MB_OK},
        {"open-unbroken-path", "unable to open database file: " + unbrokenPath, "", MB_OK},
        {"skipped-rows",
         "Device1 rows skipped (the ID must be a whole number 0-63 that no other row has, the Port 0 or 1):\n"
         "SerialID 2: ID \"abc\", Port \"0\"\nSerialID 3: ID \"99\", Port \"0\"\nSerialID 6: ID \"5\", Port \"2\"",
         "", MB_OK | MB_ICONWARNING},
        {"socket", "Winsock error!\nThe link port 127.0.0.1:39020 could not be opened (Address already in use).",
         "Warming", MB_ICONINFORMATION},
        {"delete", "Do you delete the device?", "", MB_OKCANCEL | MB_ICONWARNING},
        {"rxid-repeat", platform::RepeatedCauseText("Rxid repeat.", 20), "", MB_OK},
        {"short-text-long-caption", "update fail", "Update of the networked receiver unit", MB_OK},
        {"markup-shown-as-text", "Device1 has no row for receiver <b>9</b>", "", MB_OK},
        {"receiver-not-added",
         "Receiver 20 (ZM-70A, port 2) was not added: " + longPath + " did not store it.\ndisk I/O error", "",
         MB_OK},
        {"names-not-stored",
         "Not stored in " + longPath + ": the names and settings of receivers " + everyReceiver +
             ".\ndisk I/O error",
         "", MB_OK},
        {"deleted-file", "the database file " + longPath + " was deleted or moved while the program had it open", "",
         MB_OK},
    };
    for (const BoxMessage& m : messages) {
        SCOPED_TRACE(m.name);
        bool checked = false;
        const auto driver = WhenStandardBoxIsUp([&](QMessageBox* box) {
            checked = true;
            box->grab().save(controltest::ArtifactPath(QString("standard-box-") + m.name));
            const QRect screen = box->screen()->availableGeometry();
            EXPECT_LE(box->width(), screen.width());
            EXPECT_LE(box->height(), screen.height());
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // The text as given, with at most invisible places where a line may break.
            EXPECT_EQ(label->text().remove(QChar(0x200B)).toStdString(), m.text);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_TRUE(label->isVisible());
            // The label shows all of its text: the lines it needs at its width fit its height.
            if (label->wordWrap()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height());
            } else {
                EXPECT_LE(label->sizeHint().width(), label->width());
                EXPECT_LE(label->sizeHint().height(), label->height());
            }
            EXPECT_TRUE(box->rect().contains(label->geometry())) << "the label lies inside the box";
            // No line runs past the label: its longest line is not wider than it.
            const QFontMetrics metrics(label->font());
            const QRect needed = metrics.boundingRect(QRect(0, 0, label->width(), 100000),
                                                      Qt::TextWordWrap | Qt::AlignLeft, label->text());
            EXPECT_LE(needed.width(), label->width());
            EXPECT_LE(needed.height(), label->height());
            // The caption is not cut either: the box is as wide as it and the window manager's buttons.
            QFont bold = box->font();
            bold.setBold(true);
            EXPECT_GE(box->width(), std::min(QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100,
                                             screen.width()));
        });
        platform::StandardMessageBox(m.text, m.caption, m.type);
        EXPECT_TRUE(checked);
    }
}

// A database failure repeated for many rows while its box is up: the box
// counts them where the operator reads it, and the next failure after it has
// closed gets a box of its own.
TEST_F(StandardBoxRender, ABoxUpForACauseCountsItsRepeats) {
    const std::string failure = "attempt to write a readonly database";
    QString shownWhileUp;
    bool checked = false;
    const auto driver = WhenStandardBoxIsUp([&](QMessageBox* box) {
        checked = true;
        for (int i = 0; i < 63; ++i) platform::PostStandardMessageBox(failure);
        controltest::Pump();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shownWhileUp = label->text().remove(QChar(0x200B));
        box->grab().save(controltest::ArtifactPath("standard-box-counting"));
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
    });
    platform::PostStandardMessageBox(failure);
    controltest::Pump();
    EXPECT_TRUE(checked);
    EXPECT_EQ(shownWhileUp.toStdString(), failure + "\n(64 times)");

    QString shownAfter;
    const auto secondDriver = WhenStandardBoxIsUp([&](QMessageBox* box) {
        shownAfter = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text().remove(QChar(0x200B));
    });
    platform::PostStandardMessageBox(failure);
    controltest::Pump();
    EXPECT_EQ(shownAfter.toStdString(), failure);
}

}  // namespace
