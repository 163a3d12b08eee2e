/*
 * Keeps one process-wide skin manager that loads named frame images, recolours a fixed subset of
 * them by hue and saturation shifts, and paints the frame, caption buttons, docking-bar caption
 * and splitters from them. Construction reads the stored shifts and loads every image, but drawing
 * uses the unrecoloured copies until ColorizeImages runs; that call also derives the splitter
 * colours and the border brush. SetHueSaturation stores new shifts and recolours again. The skin
 * layout functions supply the geometry, and this code only picks images, frames and colours for
 * the rectangles they give.
 */
#include "ui/CVisualManager.h"

#include <QFontMetrics>
#include <cmath>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

// The holder is a function-local static, so it exists on first use; SetDefaultManager fills it
// once and DestroyInstance empties it, after which GetInstance returns null.
std::unique_ptr<CVisualManager>& Instance() {
    static std::unique_ptr<CVisualManager> instance;
    return instance;
}

// One skin image: resource name, size of one frame, the nine-slice corner margins, and whether
// ColorizeImages recolours it.
struct SkinImageSpec {
    const char* name;
    QSize frame;
    QMargins corners;  // left, top, right, bottom
    bool recoloured;
};

// Recoloured images first, in the order they are recoloured.
const SkinImageSpec kSkinImages[] = {
    {"IDB_QX_BORDER_CAPTION", {35, 25}, {5, 20, 5, 1}, true},
    {"IDB_QX_BORDER_CAPTION_B", {21, 3}, {4, 1, 4, 1}, true},
    {"IDB_QX_BORDER_EXPLORER_L", {8, 36}, {2, 3, 2, 3}, true},
    {"IDB_QX_BORDER_EXPLORER_R", {8, 36}, {2, 3, 2, 3}, true},
    {"IDB_QX_BORDER_L", {8, 530}, {2, 1, 2, 1}, true},
    {"IDB_QX_BORDER_R", {8, 530}, {2, 1, 2, 1}, true},
    {"IDB_QX_BORDER_NAVI1_L", {8, 53}, {2, 36, 2, 1}, true},
    {"IDB_QX_BORDER_NAVI1_R", {8, 53}, {2, 36, 2, 2}, true},
    {"IDB_QX_BORDER_NAVI1_B", {17, 16}, {8, 2, 8, 14}, true},
    {"IDB_QX_BORDER_NAVI2_L", {8, 53}, {2, 36, 2, 2}, true},
    {"IDB_QX_BORDER_NAVI2_R", {8, 53}, {2, 36, 2, 2}, true},
    {"IDB_QX_BORDER_NAVI2_B", {17, 16}, {8, 2, 8, 14}, true},
    {"IDB_QX_BORDER_NAVI2_B_CTRL", {296, 15}, {}, true},
    {"IDB_QX_BTN_SYS", {97, 20}, {}, true},
    {"IDB_BACK_EXPLORER", {9, 36}, {4, 16, 4, 18}, true},
    {"IDB_BTN_EXPLORER", {66, 33}, {5, 14, 5, 2}, true},
    {"IDB_BTN_EXPLORER_SEP", {2, 33}, {}, true},
    {"IDB_QX_BTN_SYS_1", {25, 18}, {}, false},
    {"IDB_QX_BTN_SYS_2", {25, 18}, {}, false},
    {"IDB_QX_BTN_SYS_3", {43, 18}, {}, false},
    {"IDB_QX_ICON_CLOSE", {41, 20}, {}, false},
    {"IDB_QX_ICON_RESTORE", {24, 20}, {}, false},
    {"IDB_QX_ICON_MAXIMIZE", {24, 20}, {}, false},
    {"IDB_QX_ICON_MINIMIZE", {24, 20}, {}, false},
    {"IDB_QX_CAPTION_BTN_CLOSE", {11, 11}, {}, false},
    {"IDB_ICON_ARROW_DOWN", {7, 7}, {}, false},
};

QColor ToColor(std::uint32_t argb) {
    return QColor::fromRgba(argb);
}

