// Renders a dialog holding every skinned control and the message box to PNG
// files under the build folder (artifacts/) for review.

#include "tests/support/RecordingHost.h"
#include "tests/support/WidgetInput.h"
#include "ui/CDropDownButton.h"
#include "ui/CLimitRichEdit.h"
#include "ui/CMessageBoxDlg.h"
#include "ui/CSkinButton.h"
#include "ui/CSkinStatic.h"
#include "ui/ControlResources.h"
#include "ui/PngButton.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <set>

using namespace controltest;

namespace {

// A dark dialog with a gradient background, so see-through controls show it.
class SampleDialog : public RecordingHost {
protected:
    // The gradient runs from y = 0 to height(), so each row gets its own shade; any area a control
    // leaves unpainted shows those shades.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, QColor::fromHsl(225, 60, 60));
        gradient.setColorAt(1, QColor::fromHsl(225, 70, 25));
        painter.fillRect(rect(), gradient);
    }
};

// Reads every second pixel in each direction, a quarter of the image (230 by 130 = 29,900 samples
// at 460 by 260), and counts the unique ARGB values in a set.
int DistinctColours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// The dialog is declared first, so it is destroyed last; each control, a child of it, is destroyed
// earlier and leaves the parent before the dialog deletes its children.
TEST(ControlsDialog, RendersEveryControl) {
    SampleDialog dialog;
    dialog.resize(460, 260);

    CSkinStatic title(&dialog, 1001);
    title.setGeometry(16, 12, 300, 24);
    title.m_fontSize = 11;
    title.SetText(QStringLiteral("Device Setting 设备设置"));

    CSkinStatic nameCaption(&dialog, 1002);
    nameCaption.setGeometry(16, 52, 90, 24);
    // By the alignment test, m_align 1 centres the text, and background mode 0 fills the label's
    // own colour instead of letting the gradient show.
    nameCaption.m_align = 1;
    nameCaption.SetBackgroundMode(0);
    nameCaption.SetText(QStringLiteral("名称"));
    CLimitRichEdit name(&dialog, 1097);
    name.setGeometry(116, 52, 150, 24);
    name.SetText(QStringLiteral("接收机 Mic01"));

    CDropDownButton band(&dialog);
    band.move(116, 90);
    // The bitmaps are set before the list is created, and items come after, the same order the
    // drop-down fixture uses; SetCurSel(1) makes the caption "UHF-B".
    band.SetBitmaps(IDB_DROPDOWN_FACE, IDB_DROPDOWN_FACE_HOT);
    band.CreateDropDown(&dialog, 1130);
    for (const char* item : {"UHF-A", "UHF-B", "UHF-C"}) band.AddString(item);
    band.SetCurSel(1);

    CSkinButton ok(&dialog, 1);
    ok.move(116, 140);
    // The three-bitmap form gives one set of faces; the six-bitmap form used below gives the unlit
    // faces first and the lit ones last, and SetLit(true) picks the lit set.
    ok.SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT);
    ok.setText("OK");
    CSkinButton toggle(&dialog, 1110);
    toggle.move(216, 140);
    toggle.SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE, IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT,
                      IDB_BUTTON_FACE_LIT);
    toggle.setText(QStringLiteral("RX锁"));
    toggle.SetLit(true);

    std::vector<std::unique_ptr<CSkinButton>> meter;
    const UINT lit[] = {IDB_METER_CELL_GREEN, IDB_METER_CELL_GREEN, IDB_METER_CELL_YELLOW, IDB_METER_CELL_YELLOW,
                        IDB_METER_CELL_RED, IDB_METER_CELL_RED};
    // The six cells sit 18 px apart from x = 300 to 390; i < 4 lights cells 0 to 3, the two green
    // and two yellow, and leaves both red cells off.
    for (int i = 0; i < 6; ++i) {
        auto cell = std::make_unique<CSkinButton>(&dialog, 1200 + i);
        cell->move(300 + i * 18, 60);
        cell->SetBitmaps(IDB_METER_CELL_OFF, IDB_METER_CELL_OFF, IDB_METER_CELL_OFF, lit[i], lit[i], lit[i]);
        cell->SetLit(i < 4);
        meter.push_back(std::move(cell));
    }

    PngButton connect(&dialog, 1060);
    connect.setGeometry(300, 90, 100, 32);
    // Draw mode 0 is the mode in which the PngButton tests see normal, hover and pressed faces
    // follow the pointer.
    connect.m_drawMode = 0;
    connect.m_fontSize = 10;
    connect.setText(QStringLiteral("已连接"));
    connect.SetImages(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED, IDP_BUTTON_HOVER);
    PngButton lamp(&dialog, 1061);
    lamp.setGeometry(410, 96, 20, 20);
    // No caption is drawn; with m_checked set, the two-image form shows its second image, the
    // Pressed slot in the checked-flag test.
    lamp.m_showCaption = 0;
    lamp.SetImages2(IDP_LAMP_OFF, IDP_LAMP_ON);
    lamp.m_checked = 1;

    CSkinStatic value(&dialog, 1003);
    value.setGeometry(16, 200, 420, 40);
    value.m_align = 2;
    value.m_fontSize = 14;
    value.SetClientEdge(true);
    // An opaque ARGB colour, the same value the PngButton test expects for a checked caption.
    value.SetTextColor(0xFF00E6FF);
    value.SetText("606.125 MHz");

    dialog.show();
    // grab() renders the dialog and its children into a pixmap; the size check guards against a
    // grab at another scale.
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(460, 260));
    EXPECT_GT(DistinctColours(image), 50) << "the controls drew something";
    // save() returns false when the file cannot be written, which fails this check without
    // stopping the test.
    EXPECT_TRUE(image.save(ArtifactPath("controls-dialog")));
}

TEST(ControlsDialog, RendersTheMessageBox) {
    // SetSoundPlayer returns the player it replaces; the no-op keeps the render silent, and the
    // old player goes back before any ASSERT can return early.
    CMessageBoxDlg::SoundPlayer previous = CMessageBoxDlg::SetSoundPlayer([](UINT) {});
    CMessageBoxDlg box;
    box.SetText("Interference frequency interference itself!");
    box.SetCaption("Warming");
    box.SetType(MB_ICONINFORMATION);
    // OnInitDialog is called explicitly after text, caption and type are all set, and before
    // show().
    box.OnInitDialog();
    box.show();
    const QImage image = box.grab().toImage();
    CMessageBoxDlg::SetSoundPlayer(previous);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(DistinctColours(image), 10);
    EXPECT_TRUE(image.save(ArtifactPath("message-box")));
}

}  // namespace
