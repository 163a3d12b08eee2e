#pragma once
// Compares a drawn image with its stored copy by decoded pixels. Gradients
// and anti-aliasing may round one colour level differently on another CPU,
// so a channel may differ by a few levels; more than that is a real change.

#include <QImage>

namespace imagegen {

// The largest channel difference (alpha, red, green, blue) that still counts
// as the same image.
constexpr int PIXEL_TOLERANCE = 4;

// The largest difference of any channel of any pixel; -1 when the sizes
// differ or either image is missing.
int LargestChannelDifference(const QImage& a, const QImage& b);

}  // namespace imagegen