// Recolours a non-premultiplied copy of the source, keeping its alpha.
QImage Recolour(const QImage& source, const skin::SkinColorTransform& transform) {
    // ARGB32 holds straight rather than premultiplied colour, so the transform sees true colour
    // values; each row goes to the transform as width packed pixels, written into a fresh image of
    // the same size.
    QImage pixels = source.convertToFormat(QImage::Format_ARGB32);
    QImage result(pixels.size(), QImage::Format_ARGB32);
    for (int row = 0; row < pixels.height(); ++row) {
        transform.ApplyToPixels(reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(row)),
                                reinterpret_cast<std::uint32_t*>(result.scanLine(row)), std::size_t(pixels.width()));
    }
    return result;
}

// The gradient ends one past the last column or row, so the middle stop sits at the rect's centre:
// a rect from x 10 to 19 runs 10 to 20 with the middle colour at 15.
void FillGradientLine(QPainter& painter, const QRect& rect, bool alongX, const QColor& start, const QColor& middle) {
    // Two halves: start to middle, then middle back to start.
    QLinearGradient gradient(rect.topLeft(), alongX ? QPointF(rect.right() + 1, rect.top())
                                                    : QPointF(rect.left(), rect.bottom() + 1));
    gradient.setColorAt(0.0, start);
    gradient.setColorAt(0.5, middle);
    gradient.setColorAt(1.0, start);
    painter.fillRect(rect, gradient);
}

}  // namespace

void CVisualManager::SetDefaultManager() {
    // Repeat calls keep the existing instance and its colours.
    if (!Instance()) Instance() = std::make_unique<CVisualManager>();
}

CVisualManager* CVisualManager::GetInstance() {
    return Instance().get();
}

void CVisualManager::DestroyInstance() {
    Instance().reset();
}

// The shifts come from settings and are copied into the public fields; m_brBorder and the splitter
// colours stay default until ColorizeImages runs.
CVisualManager::CVisualManager() : m_shifts(skin::SkinShiftState::FromSettings()) {
    m_dHueShift = m_shifts.Shifts().hue;
    m_dSaturationShift = m_shifts.Shifts().saturation;
    m_captionFont = QGuiApplication::font();
    m_captionFont.setPixelSize(12);
    m_captionFont.setBold(true);
    LoadSkin();
}

void CVisualManager::LoadSkin() {
    // A missing image stays empty and draws nothing.
    for (const SkinImageSpec& spec : kSkinImages) {
        // Every table entry gets a working copy equal to its source, so Image draws the loaded
        // picture before any recolouring; m_recolourOrder follows table order.
        SkinImage image;
        image.source = platform::FrameImage::FromResource(spec.name, spec.frame, spec.corners);
        image.working = image.source;
        image.recoloured = spec.recoloured;
        m_images[spec.name] = image;
        if (spec.recoloured) m_recolourOrder.push_back(spec.name);
    }
}

const CVisualManager::SkinImage* CVisualManager::Find(const QString& name) const {
    const auto it = m_images.find(name);
    return it == m_images.end() ? nullptr : &it->second;
}

const platform::FrameImage& CVisualManager::Image(const QString& name) const {
    // A function-local static, so the returned reference stays valid for unknown names.
    static const platform::FrameImage empty;
    const SkinImage* image = Find(name);
    return image ? image->working : empty;
}

const platform::FrameImage& CVisualManager::SourceImage(const QString& name) const {
    static const platform::FrameImage empty;
    const SkinImage* image = Find(name);
    return image ? image->source : empty;
}

bool CVisualManager::IsRecoloured(const QString& name) const {
    const SkinImage* image = Find(name);
    return image && image->recoloured;
}

std::vector<QString> CVisualManager::RecolourList() const {
    return m_recolourOrder;
}

void CVisualManager::ColorizeImages() {
    // One transform serves every image and the derived colours, so all of them agree with the
    // current shifts.
    const skin::SkinColorTransform transform(m_dHueShift, m_dSaturationShift);
    for (const QString& name : m_recolourOrder) {
        SkinImage& image = m_images[name];
        // An image whose resource did not load keeps its empty working copy.
        if (image.source.IsNull()) continue;
        // Frame size and corner margins are carried over, so frame indexing and stretching stay as
        // for the source.
        image.working = platform::FrameImage(Recolour(image.source.Image(), transform), image.source.FrameSize(),
                                             image.source.Corners());
    }
    const skin::SkinDerivedColors colors = skin::DeriveSkinColors(transform);
    // These four are the c1..c4 that OnDrawSlider paints with.
    for (int i = 0; i < 4; ++i) m_splitterColors[i] = ToColor(colors.splitter[i]);
    m_brBorder = QBrush(ToColor(colors.border));
    m_colorized = true;
}

