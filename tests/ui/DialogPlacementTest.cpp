// A dialog's frame is placed on the screen's work area: moved inside it, and
// where it is larger, shrunk to the area but never past its controls.

#include "ui/DialogPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogPlacementTest, FrameIsKeptOnA1280x720Screen) {
    const QRect workArea(0, 0, 1280, 720);
    const struct {
        const char* name;
        QRect frame;
        QSize minimum;
        QRect expected;
    } cases[] = {
        {"fits: left alone", {100, 50, 600, 400}, {600, 400}, {100, 50, 600, 400}},
        {"off the right and bottom: moved in", {900, 500, 600, 400}, {600, 400}, {680, 320, 600, 400}},
        {"off the left and top: moved in", {-50, -20, 600, 400}, {600, 400}, {0, 0, 600, 400}},
        // The Spectrum Analyzer: 900 x 700 inside a 30-px caption and 4-px
        // borders, its controls ending 76 px above its lower edge.
        {"taller than the area: gives up its empty margin", {190, -7, 908, 734}, {908, 658}, {190, 0, 908, 720}},
        {"controls alone taller: caption stays on screen", {190, 100, 908, 900}, {908, 800}, {190, 0, 908, 800}},
        {"wider than the area", {-10, 10, 1400, 500}, {1200, 500}, {0, 10, 1280, 500}},
    };
    for (const auto& c : cases) {
        const QRect placed = placement::FitDialogFrame(c.frame, c.minimum, workArea);
        EXPECT_EQ(placed, c.expected) << c.name;
        if (c.minimum.height() <= workArea.height()) {
            EXPECT_TRUE(workArea.contains(placed)) << c.name;
        }
    }
}

TEST(DialogPlacementTest, WorkAreaAwayFromTheOriginAndUnknownScreen) {
    // A panel on top: the area starts at y = 32.
    EXPECT_EQ(placement::FitDialogFrame({0, 0, 908, 734}, {908, 658}, {0, 32, 1280, 688}), QRect(0, 32, 908, 688));
    EXPECT_EQ(placement::FitDialogFrame({5, 5, 908, 734}, {908, 658}, QRect()), QRect(5, 5, 908, 734));
}

}  // namespace
