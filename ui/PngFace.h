#pragma once
// Which image a PNG button draws, and the size its images give it.

#include <QSize>

enum class PngFaceSlot { None, Normal, Pressed, Hover };

struct PngFaceChoice {
    PngFaceSlot slot = PngFaceSlot::None;
    bool drawCaption = true;  // false when the button draws nothing at all
};

struct PngButtonState {
    int drawMode = 1;  // 0 state images, 1 two-state images by the checked flag
    bool checked = false;
    bool held = false;
    bool hover = false;
    bool normalEmpty = false;
};

PngFaceChoice ChoosePngFace(const PngButtonState& state);

// sizeMode 0 keeps the client size, 1 takes the normal image's size, 2 half
// of it (remainders dropped). Without a normal image modes 1 and 2 keep the size.
QSize PngButtonSize(int sizeMode, QSize clientSize, QSize normalImageSize);
