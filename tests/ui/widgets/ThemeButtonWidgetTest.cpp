/*
 * Checks that CThemeButton paints its caption and border in the colour set for its state. It also
 * checks that a glyph style replaces the caption and that clicks still arrive. The fixture puts
 * one button with id 1300 on a grey host, and colours in grab() images are compared with the
 * defaults of a ThemeButtonStyle.
 */
#include "tests/support/RecordingHost.h"
#include "tests/support/WidgetInput.h"

#include "tests/support/EventLoop.h"
#include "ui/CThemeButton.h"
#include "ui/ThemeGlyphs.h"

#include <QEnterEvent>
#include <gtest/gtest.h>

using namespace controltest;

namespace {

QColor ToColor(COLORREF c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Searches only inside a two-pixel margin, so border pixels, which are checked separately at x 0,
// do not count as caption colour.
bool HasPixelOf(const QImage& image, const QColor& colour) {
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

class ThemeButtonWidgetTest : public testing::Test {
protected:
    ThemeButtonWidgetTest() : button(new CThemeButton(&host, 1300)) {
        host.setStyleSheet("background: rgb(90, 90, 90);");
        button->setGeometry(10, 10, 60, 24);
        button->setText("Mode");
        host.show();
    }

    void Hover() {
        // An enter event sent directly marks the button as hovered without moving the real
        // pointer.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(button, &enter);
    }

    QImage Render() const { return button->grab().toImage(); }

    RecordingHost host;
    CThemeButton* button;
    const ThemeButtonStyle defaults;
};

TEST_F(ThemeButtonWidgetTest, CaptionColourFollowsTheState) {
    QImage image = Render();
    EXPECT_TRUE(HasPixelOf(image, ToColor(defaults.glyphColor[kThemeNormal])));
    EXPECT_EQ(image.pixelColor(0, 12), ToColor(defaults.borderColor[kThemeNormal]));

    Hover();
    EXPECT_TRUE(button->IsHovered());
    EXPECT_EQ(button->CurrentState(), kThemeOver);
    EXPECT_TRUE(HasPixelOf(Render(), ToColor(defaults.glyphColor[kThemeOver])));

    button->setDown(true);
    EXPECT_EQ(button->CurrentState(), kThemeDown);
    image = Render();
    EXPECT_TRUE(HasPixelOf(image, ToColor(defaults.glyphColor[kThemeDown])));
    EXPECT_EQ(image.pixelColor(0, 12), ToColor(defaults.borderColor[kThemeDown]));
    button->setDown(false);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_FALSE(button->IsHovered());
    button->setEnabled(false);
    // Once hover is gone and the button is disabled, the state is gray.
    EXPECT_EQ(button->CurrentState(), kThemeGray);
    EXPECT_TRUE(HasPixelOf(Render(), ToColor(defaults.glyphColor[kThemeGray])));
}

TEST_F(ThemeButtonWidgetTest, PressWithoutHoverPaintsNormal) {
    button->setDown(true);
    // Being down is not enough for the down state; without hover the state stays normal.
    EXPECT_EQ(button->CurrentState(), kThemeNormal);
}

TEST_F(ThemeButtonWidgetTest, GlyphReplacesTheCaption) {
    ThemeButtonStyle style;
    style.name = "exit";
    style.redraw = true;
    style.fillColor[kThemeNormal] = MakeColorRef(0, 0, 0) + 1;   // almost black fill
    button->SetStyle(style);
    const QImage image = Render();
    EXPECT_TRUE(image.save(ArtifactPath("theme_button_exit")));
    // The normal glyph pen of "exit" is the over colour (white), drawn as a
    // diagonal from the top-left of the glyph box.
    const ThemeGlyphRect item{0, 0, 60, 24};
    // The first shape of the exit glyph for a 60x24 box starts at x1, y1, and the rendering must
    // be white there.
    const auto shapes = ThemeGlyphShapes("exit", item);
    ASSERT_FALSE(shapes.empty());
    EXPECT_EQ(image.pixelColor(shapes[0].x1, shapes[0].y1), QColor(Qt::white));
    EXPECT_FALSE(HasPixelOf(image, ToColor(defaults.glyphColor[kThemeNormal])));   // no caption

    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    // With a glyph the button is still clickable: one click in its middle emits one clicked
    // signal.
    Click(button, QPoint(30, 12));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
