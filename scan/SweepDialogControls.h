#pragma once
// Controls the sweep dialogs create alike: skinned dialog buttons and labels
// with dark text over the light dialog background.

#include <QRect>

class CSkinButton;
class CSkinStatic;
class QWidget;

CSkinButton* MakeDialogButton(QWidget* parent, int id, const QRect& rect);
// align: 0 near, 1 centre, 2 far.
CSkinStatic* MakeDarkLabel(QWidget* parent, int id, const QRect& rect, int align = 0, int fontSize = 12);
