#pragma once
// The keyboard-focus mark of the skin-drawn controls: a dotted 1-px
// rectangle just inside the face, drawn in black over white so that it shows
// on light and dark faces alike.

class QPainter;
class QRect;
class QWidget;

constexpr int kFocusFrameInset = 2;  // pixels between the face's edge and the mark

// Draws the mark inside face.
void DrawFocusFrame(QPainter& painter, const QRect& face);

// Draws the mark inside the widget's rectangle when the widget has the focus.
void DrawFocusFrameIfFocused(QPainter& painter, const QWidget* widget);
