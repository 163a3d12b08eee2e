// Every skin-drawn button shows where the keyboard focus is: rendered with
// the focus, the ring just inside its face differs from the same button
// rendered without it.

#include "tests/support/WidgetInput.h"
#include "ui/CDropDownButton.h"
#include "ui/CSkinButton.h"
#include "ui/CThemeButton.h"
#include "ui/CValueButton.h"
#include "ui/ControlResources.h"
#include "ui/FocusFrame.h"
#include "ui/PngButton.h"

#include <QApplication>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

using namespace controltest;

namespace {

// The name labels both the test and its artifact file; the factory creates the button as a child
// of host, which owns it.
struct FocusButtonCase {
    const char* name;
    std::function<QWidget*(QWidget* host)> make;
};

const FocusButtonCase kFocusButtons[] = {
    {"skin_button",
     [](QWidget* host) -> QWidget* {
         auto* b = new CSkinButton(host, 1201);
         b->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT);
         b->setText("Start");
         return b;
     }},
    {"png_button",
     [](QWidget* host) -> QWidget* {
         auto* b = new PngButton(host, 1202);
         b->SetImages2(IDP_BUTTON_NORMAL, IDP_BUTTON_PRESSED);
         b->setText("Mode");
         return b;
     }},
    {"theme_button",
     [](QWidget* host) -> QWidget* {
         auto* b = new CThemeButton(host, 1203);
         b->setText("Mode");
         return b;
     }},
    {"value_button",
     [](QWidget* host) -> QWidget* {
         auto* b = new CValueButton(host, 1204);
         b->SetBitmaps(IDB_BUTTON_FACE, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT, IDB_BUTTON_FACE_LIT);
         b->setText("600.000");
         return b;
     }},
    {"dropdown_button",
     [](QWidget* host) -> QWidget* {
         auto* b = new CDropDownButton(host);
         b->SetBitmaps(IDB_DROPDOWN_FACE, IDB_DROPDOWN_FACE_HOT);
         b->setText("GROUP01");
         return b;
     }},
};

// Sums the absolute R, G and B differences and ignores alpha: grey 90 against white 255 gives 495
// and differs, while a 10-step shift in each channel gives 30 and does not.
bool Differs(QRgb a, QRgb b) {
    constexpr int kTolerance = 40;
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > kTolerance;
}

// Share of the focus ring's pixels that differ between the two renderings.
double RingDifference(const QImage& unfocused, const QImage& focused) {
    // The right and bottom edges move in one pixel further than the left and top. For a 120 by 30
    // image with inset k, the ring spans x from k to 118 - k and y from k to 28 - k.
    const QRect ring = unfocused.rect().adjusted(kFocusFrameInset, kFocusFrameInset, -kFocusFrameInset - 1,
                                                 -kFocusFrameInset - 1);
    int pixels = 0;
    int differing = 0;
    auto visit = [&](int x, int y) {
        ++pixels;
        if (Differs(unfocused.pixel(x, y), focused.pixel(x, y))) ++differing;
    };
    // The top and bottom rows are visited in full, then the sides without their corners, so each
    // ring pixel counts once.
    for (int x = ring.left(); x <= ring.right(); ++x) {
        visit(x, ring.top());
        visit(x, ring.bottom());
    }
    for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
        visit(ring.left(), y);
        visit(ring.right(), y);
    }
    // The guard returns 0.0 when the ring has no pixels, avoiding a division by zero.
    return pixels ? double(differing) / pixels : 0.0;
}

void PrintTo(const FocusButtonCase& c, std::ostream* out) { *out << c.name; }

class FocusFrameTest : public testing::TestWithParam<FocusButtonCase> {};

TEST_P(FocusFrameTest, FocusedButtonShowsAFrameInsideItsFace) {
    QWidget host;
    host.resize(300, 120);
    // A grey host background shows any part the face leaves transparent; the line edit takes the
    // focus for the unfocused render.
    host.setStyleSheet("background: rgb(90, 90, 90);");
    auto* other = new QLineEdit(&host);  // somewhere for the focus to go
    other->setGeometry(10, 80, 100, 24);
    QWidget* button = GetParam().make(&host);
    button->setGeometry(10, 10, 120, 30);
    host.show();
    // hasFocus() reports true only inside the active window, so the window is activated first.
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(host.isActiveWindow());

    other->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(button->hasFocus());
    // Both renders are converted to RGB32 so that pixel() compares values in one format, with
    // alpha dropped.
    const QImage unfocused = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(button->hasFocus());
    const QImage focused = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    focused.save(ArtifactPath(QString("focus_%1").arg(GetParam().name)));

    // The sizes must match before the ring is read, so that every pixel read stays in range.
    ASSERT_EQ(unfocused.size(), focused.size());
    // The mark is white with black dots: on any face at least a quarter of
    // the ring changes (a third on black or white faces, all of it on others).
    EXPECT_GT(RingDifference(unfocused, focused), 0.25) << GetParam().name;
}

// Test names come from the case names, which use only letters and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(SkinButtons, FocusFrameTest, testing::ValuesIn(kFocusButtons),
                         [](const testing::TestParamInfo<FocusButtonCase>& info) { return std::string(info.param.name); });

}  // namespace
