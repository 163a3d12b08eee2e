/*
 * Tests imagegen::LargestChannelDifference, which gives the largest absolute difference in any
 * channel, alpha included, between matching pixels, or -1 when an image is null or the sizes
 * differ. The result is checked against PIXEL_TOLERANCE: a one-step rounding passes it and a
 * change of 40 does not.
 */
#include "tools/imagegen/ImageComparison.h"

#include <gtest/gtest.h>

namespace {

// An ARGB32 image filled with one colour, 4 by 3 unless told otherwise.
QImage Filled(QRgb colour, int width = 4, int height = 3) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(ImageComparison, ReportsTheLargestChannelDifferenceOfAnyPixel) {
    QImage changed = Filled(qRgba(10, 20, 30, 255));
    changed.setPixel(2, 1, qRgba(10, 27, 30, 255));
    EXPECT_EQ(imagegen::LargestChannelDifference(Filled(qRgba(10, 20, 30, 255)), changed), 7);
    EXPECT_EQ(imagegen::LargestChannelDifference(changed, changed), 0);

    QImage translucent = Filled(qRgba(10, 20, 30, 255));
    translucent.setPixel(0, 0, qRgba(10, 20, 30, 250));
    // Only alpha differs, 255 against 250, and it still counts as 5.
    EXPECT_EQ(imagegen::LargestChannelDifference(Filled(qRgba(10, 20, 30, 255)), translucent), 5);
}

TEST(ImageComparison, ARoundingStepPassesAndARealChangeDoesNot) {
    const QImage stored = Filled(qRgba(100, 100, 100, 255));
    // The first pair is 1 apart in red and green and stays within tolerance; the second is 40
    // apart in red and goes beyond it.
    EXPECT_LE(imagegen::LargestChannelDifference(stored, Filled(qRgba(101, 99, 100, 255))), imagegen::PIXEL_TOLERANCE);
    EXPECT_GT(imagegen::LargestChannelDifference(stored, Filled(qRgba(140, 100, 100, 255))), imagegen::PIXEL_TOLERANCE);
}

TEST(ImageComparison, AMissingImageOrAnotherSizeNeverMatches) {
    EXPECT_EQ(imagegen::LargestChannelDifference(QImage(), Filled(0)), -1);
    EXPECT_EQ(imagegen::LargestChannelDifference(Filled(0, 4, 3), Filled(0, 3, 4)), -1);
}

}  // namespace
