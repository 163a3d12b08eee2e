#pragma once
// Geometry of the skin-drawn main window frame: caption band, caption
// buttons, title text and the border pieces, for a given window size. Pure
// arithmetic, so the whole layout can be checked without a window.
//
// Rectangles are QRect; "right" in comments means the exclusive right edge
// (x + width).

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace skin {

constexpr int kFrameBorder = 4;          // thickness of the sizing border
constexpr int kCaptionBarHeight = 21;    // caption height without the border
constexpr int kWideWindowMinWidth = 480; // from here on the wide bottom pieces
constexpr int kBottomBorderImageHeight = 16;
constexpr int kLowerSidePieceHeight = 53;
constexpr int kExplorerSidePieceHeight = 36;
constexpr int kCaptionBottomLineHeight = 3;
constexpr QSize kCaptionButtonBackdropSize{97, 20};
constexpr QSize kBottomOrnamentSize{296, 15};

// The caption buttons, in the order the frame lists them.
enum class CaptionButton { Close, Maximize, Minimize };
// What a caption button does (and which face and icon it shows).
enum class CaptionCommand { None, Close, Maximize, Restore, Minimize };

CaptionCommand CommandOf(CaptionButton button, bool maximized, bool minimized);
QSize CaptionButtonSize(int positionInList);  // 43x18, 25x18, 25x18; empty beyond three

// Places up to three buttons right to left: the first one's right edge at
// the caption's right edge + 1, each next one against the previous one's
// left edge, all with their top at the caption's top minus the border.
std::vector<QRect> LayoutCaptionButtons(const QRect& caption, int buttonCount, int border = kFrameBorder);

bool IsMainWindowWide(int windowWidth);

// The caption's text split into the application title part and the
// document part, the way the frame composes its window text.
struct TitleParts {
    QString title;
    QString document;
    bool prefix = false;  // document part first
};
TitleParts SplitTitle(const QString& windowText, const QString& frameTitle, bool addToTitle, bool prefixTitle);

// Where the two parts of the caption text go once measured: the first part
// is the document part when prefix is set, else the title part.
struct CaptionTextPlacement {
    QRect first;
    QRect second;  // empty when there is no second part or no room
};
CaptionTextPlacement PlaceCaptionText(const QRect& area, int firstWidth, int secondWidth, bool hasSecond, bool centre,
                                      bool rightToLeft);

// One border piece: which skin image to stretch into which rectangle.
struct BorderPiece {
    QString image;
    QRect rect;
};

struct FrameLayout {
    QSize window;
    bool maximized = false;
    int border = 0;                 // 0 when maximised
    QRect captionBand;              // caption background
    QRect buttonBackdrop;           // behind the caption buttons
    QRect captionBottomLine;
    std::vector<QRect> buttons;     // close, maximise or restore, minimise
    QRect textArea;                 // ends left of the leftmost button
    QMargins clientMargins;         // what the frame keeps for itself
    std::vector<BorderPiece> borders;  // none when maximised
    QRect bottomOrnament;           // empty unless a wide, normal window
};
FrameLayout ComputeFrameLayout(QSize window, bool maximized, int buttonCount = 3);

// What a point of the window is, for mouse handling.
struct FrameHit {
    enum class Kind { Client, Caption, Button, Edge };
    Kind kind = Kind::Client;
    int button = -1;          // index into FrameLayout::buttons
    Qt::Edges edges;          // for an edge: which ones (two at a corner)
};
// Sizing edges are the border plus a little grip; a maximised window has none.
FrameHit HitTestFrame(const FrameLayout& layout, const QPoint& point);

// Rows of the rounded outline: for row i from the top (and from the bottom)
// the number of pixels cut off at each end. Corner ellipses of 9 x 9.
std::vector<int> RoundedCornerInsets();

}  // namespace skin
