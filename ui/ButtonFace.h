#pragma once
// Pieces shared by the bitmap-faced buttons (skin button, drop-down selector,
// value button): which buttons the control draws itself, the bitmap face and
// the hand cursor.
//
// A face is a bitmap id (ui/ControlResources.h). A button takes the size of
// its face; since a widget must not resize itself while it paints, the button
// calls FitButtonToFace whenever the face it shows changes, and
// DrawBitmapFace only paints.

#include "platform/PlatformConstants.h"

#include <QColor>
#include <QCursor>
#include <QImage>
#include <optional>

class QAbstractButton;
class QPainter;
class QRect;
class QWidget;

// Button style bits that decide how a button is drawn.
constexpr UINT BS_CHECKBOX_BITS = 0x03;   // both low bits: a check box kind
constexpr UINT BS_AUTORADIOBUTTON = 0x09;
constexpr UINT BS_OWNERDRAW = 0x0B;
constexpr UINT BS_TYPEBITS = 0x0F;

// Button kinds: 0 a push button the control draws, 2 a check box, 4 a radio button.
constexpr int kButtonKindPush = 0;
constexpr int kButtonKindCheckBox = 2;
constexpr int kButtonKindRadio = 4;

// The rule on style bits: check box when both low bits are set, radio when
// bits 0 and 3 are, otherwise a push button, which becomes owner-drawn.
int ClassifyButtonStyle(UINT& style);

// The same rule for a Qt button: check boxes and radio buttons keep their
// own look; every other button is drawn by the control.
int ClassifyButtonStyle(const QAbstractButton* button);

// The face image of a bitmap id; null for id 0 or an unknown id.
QImage LoadBitmapFace(UINT bitmapId);

// Resizes the button to its face keeping its position. Id 0 or an unknown
// id leaves the size alone.
void FitButtonToFace(QWidget* button, UINT bitmapId);

// Paints the face over the whole button (stretched when the sizes differ);
// id 0 or an unknown id fills the button with the button-face colour.
void DrawBitmapFace(QPainter& painter, const QWidget* button, UINT bitmapId);

// A disabled button's look, the same for every bitmap-faced button: its face
// under a grey veil and its caption in grey, so that a button that does
// nothing when pressed never looks like one that acts.
void VeilDisabledFace(QPainter& painter, const QRect& area);
// The same veil over a face with transparent parts: only its own pixels.
QImage VeilDisabledImage(const QImage& face);
QColor DisabledCaptionColor();

// The pointing-hand cursor shown over the skinned buttons, or none.
std::optional<QCursor> LoadHandCursor();
