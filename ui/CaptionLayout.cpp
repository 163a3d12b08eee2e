/*
 * Pure geometry for the skin-drawn frame: from a window size it works out the caption band,
 * right-aligned caption buttons, caption text area, client margins and border image pieces, and it
 * hit-tests points against that layout. SplitTitle and PlaceCaptionText split a composed window
 * title and fit its parts into the text area. Nothing here draws or keeps state; a FrameLayout
 * from ComputeFrameLayout is what the drawing and hit-test code consume.
 */
#include "ui/CaptionLayout.h"

#include <algorithm>
#include <cmath>

namespace skin {

namespace {

// Left and top are inclusive, right and bottom exclusive; a reversed pair gives an empty rect
// instead of a negative size.
QRect FromEdges(int left, int top, int right, int bottom) {
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

int RightOf(const QRect& r) { return r.x() + r.width(); }
int BottomOf(const QRect& r) { return r.y() + r.height(); }

}  // namespace

CaptionCommand CommandOf(CaptionButton button, bool maximized, bool minimized) {
    switch (button) {
    case CaptionButton::Close: return CaptionCommand::Close;
    case CaptionButton::Maximize: return maximized ? CaptionCommand::Restore : CaptionCommand::Maximize;
    // Minimize becomes Restore only when minimized is true, and the frame drawing passes false.
    case CaptionButton::Minimize: return minimized ? CaptionCommand::Restore : CaptionCommand::Minimize;
    }
    return CaptionCommand::None;
}

QSize CaptionButtonSize(int positionInList) {
    switch (positionInList) {
    case 0: return {43, 18};
    case 1: return {25, 18};
    case 2: return {25, 18};
    default: return {};
    }
}

std::vector<QRect> LayoutCaptionButtons(const QRect& caption, int buttonCount, int border) {
    std::vector<QRect> rects;
    // Buttons are packed leftward from one past the caption's exclusive right edge, three at most:
    // a caption ending at 996 puts button 0 at x 954, button 1 at 929 and button 2 at 904, so
    // button 0 overhangs the caption by one pixel.
    int right = RightOf(caption) + 1;
    // ComputeFrameLayout passes the caption's own top as border, so buttons sit at y 0 whether or
    // not the window is maximised.
    const int top = caption.y() - border;
    for (int i = 0; i < std::min(buttonCount, 3); ++i) {
        const QSize size = CaptionButtonSize(i);
        rects.emplace_back(right - size.width(), top, size.width(), size.height());
        right -= size.width();
    }
    return rects;
}

bool IsMainWindowWide(int windowWidth) {
    return windowWidth >= kWideWindowMinWidth;
}

TitleParts SplitTitle(const QString& text, const QString& frameTitle, bool addToTitle, bool prefixTitle) {
    TitleParts parts;
    if (!addToTitle) {
        parts.title = text;
        return parts;
    }
    parts.prefix = prefixTitle;
    if (frameTitle.isEmpty()) {
        parts.document = text;
        return parts;
    }
    // Frame title plus the three separator characters: frameTitle "App" and text "App - Doc" give
    // separated 6 and rest 3, so the title part is "App - " and the document part "Doc".
    const qsizetype separated = frameTitle.size() + 3;  // " - " after or before the title
    const qsizetype rest = std::max<qsizetype>(0, text.size() - separated);
    if (text.size() >= frameTitle.size()) {
        if (prefixTitle) {
            // The prefix form needs the text to end with frameTitle: "Doc - App" gives title " -
            // App" and document "Doc".
            if (text.indexOf(frameTitle, text.size() - frameTitle.size()) >= 0) {
                parts.title = text.right(separated);
                parts.document = text.left(rest);
                return parts;
            }
        } else if (text.startsWith(frameTitle)) {  // the title leads the composed text
            parts.title = text.left(separated);
            parts.document = text.right(rest);
            return parts;
        }
    }
    // No match, or text shorter than the frame title: the frame title alone, with an empty
    // document part.
    parts.title = frameTitle;
    return parts;
}

CaptionTextPlacement PlaceCaptionText(const QRect& area, int firstWidth, int secondWidth, bool hasSecond, bool centre,
                                      bool rightToLeft) {
    CaptionTextPlacement placement;
    if (area.isEmpty()) return placement;
    const int leftEdge = area.x();
    int left = area.x();
    int right = RightOf(area);
    const int top = area.y();
    const int bottom = BottomOf(area);
    if (!hasSecond) {
        if (centre && firstWidth < area.width()) left += (area.width() - firstWidth) / 2;
        // A single part is clipped to the area: x 10, width 100 and firstWidth 150 give a first
        // rect from 10 to 110.
        right = std::min(left + firstWidth, right);
        placement.first = FromEdges(left, top, right, bottom);
        return placement;
    }
    const int total = firstWidth + secondWidth;
    if (centre && total < area.width()) left += (area.width() - total) / 2;
    // Left to right, the first rect spans the run of both parts and the second starts firstWidth
    // in: area x 5, width 100 and widths 30 and 40 give first 5 to 75 and second 35 to 75.
    right = std::min(left + total, right);
    const int width = right - left;
    // Right to left moves the first part rightward, by secondWidth when both fit, otherwise so
    // that it ends at right.
    if (rightToLeft) {
        if (total <= width) {
            left += secondWidth;
        } else if (firstWidth < width) {
            left += std::max(0, width - firstWidth);
        }
    }
    placement.first = FromEdges(left, top, right, bottom);
    QRect second;
    if (!rightToLeft) {
        second = FromEdges(left + firstWidth, top, right, bottom);
    } else if (total <= right - leftEdge) {
        second = FromEdges(left - secondWidth, top, left, bottom);
    } else {
        second = FromEdges(leftEdge, top, right - firstWidth, bottom);
    }
    // When the first part fills the whole run, the second rect is empty and placement.second keeps
    // its default.
    if (!second.isEmpty()) placement.second = second;
    return placement;
}

FrameLayout ComputeFrameLayout(QSize window, bool maximized, int buttonCount) {
    FrameLayout layout;
    layout.window = window;
    layout.maximized = maximized;
    const int w = window.width();
    const int h = window.height();
    // f is the sizing border, zero when maximised, so each border-relative value below shrinks
    // with it.
    const int f = maximized ? 0 : kFrameBorder;
    layout.border = f;

    // A maximised window shows no sizing border: its caption is the caption
    // bar alone, and the buttons keep their place against the right edge.
    const int captionHeight = f + kCaptionBarHeight;
    layout.captionBand = QRect(0, 0, w, captionHeight);
    const QRect innerCaption = FromEdges(kFrameBorder, f, w - kFrameBorder, captionHeight);
    layout.buttons = LayoutCaptionButtons(innerCaption, buttonCount, f);

    // The backdrop ends 3 pixels past the inner caption's exclusive right edge and is anchored at
    // y 0.
    const int backdropRight = w + 3 - kFrameBorder;
    layout.buttonBackdrop = QRect(QPoint(backdropRight - kCaptionButtonBackdropSize.width(), 0),
                                  kCaptionButtonBackdropSize);

    // The bottom line reaches one pixel into the side border on each side, or one pixel past each
    // window edge when maximised.
    const int lineInset = maximized ? -1 : f - 1;
    layout.captionBottomLine = FromEdges(lineInset, captionHeight - kCaptionBottomLineHeight, w - lineInset,
                                         captionHeight);

    int textRight = w - kFrameBorder;
    for (const QRect& button : layout.buttons) textRight = std::min(textRight, button.x() - 1);
    // Works out to f - 1 clamped at 0: one pixel above the caption bar, or 0 when maximised.
    const int textTop = std::max(0, captionHeight - kCaptionBarHeight - 1);
    layout.textArea = FromEdges(kFrameBorder, textTop, textRight, captionHeight);

    layout.clientMargins = QMargins(f, captionHeight, f, f);
    if (maximized) return layout;

    const bool wide = IsMainWindowWide(w);
    const QString lowerLeft = wide ? "IDB_QX_BORDER_NAVI2_L" : "IDB_QX_BORDER_NAVI1_L";
    const QString lowerRight = wide ? "IDB_QX_BORDER_NAVI2_R" : "IDB_QX_BORDER_NAVI1_R";
    const QString bottom = wide ? "IDB_QX_BORDER_NAVI2_B" : "IDB_QX_BORDER_NAVI1_B";

    // Each side column stacks three images: the explorer piece under the caption, the stretched
    // middle piece, and the lower piece ending where the bottom strip starts; FromEdges gives zero
    // height to any piece a short window cannot fit.
    const int explorerBottom = captionHeight + kExplorerSidePieceHeight;
    const int bottomTop = h - kBottomBorderImageHeight;
    const int lowerTop = bottomTop - kLowerSidePieceHeight;
    struct Column {
        int x;
        QString explorer, middle, lower;
    };
    const Column columns[2] = {{0, "IDB_QX_BORDER_EXPLORER_L", "IDB_QX_BORDER_L", lowerLeft},
                               {w - f, "IDB_QX_BORDER_EXPLORER_R", "IDB_QX_BORDER_R", lowerRight}};
    for (const Column& column : columns) {
        layout.borders.push_back({column.explorer, FromEdges(column.x, captionHeight, column.x + f, explorerBottom)});
        layout.borders.push_back({column.middle, FromEdges(column.x, explorerBottom, column.x + f, lowerTop)});
        layout.borders.push_back({column.lower, FromEdges(column.x, lowerTop, column.x + f, bottomTop)});
    }
    layout.borders.push_back({bottom, FromEdges(0, bottomTop, w, h)});
    if (wide) {
        layout.bottomOrnament = QRect((w - kBottomOrnamentSize.width()) / 2, h - kBottomOrnamentSize.height(),
                                      kBottomOrnamentSize.width(), kBottomOrnamentSize.height());
    }
    return layout;
}

FrameHit HitTestFrame(const FrameLayout& layout, const QPoint& point) {
    FrameHit hit;
    const QRect window(QPoint(0, 0), layout.window);
    if (!window.contains(point)) return hit;
    // Buttons are tested before edges; they start at y 0, inside the top grip, so this order keeps
    // them clickable.
    for (int i = 0; i < int(layout.buttons.size()); ++i) {
        if (layout.buttons[i].contains(point)) {
            hit.kind = FrameHit::Kind::Button;
            hit.button = i;
            return hit;
        }
    }
    if (!layout.maximized) {
        constexpr int kCornerGrip = 8;
        const int grip = std::max(layout.border, 1);
        const int w = layout.window.width();
        const int h = layout.window.height();
        const bool nearLeft = point.x() < grip;
        const bool nearRight = point.x() >= w - grip;
        const bool nearTop = point.y() < grip;
        const bool nearBottom = point.y() >= h - grip;
        // Near an edge, a corner grip widens the other direction.
        if (nearLeft || nearRight || nearTop || nearBottom) {
            // A point within the grip of one edge and within 8 pixels of a perpendicular edge gets
            // that edge too: with border 4, point (2, 6) is left and top, a corner.
            if (nearLeft || (point.x() < kCornerGrip && (nearTop || nearBottom))) hit.edges |= Qt::LeftEdge;
            if (nearRight || (point.x() >= w - kCornerGrip && (nearTop || nearBottom))) hit.edges |= Qt::RightEdge;
            if (nearTop || (point.y() < kCornerGrip && (nearLeft || nearRight))) hit.edges |= Qt::TopEdge;
            if (nearBottom || (point.y() >= h - kCornerGrip && (nearLeft || nearRight))) hit.edges |= Qt::BottomEdge;
            hit.kind = FrameHit::Kind::Edge;
            return hit;
        }
    }
    // Caption only when no button or edge matched; otherwise kind stays as constructed.
    if (layout.captionBand.contains(point)) hit.kind = FrameHit::Kind::Caption;
    return hit;
}

std::vector<int> RoundedCornerInsets() {
    // Pixel rows of a 9 x 9 corner ellipse: a pixel stays when its centre lies
    // inside the ellipse of radius 4.5 centred on the corner square.
    constexpr double radius = 4.5;
    std::vector<int> insets;
    for (int row = 0; row < 5; ++row) {
        const double dy = radius - (row + 0.5);
        const double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
        // Row 0 has dy 4 and half about 2.06, giving inset 2; row 1 gives 1; row 2 gives 0 and
        // ends the loop, so the result is {2, 1}.
        const int inset = int(std::ceil(radius - half - 0.5));
        if (inset <= 0) break;
        insets.push_back(inset);
    }
    return insets;
}

}  // namespace skin
