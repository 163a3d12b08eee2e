// A disabled button looks disabled, whichever bitmap-faced button it is: its
// caption is no longer drawn in the bright colour of an enabled one and its
// face changes visibly, so that a button that does nothing when pressed never
// looks like one that acts.

#include "tests/support/Artifacts.h"
#include "tests/support/WidgetInput.h"
#include "ui/CDropDownButton.h"
#include "ui/CSkinButton.h"
#include "ui/CValueButton.h"
#include "ui/ControlResources.h"
#include "ui/PngButton.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct ButtonCase {
    const char* name;
    std::function<QAbstractButton*(QWidget* host)> make;
};

const ButtonCase kButtons[] = {
    {"SkinButton",
     [](QWidget* host) -> QAbstractButton* {
         auto* button = new CSkinButton(host, 1300);
         button->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE,
                            IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT);
         button->SetDisabledBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT);
         return button;
     }},
    {"DropDownButton",
     [](QWidget* host) -> QAbstractButton* {
         auto* button = new CDropDownButton(host);
         button->SetBitmaps(IDB_DROPDOWN_FACE, IDB_DROPDOWN_FACE_HOT);
         return button;
     }},
    {"ValueButton",
     [](QWidget* host) -> QAbstractButton* {
         auto* button = new CValueButton(host, 1301);
         button->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT);
         button->SetDisabledBitmap(IDB_BUTTON_FACE);
         button->resize(110, 30);
         return button;
     }},
    {"PngButton",
     [](QWidget* host) -> QAbstractButton* {
         auto* button = new PngButton(host, 1302);
         button->SetImages(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED, IDP_BUTTON_HOVER);
         button->resize(130, 40);
         return button;
     }},
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

// The brightest channel value inside the face's edges: the caption's, on
// these dark faces.
int Brightest(const QImage& image) {
    int brightest = 0;
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 4; x < image.width() - 4; ++x) {
            const QRgb pixel = image.pixel(x, y);
            brightest = std::max({brightest, qRed(pixel), qGreen(pixel), qBlue(pixel)});
        }
    }
    return brightest;
}

// How far a pixel's colour moved, channel by channel.
int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

class DisabledButtonLook : public testing::TestWithParam<ButtonCase> {};

TEST_P(DisabledButtonLook, DimsTheCaptionAndChangesTheFace) {
    // The dialogs' dark background shows where a face leaves it.
    QWidget host;
    host.resize(300, 120);
    QPalette dark = host.palette();
    dark.setColor(QPalette::Window, QColor(16, 24, 34));
    host.setPalette(dark);
    host.setAutoFillBackground(true);
    QAbstractButton* button = GetParam().make(&host);
    button->move(10, 10);
    button->setText(QStringLiteral("计算"));
    button->setFocusPolicy(Qt::NoFocus);  // no focus frame over the face
    host.show();
    controltest::Pump();

    const QImage enabled = button->grab().toImage();
    button->setEnabled(false);
    controltest::Pump();
    const QImage disabled = button->grab().toImage();
    ASSERT_EQ(enabled.size(), disabled.size());

    // The enabled caption stands out bright; the disabled one does not.
    EXPECT_GE(Brightest(enabled), 200) << GetParam().name;
    EXPECT_LE(Brightest(disabled) + 60, Brightest(enabled)) << GetParam().name;
    // The face itself changes, away from the caption (its left edge).
    const QPoint face(3, enabled.height() / 2);
    EXPECT_GE(Distance(enabled.pixel(face), disabled.pixel(face)), 30) << GetParam().name;

    // For review: enabled above, disabled below.
    QImage sheet(enabled.width(), 2 * enabled.height() + 4, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, enabled);
    painter.drawImage(0, enabled.height() + 4, disabled);
    painter.end();
    EXPECT_TRUE(sheet.save(testsupport::ArtifactPath(QStringLiteral("disabled_%1").arg(GetParam().name))));
}

INSTANTIATE_TEST_SUITE_P(EveryFacedButton, DisabledButtonLook, testing::ValuesIn(kButtons),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

}  // namespace
