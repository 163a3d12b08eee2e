/*
 * Drives the colour selection dialog as a user would, by typing into its edits, clicking and
 * dragging on it and pressing its buttons, and checks the result in three places. These are the
 * edits' texts, the dialog's component accessors and model, and pixels of a grabbed image of the
 * dialog. The six number edits and the hex edit are kept in step, so a change made in one edit is
 * checked in the others. The custom colour cells read and write the shared g_customColors array.
 * The fixture holds a testsupport::SharedStateReset for the length of each test. Some grabs are
 * saved as artifact images.
 */
#include "tests/support/WidgetInput.h"

#include "tests/support/EventLoop.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SharedStateReset.h"
#include "ui/CSelectColorDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace controltest;

namespace {

// COLORREF packs the three components together, so they are split out to compare against pixels
// read from a grabbed image.
QColor ToColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// The centre of a custom cell's filled rectangle, with integer halving rounding down. A point
// there lies inside the cell however its edges are drawn.
QPoint CellCentre(int i) {
    const PixelRect r = CustomCellFill(i);
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

class ColorPickerDialogTest : public testing::Test {
protected:
    testsupport::SharedStateReset m_sharedState;

    static QString EditText(const CSelectColorDlg& dialog, int id) { return dialog.EditById(id)->text(); }

    // Selects the edit's text and types over it, key by key.
    static void Retype(CSelectColorDlg& dialog, int id, const QString& keys) {
        QLineEdit* edit = dialog.EditById(id);
        edit->selectAll();
        // With nothing to type, Backspace deletes the selected text, so the edit is left empty.
        if (keys.isEmpty())
            Key(edit, Qt::Key_Backspace);
        else
            Type(edit, keys);
    }
};

TEST_F(ColorPickerDialogTest, OpensWithTheGivenColourInEveryEdit) {
    CSelectColorDlg dialog(255, 0, 0);
    EXPECT_EQ(dialog.windowTitle(), "Select Colour");
    // Pure red on the 0..240 hue, saturation and luminance scale shows as hue 0, full saturation
    // 240 and half luminance 120.
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kHueEditId), "0");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kSatEditId), "240");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kLumEditId), "120");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kRedEditId), "255");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kGreenEditId), "0");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kBlueEditId), "0");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kRefEditId), "FF0000");

    dialog.show();
    const QImage image = dialog.grab().toImage();
    EXPECT_TRUE(image.save(ArtifactPath("colour_picker_red")));
    EXPECT_EQ(image.pixelColor(290, 40), QColor(255, 0, 0));   // current colour
    EXPECT_EQ(image.pixelColor(380, 40), QColor(255, 0, 0));   // new colour
    // The colour field's origin is at 14,13 in the dialog, as the drag test also shows. Hue 0 at
    // full saturation puts the cross at the field's origin, and 5 pixels above it is the cross's
    // upper arm.
    EXPECT_EQ(image.pixelColor(14 + 0, 13 + 0 - 5), QColor(Qt::black));   // the cross's upper arm
    // No custom colour is stored in this test, and cell 0 draws white.
    EXPECT_EQ(image.pixelColor(CellCentre(0)), QColor(Qt::white));
}

TEST_F(ColorPickerDialogTest, TypedNumbersKeepDigitsAndSaturate) {
    CSelectColorDlg dialog(0, 0, 0);
    // The letter is dropped as it is typed, so "3a0" leaves "30".
    Retype(dialog, CSelectColorDlg::kRedEditId, "3a0");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kRedEditId), "30");
    EXPECT_EQ(dialog.Red(), 30);
    // 300 is over the component's range, so the edit is rewritten to 255. The hex edit and the
    // saturation edit follow the saturated value, not the typed one.
    Retype(dialog, CSelectColorDlg::kRedEditId, "300");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kRedEditId), "255");
    EXPECT_EQ(dialog.Red(), 255);
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kRefEditId), "FF0000");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kSatEditId), "240");
    // An edit cleared to nothing does not change the colour, so Red() stays at the last value,
    // 255.
    Retype(dialog, CSelectColorDlg::kRedEditId, "");
    EXPECT_EQ(dialog.Red(), 255);   // cleared: unchanged
}

