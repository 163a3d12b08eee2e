/*
 * Chooses a PNG button's face from its state and sizes the button from its normal image.
 */
#include "ui/PngFace.h"

PngFaceChoice ChoosePngFace(const PngButtonState& s) {
    PngFaceChoice choice;
    if (s.drawMode == 0) {
        // Mode 0 ranks held over hover over normal. An empty normal face draws nothing, not even
        // the caption.
        choice.slot = s.held ? PngFaceSlot::Pressed : s.hover ? PngFaceSlot::Hover : PngFaceSlot::Normal;
        if (choice.slot == PngFaceSlot::Normal && s.normalEmpty) return {PngFaceSlot::None, false};
        return choice;
    }
    // Mode 1 draws nothing only when the button is idle and has no normal face. Otherwise checked
    // picks Pressed, even while hovered.
    if (!s.held && !s.hover && s.normalEmpty) return {PngFaceSlot::None, false};
    choice.slot = s.checked ? PngFaceSlot::Pressed : PngFaceSlot::Normal;
    return choice;
}

QSize PngButtonSize(int sizeMode, QSize clientSize, QSize normalImageSize) {
    if (sizeMode == 0 || normalImageSize.isEmpty()) return clientSize;
    if (sizeMode == 1) return normalImageSize;
    // For example, mode 2 with a 101x51 image gives 50x25.
    return QSize(normalImageSize.width() / 2, normalImageSize.height() / 2);
}
