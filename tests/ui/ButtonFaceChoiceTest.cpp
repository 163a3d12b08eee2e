/*
 * Checks the pure choice functions behind skinned and PNG buttons. ChooseSkinFace picks a bitmap,
 * caption colour and font from an unlit set, a lit set and two disabled bitmaps. ChoosePngFace
 * picks an image slot and whether to draw the caption. PngButtonSize picks the button's size. Each
 * test runs a table of states or sizes through one function and compares every outcome.
 */
#include "ui/PngFace.h"
#include "ui/SkinFace.h"

#include <gtest/gtest.h>

namespace {

// Hover and pressed get distinct caption colours and the hover font its own height, so each check
// can tell which state's values were chosen.
SkinFaceSet Faces(UINT normal, UINT hover, UINT pressed) {
    SkinFaceSet set;
    set.normalBitmap = normal;
    set.hoverBitmap = hover;
    set.pressedBitmap = pressed;
    set.hoverTextColor = 0xFF00FF00;
    set.pressedTextColor = 0xFFFF0000;
    set.hoverFont.height = 18;
    return set;
}

TEST(SkinFace, FaceByLitHoverAndPressed) {
    // Each state reads, by position, lit, enabled, under the pointer, and pressed. A press shows
    // the pressed face only while the pointer is over the button. A disabled button takes 901 or
    // 902 by lit, whatever the pointer does.
    const struct {
        SkinButtonState state;
        UINT bitmap;
    } cases[] = {
        {{false, true, false, false}, 201},
        {{false, true, true, false}, 202},   // hover
        {{false, true, true, true}, 203},    // pressed under the pointer
        {{false, true, false, true}, 201},   // pressed, dragged off: normal
        {{true, true, false, false}, 211},
        {{true, true, true, false}, 212},
        {{true, true, true, true}, 213},
        {{false, false, true, true}, 901},   // disabled unlit
        {{true, false, false, false}, 902},  // disabled lit
    };
    const SkinFaceSet unlit = Faces(201, 202, 203);
    const SkinFaceSet lit = Faces(211, 212, 213);
    for (const auto& c : cases) {
        const SkinFaceChoice choice = ChooseSkinFace(unlit, lit, 901, 902, c.state);
        EXPECT_EQ(choice.bitmap, c.bitmap);
        // Only a disabled button gets the disabled look and always shows its caption.
        EXPECT_EQ(choice.disabledLook, !c.state.enabled);
        EXPECT_EQ(choice.alwaysCaption, !c.state.enabled);
    }
}

TEST(SkinFace, CaptionColourAndFontFollowTheState) {
    SkinFaceSet lit = Faces(211, 212, 213);
    lit.normalFont.height = 22;
    const SkinFaceSet unlit = Faces(201, 202, 203);
    // Hover takes the hover colour and the 18-high hover font. Pressed under the pointer takes the
    // pressed colour. With neither, the caption is kSkinWhite.
    EXPECT_EQ(ChooseSkinFace(unlit, lit, 0, 0, {false, true, true, false}).textColor, 0xFF00FF00u);
    EXPECT_EQ(ChooseSkinFace(unlit, lit, 0, 0, {false, true, true, false}).font.height, 18);
    EXPECT_EQ(ChooseSkinFace(unlit, lit, 0, 0, {false, true, true, true}).textColor, 0xFFFF0000u);
    EXPECT_EQ(ChooseSkinFace(unlit, lit, 0, 0, {false, true, false, false}).textColor, kSkinWhite);
    // Disabled takes the lit set's normal font in both sets.
    EXPECT_EQ(ChooseSkinFace(unlit, lit, 0, 0, {false, false, false, false}).font.height, 22);
}

// The first field is the draw mode. In mode 0 the slot follows the pointer and the press, and the
// second flag is ignored. In mode 1 only the second flag chooses Pressed or Normal. The last flag,
// an empty normal image, gives None without a caption only where Normal would have been chosen.
TEST(PngFace, DrawModeZeroFollowsThePointerAndThePress) {
    const struct {
        PngButtonState state;
        PngFaceSlot slot;
        bool caption;
    } cases[] = {
        {{0, false, false, false, false}, PngFaceSlot::Normal, true},
        {{0, false, false, true, false}, PngFaceSlot::Hover, true},
        {{0, false, true, true, false}, PngFaceSlot::Pressed, true},
        {{0, true, false, false, false}, PngFaceSlot::Normal, true},
        {{0, false, false, false, true}, PngFaceSlot::None, false},  // empty normal image: nothing
        {{1, false, false, false, false}, PngFaceSlot::Normal, true},
        {{1, true, false, false, false}, PngFaceSlot::Pressed, true},
        {{1, false, true, true, false}, PngFaceSlot::Normal, true},  // held and hovered: still by the flag
        {{1, true, true, false, false}, PngFaceSlot::Pressed, true},
        {{1, true, false, false, true}, PngFaceSlot::None, false},
        {{1, true, false, true, true}, PngFaceSlot::Pressed, true},
    };
    for (const auto& c : cases) {
        const PngFaceChoice choice = ChoosePngFace(c.state);
        EXPECT_EQ(choice.slot, c.slot);
        EXPECT_EQ(choice.drawCaption, c.caption);
    }
}

// Mode 0 keeps the given size, and mode 1 takes the image's size. Mode 2 halves the image's size,
// rounding down, so 41 by 41 gives 20 by 20. Mode 1 with an empty image size falls back to the
// given size.
TEST(PngFace, SizeModes) {
    EXPECT_EQ(PngButtonSize(0, QSize(120, 40), QSize(158, 46)), QSize(120, 40));
    EXPECT_EQ(PngButtonSize(1, QSize(120, 40), QSize(158, 46)), QSize(158, 46));
    EXPECT_EQ(PngButtonSize(2, QSize(120, 40), QSize(158, 46)), QSize(79, 23));
    EXPECT_EQ(PngButtonSize(2, QSize(120, 40), QSize(41, 41)), QSize(20, 20));
    EXPECT_EQ(PngButtonSize(1, QSize(120, 40), QSize()), QSize(120, 40));
}

}  // namespace