void CVisualManager::SetHueSaturation(double hueShift, double saturationShift) {
    // When m_shifts.Set returns false, the public shift fields, images and colours stay as they
    // were.
    if (!m_shifts.Set(hueShift, saturationShift)) return;
    m_dHueShift = hueShift;
    m_dSaturationShift = saturationShift;
    ColorizeImages();
}

bool CVisualManager::IsSkinAvailable() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the skin counts as available; otherwise the screen needs more than 8
    // bits per pixel.
    return !screen || screen->depth() > 8;
}

bool CVisualManager::IsMainWindowWide(const QWidget* mainWindow) const {
    return mainWindow && skin::IsMainWindowWide(mainWindow->width());
}

void CVisualManager::DrawFrame(QPainter& painter, const skin::FrameLayout& layout, const QString& windowText,
                               const QString& frameTitle, bool active, int hotButton, int pressedButton) const {
    // save and restore keep the caller's font and pen, which the caption text changes.
    painter.save();
    Image("IDB_QX_BORDER_CAPTION").DrawStretched(painter, layout.captionBand);
    Image("IDB_QX_BTN_SYS").DrawFrame(painter, layout.buttonBackdrop, 0, Qt::AlignLeft | Qt::AlignTop);
    Image("IDB_QX_BORDER_CAPTION_B").DrawStretched(painter, layout.captionBottomLine);

    // Layout buttons 0, 1, 2 are close, maximise and minimise, matching the 43, 25, 25 widths the
    // layout gives them; the maximise slot shows restore when the layout is maximised.
    static constexpr skin::CaptionButton kOrder[] = {skin::CaptionButton::Close, skin::CaptionButton::Maximize,
                                                     skin::CaptionButton::Minimize};
    for (int i = 0; i < int(layout.buttons.size()); ++i) {
        // Pressed shows only while the pointer is still over the pressed button: pressing button 0
        // and moving onto button 1 draws 0 normal and 1 hot.
        const int state = i == pressedButton && i == hotButton ? 2 : i == hotButton ? 1 : 0;
        DrawCaptionSysButton(painter, layout.buttons[i], skin::CommandOf(kOrder[i], layout.maximized, false), state,
                             active);
    }

    // With these arguments parts.prefix is false, so first below is the title part and second the
    // document part.
    const skin::TitleParts parts = skin::SplitTitle(windowText, frameTitle, true, false);
    if ((!parts.title.isEmpty() || !parts.document.isEmpty()) && !layout.textArea.isEmpty()) {
        painter.setFont(m_captionFont);
        painter.setPen(m_captionTextColor);
        const QFontMetrics metrics(m_captionFont);
        const QFontMetricsF exact(m_captionFont);
        // Rounds the fractional advance up and adds one pixel: an advance of 57.3 gives 59.
        auto widthOf = [&](const QString& text) { return int(std::ceil(exact.horizontalAdvance(text))) + 1; };
        const QString& first = parts.prefix ? parts.document : parts.title;
        const QString& second = parts.prefix ? parts.title : parts.document;
        const bool hasSecond = !parts.document.isEmpty() && !parts.title.isEmpty();
        const QString& only = parts.title.isEmpty() ? parts.document : parts.title;
        // With both parts the second is placed after the first; with one part only that part is
        // placed.
        const skin::CaptionTextPlacement placement =
            hasSecond ? skin::PlaceCaptionText(layout.textArea, widthOf(first),
                                               widthOf(second), true, false, false)
                      : skin::PlaceCaptionText(layout.textArea, widthOf(only), 0, false, false, false);
        // Each part is elided to its own rect's width; an empty rect, such as a second part with
        // no room left, draws nothing.
        auto drawPart = [&](const QRect& rect, const QString& text) {
            if (rect.isEmpty()) return;
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             metrics.elidedText(text, Qt::ElideRight, rect.width()));
        };
        drawPart(placement.first, hasSecond ? first : only);
        if (hasSecond) drawPart(placement.second, second);
    }

    for (const skin::BorderPiece& piece : layout.borders) Image(piece.image).DrawStretched(painter, piece.rect);
    if (!layout.bottomOrnament.isEmpty()) {
        Image("IDB_QX_BORDER_NAVI2_B_CTRL").DrawFrame(painter, layout.bottomOrnament, 0,
                                                      Qt::AlignHCenter | Qt::AlignBottom);
    }
    painter.restore();
}

