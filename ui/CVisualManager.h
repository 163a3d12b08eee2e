#pragma once
// The skin of the main window: loads the skin images, recolours them by the
// stored hue and saturation shifts, and draws the frame's caption, caption
// buttons and borders, the explorer toolbar's background, the docking bar's
// caption and the splitters between docked bars.
//
// One instance, made by SetDefaultManager() and handed out by GetInstance();
// users do nothing when there is none.

#include "platform/widgets/FrameImage.h"
#include "ui/CaptionLayout.h"
#include "ui/SkinColorTransform.h"
#include "ui/SkinShiftState.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>
#include <map>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

class CVisualManager {
public:
    static void SetDefaultManager();
    static CVisualManager* GetInstance();
    static void DestroyInstance();

    CVisualManager();

    // Image as drawn now (the recoloured working copy where there is one);
    // an empty image for an unknown name.
    const platform::FrameImage& Image(const QString& name) const;
    // The image as loaded, before recolouring.
    const platform::FrameImage& SourceImage(const QString& name) const;
    bool IsRecoloured(const QString& name) const;
    std::vector<QString> RecolourList() const;

    void SetHueSaturation(double hueShift, double saturationShift);
    void ColorizeImages();

    bool IsSkinAvailable() const;
    bool IsMainWindowWide(const QWidget* mainWindow) const;
    bool HasBeenColorized() const { return m_colorized; }

    // Caption, caption buttons and borders of the frame. hotButton and
    // pressedButton index the layout's buttons, -1 for none.
    void DrawFrame(QPainter& painter, const skin::FrameLayout& layout, const QString& windowText,
                   const QString& frameTitle, bool active, int hotButton, int pressedButton) const;
    void DrawCaptionSysButton(QPainter& painter, const QRect& rect, skin::CaptionCommand command, int state,
                              bool active) const;  // state 0 normal, 1 hot, 2 pressed

    void FillExplorerBarBackground(QPainter& painter, const QRect& rect) const;
    // Docking bar caption: black; returns the text colour.
    QColor OnDrawControlBarCaption(QPainter& painter, const QRect& rect) const;
    void OnDrawCaptionButton(QPainter& painter, const QRect& rect, bool hot, bool pushed, bool disabled) const;
    // Splitter between docked bars.
    void OnDrawSlider(QPainter& painter, const QRect& rect, bool horizontal) const;

    QColor SplitterColor(int index) const { return m_splitterColors[index]; }  // c1..c4 as 0..3
    const QFont& CaptionFont() const { return m_captionFont; }
    QColor CaptionTextColor() const { return m_captionTextColor; }

    // Read directly by the view and the colour chooser bar.
    double m_dHueShift = 0.0;
    double m_dSaturationShift = 0.0;
    QBrush m_brBorder;  // no brush until the first recolouring

private:
    struct SkinImage {
        platform::FrameImage source;
        platform::FrameImage working;
        bool recoloured = false;
    };

    void LoadSkin();
    const SkinImage* Find(const QString& name) const;

    skin::SkinShiftState m_shifts;
    std::map<QString, SkinImage> m_images;
    std::vector<QString> m_recolourOrder;
    QColor m_splitterColors[4];
    QFont m_captionFont;
    QColor m_captionTextColor{Qt::white};
    bool m_colorized = false;
};
