/*
 * Picks the face set by the lit flag, then the normal, pressed or hover bitmap, font and caption
 * colour from that set; a disabled button instead takes the lit or unlit disabled bitmap.
 */
#include "ui/SkinFace.h"

SkinFaceChoice ChooseSkinFace(const SkinFaceSet& unlit, const SkinFaceSet& lit, UINT unlitDisabled,
                              UINT litDisabled, const SkinButtonState& state) {
    const SkinFaceSet& set = state.lit ? lit : unlit;
    SkinFaceChoice choice;
    if (!state.enabled) {
        choice.bitmap = state.lit ? litDisabled : unlitDisabled;
        // The disabled font is the lit set's normal font whatever the lit flag is, and the caption
        // colour stays white.
        choice.font = lit.normalFont;
        choice.disabledLook = true;
        choice.alwaysCaption = true;
        return choice;
    }
    // Held down with the pointer dragged off shows the normal face.
    if (!state.hover) {
        choice.bitmap = set.normalBitmap;
        choice.font = set.normalFont;
        choice.textColor = set.normalTextColor;
    } else if (state.pressed) {
        choice.bitmap = set.pressedBitmap;
        choice.font = set.pressedFont;
        choice.textColor = set.pressedTextColor;
    } else {
        choice.bitmap = set.hoverBitmap;
        choice.font = set.hoverFont;
        choice.textColor = set.hoverTextColor;
    }
    return choice;
}