void CVisualManager::DrawCaptionSysButton(QPainter& painter, const QRect& rect, skin::CaptionCommand command,
                                          int state, bool active) const {
    const char* face = nullptr;
    const char* icon = nullptr;
    switch (command) {
    case skin::CaptionCommand::Close: face = "IDB_QX_BTN_SYS_3"; icon = "IDB_QX_ICON_CLOSE"; break;
    case skin::CaptionCommand::Minimize: face = "IDB_QX_BTN_SYS_1"; icon = "IDB_QX_ICON_MINIMIZE"; break;
    case skin::CaptionCommand::Maximize: face = "IDB_QX_BTN_SYS_2"; icon = "IDB_QX_ICON_MAXIMIZE"; break;
    case skin::CaptionCommand::Restore: face = "IDB_QX_BTN_SYS_2"; icon = "IDB_QX_ICON_RESTORE"; break;
    case skin::CaptionCommand::None: return;
    }
    // The face appears only on an active frame when hot or pressed, and pressed (state 2) uses the
    // face's second frame; the icon is drawn in every state.
    if (active && state != 0) Image(face).DrawFrame(painter, rect, state == 2 ? 1 : 0, Qt::AlignLeft | Qt::AlignTop);
    Image(icon).DrawFrame(painter, rect, 0, Qt::AlignHCenter | Qt::AlignTop);
}

void CVisualManager::FillExplorerBarBackground(QPainter& painter, const QRect& rect) const {
    Image("IDB_BACK_EXPLORER").DrawStretched(painter, rect, 0);
}

QColor CVisualManager::OnDrawControlBarCaption(QPainter& painter, const QRect& rect) const {
    // Also fills two pixels below rect.
    painter.fillRect(rect.adjusted(0, 0, 0, 2), Qt::black);
    return m_captionTextColor;
}

void CVisualManager::OnDrawCaptionButton(QPainter& painter, const QRect& rect, bool hot, bool pushed,
                                         bool disabled) const {
    if (disabled) return;
    // Frame 2 needs hot as well as pushed; pushed with the pointer elsewhere shows frame 0.
    const int frame = hot && pushed ? 2 : hot ? 1 : 0;
    Image("IDB_QX_CAPTION_BTN_CLOSE").DrawFrame(painter, rect, frame, Qt::AlignCenter);
}

void CVisualManager::OnDrawSlider(QPainter& painter, const QRect& rect, bool horizontal) const {
    painter.fillRect(rect, Qt::black);
    const QColor& c1 = m_splitterColors[0];
    const QColor& c2 = m_splitterColors[1];
    const QColor& c3 = m_splitterColors[2];
    const QColor& c4 = m_splitterColors[3];
    if (horizontal) {
        // A 3-pixel band centred on the rect: height 10 at top 0 covers rows 3 to 5, and the inner
        // one-pixel line on row 4 is painted over it with c4 and c3.
        const QRect outer(rect.left(), rect.top() + rect.height() / 2 - 2, rect.width(), 3);
        FillGradientLine(painter, outer, true, c2, c1);
        FillGradientLine(painter, outer.adjusted(0, 1, 0, -1), true, c4, c3);
    } else {
        // Same geometry across x, but c1 sits at the ends and c2 at the centre, the reverse of the
        // horizontal outer line.
        const QRect outer(rect.left() + rect.width() / 2 - 2, rect.top(), 3, rect.height());
        FillGradientLine(painter, outer, false, c1, c2);
        FillGradientLine(painter, outer.adjusted(1, 0, -1, 0), false, c3, c4);
    }
}