TEST_F(ColorPickerDialogTest, RefTextSetsTheColourAndShowsAllSixDigits) {
    // 16 and 32 are 0x10 and 0x20, so the hex text starts as "001020".
    CSelectColorDlg dialog(0, 16, 32);
    QLineEdit* ref = dialog.EditById(CSelectColorDlg::kRefEditId);
    ref->selectAll();
    // Only two digits are given, and they are taken as red. Green and blue keep their values, and
    // the edit is written back out to all six digits.
    ref->insert("FF");   // as pasted over the whole text
    EXPECT_EQ(dialog.Red(), 255);
    EXPECT_EQ(dialog.Green(), 16);
    EXPECT_EQ(dialog.Blue(), 32);
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kRefEditId), "FF1020");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kRedEditId), "255");
}

TEST_F(ColorPickerDialogTest, LuminanceEditMovesTheMarkerAndColour) {
    CSelectColorDlg dialog(255, 0, 0);
    // At the top of the luminance scale every hue is white, so the new colour becomes FFFFFF.
    Retype(dialog, CSelectColorDlg::kLumEditId, "240");
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kRefEditId), "FFFFFF");
    dialog.show();
    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(image.pixelColor(380, 40), QColor(Qt::white));
    // The luminance marker is drawn at a height given by LumMarkerY, checked here for luminance
    // 240.
    EXPECT_EQ(image.pixelColor(240, colorpicker::LumMarkerY(240)), QColor(Qt::black));
}

TEST_F(ColorPickerDialogTest, DraggingTheNewColourOntoACellStoresIt) {
    CSelectColorDlg dialog(10, 200, 30);
    dialog.show();
    // Pressing on the new colour swatch at 380,40 starts a drag, which swaps the dialog's cursor
    // for a bitmap one until the button is released.
    SendMouse(&dialog, QEvent::MouseButtonPress, QPoint(380, 40));
    EXPECT_EQ(dialog.cursor().shape(), Qt::BitmapCursor);   // our drag cursor
    SendMouse(&dialog, QEvent::MouseMove, CellCentre(5));
    SendMouse(&dialog, QEvent::MouseButtonRelease, CellCentre(5));
    EXPECT_NE(dialog.cursor().shape(), Qt::BitmapCursor);
    // Releasing over cell 5 stores the dragged colour in slot 5 of the shared array, and the next
    // free slot moves on to the one after it.
    EXPECT_EQ(g_customColors[5], MakeColorRef(10, 200, 30));
    EXPECT_EQ(dialog.Model().NextCustomSlot(), 6);
    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(image.pixelColor(CellCentre(5)), QColor(10, 200, 30));
}

TEST_F(ColorPickerDialogTest, ClickingACellMakesItTheNewColour) {
    // The cell is filled before the dialog is made, so the dialog draws and picks the stored
    // colour.
    g_customColors[12] = MakeColorRef(1, 2, 3);
    CSelectColorDlg dialog(255, 255, 0);
    Click(&dialog, CellCentre(12));
    EXPECT_EQ(dialog.Red(), 1);
    // Each component is written as two hex digits, so 1, 2, 3 shows as "010203".
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kRefEditId), "010203");
}

