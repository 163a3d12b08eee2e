#pragma once
// Routines the skinned buttons share: the subclassing rule, the bitmap face
// and the hand cursor.

#include <QCursor>
#include <optional>

class QAbstractButton;
class QPainter;
class QWidget;

// 0 push button drawn by the control, 2 check box, 4 radio button.
int ClassifyButtonStyle(QAbstractButton* button);
// Draws face `bitmapId` over the button; 0 gives a plain button-face fill.
void DrawBitmapFace(QPainter& painter, QWidget* button, unsigned bitmapId);
// The hand cursor, or none.
std::optional<QCursor> LoadHandCursor();
