#pragma once
// Which face, caption font and caption colour a skin button shows in a state.

#include "platform/PlatformConstants.h"

#include <QString>
#include <cstdint>

// 0xAARRGGBB, as Qt's QRgb.
using SkinColor = std::uint32_t;
constexpr SkinColor kSkinWhite = 0xFFFFFFFF;

// A caption font as the button describes it: face name and cell height in pixels.
struct SkinFont {
    QString face = QStringLiteral("宋体");
    int height = 16;
    bool bold = false;
};

struct SkinFaceSet {
    UINT normalBitmap = 0;
    UINT hoverBitmap = 0;
    UINT pressedBitmap = 0;
    SkinColor normalTextColor = kSkinWhite;
    SkinColor hoverTextColor = kSkinWhite;
    SkinColor pressedTextColor = kSkinWhite;
    SkinFont normalFont;
    SkinFont hoverFont;
    SkinFont pressedFont;
};

struct SkinFaceChoice {
    UINT bitmap = 0;
    SkinFont font;
    SkinColor textColor = kSkinWhite;
    bool disabledLook = false;   // disabled: the face veiled, the caption greyed (ui/ButtonFace.h)
    bool alwaysCaption = false;  // disabled: the caption is drawn even when empty
};

struct SkinButtonState {
    bool lit = false;
    bool enabled = true;
    bool hover = false;
    bool pressed = false;
};

SkinFaceChoice ChooseSkinFace(const SkinFaceSet& unlit, const SkinFaceSet& lit, UINT unlitDisabled,
                              UINT litDisabled, const SkinButtonState& state);