TEST_F(ColorPickerDialogTest, FieldDragAndAddCustomColour) {
    CSelectColorDlg dialog(255, 0, 0);
    dialog.show();
    // The press lands inside the colour field, 95,40 from its origin. The move and release then
    // put the cross at x 120, and the hue edit shows the value HueFromCrossX gives for that
    // position.
    SendMouse(&dialog, QEvent::MouseButtonPress, QPoint(14 + 95, 13 + 40));
    SendMouse(&dialog, QEvent::MouseMove, QPoint(14 + 120, 13 + 60));
    SendMouse(&dialog, QEvent::MouseButtonRelease, QPoint(14 + 120, 13 + 60));
    EXPECT_EQ(dialog.Model().CrossX(), 120);
    EXPECT_EQ(EditText(dialog, CSelectColorDlg::kHueEditId).toInt(), colorpicker::HueFromCrossX(120));
    const COLORREF picked = dialog.Model().NewColor();

    QPushButton* add = nullptr;
    // The button is found by its caption. If more than one caption matched, the last one found
    // would be used.
    for (auto* button : dialog.findChildren<QPushButton*>())
        if (button->text().contains("Add Custom")) add = button;
    ASSERT_NE(add, nullptr);
    // Each click stores the picked colour in the next slot, so two clicks fill slots 0 and 1 here.
    add->click();
    add->click();
    EXPECT_EQ(g_customColors[0], picked);
    EXPECT_EQ(g_customColors[1], picked);
    const QImage image = dialog.grab().toImage();
    EXPECT_TRUE(image.save(ArtifactPath("colour_picker_custom")));
    EXPECT_EQ(image.pixelColor(CellCentre(1)), ToColor(picked));
}

TEST_F(ColorPickerDialogTest, CancelAndEscapeLeaveTheCallerAlone) {
    for (bool escape : {false, true}) {
        CSelectColorDlg dialog(4, 5, 6);
        // The driver runs these steps once the dialog is up in exec(), so the edit and the closing
        // key or click happen inside the modal loop.
        testsupport::ModalDriver driver([&] {
            Retype(dialog, CSelectColorDlg::kRedEditId, "99");
            if (escape) {
                Key(&dialog, Qt::Key_Escape);
            } else {
                for (auto* button : dialog.findChildren<QPushButton*>())
                    if (button->text() == "&Cancel") button->click();
            }
        });
        // Escape and the Cancel button both end exec() with Rejected. These two passes check only
        // the result code.
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    CSelectColorDlg accepted(4, 5, 6);
    testsupport::ModalDriver driver([&] {
        Retype(accepted, CSelectColorDlg::kRedEditId, "99");
        // Accepting after the edit keeps the typed value, so Red() reads 99 once exec() returns.
        accepted.accept();
    });
    EXPECT_EQ(accepted.exec(), QDialog::Accepted);
    EXPECT_EQ(accepted.Red(), 99);
}


// Every caption shows whole: no label runs under its neighbour, and the
// buttons' captions fit inside them.
TEST_F(ColorPickerDialogTest, CaptionsDoNotRunUnderTheirNeighbours) {
    CSelectColorDlg dialog(255, 0, 0);
    // Only the dialog's direct children are compared, so widgets nested inside another child are
    // not checked.
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        auto* label = qobject_cast<QLabel*>(control);
        if (!label || label->isHidden()) continue;
        // '&' only marks a shortcut letter and is not drawn, so it is removed before the text is
        // measured.
        const QString shown = QString(label->text()).remove('&');
        const int textWidth = label->fontMetrics().horizontalAdvance(shown);
        EXPECT_GE(label->width(), textWidth) << shown.toStdString();
        // Left-aligned text: where its letters are drawn.
        const QRect text(label->x() + label->contentsMargins().left(), label->y(), textWidth, label->height());
        for (QWidget* other : controls) {
            if (other == label || other->isHidden()) continue;
            EXPECT_FALSE(text.intersects(other->geometry()))
                << shown.toStdString() << " under " << other->metaObject()->className() << " at "
                << other->x() << "," << other->y();
        }
    }
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        const QString shown = QString(button->text()).remove('&');
        // Each caption must fit with 4 pixels of the button's width to spare.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(shown), button->width() - 4) << shown.toStdString();
    }
}

}  // namespace
