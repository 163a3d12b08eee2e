#pragma once
// What the system's message box shows for a type (buttons, focus, icon,
// sounds) and where it puts text and buttons. Pure rules, no window, so the
// box's behaviour can be checked without drawing it.

#include "platform/PlatformConstants.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

// Control ids of the message box.
constexpr int IDC_MSGBOX_ABORT = 1002;
constexpr int IDC_MSGBOX_RETRY = 1003;
constexpr int IDC_MSGBOX_IGNORE = 1004;
constexpr int IDC_MSGBOX_YES = 1005;
constexpr int IDC_MSGBOX_NO = 1006;
constexpr int IDC_MSGBOX_OK = 1008;
constexpr int IDC_MSGBOX_CANCEL = 1009;
constexpr int IDC_MSGBOX_TEXT = 1010;
constexpr int IDC_MSGBOX_ICON = 1011;

// The seven buttons in tab order.
inline constexpr int kMessageBoxButtons[] = {IDC_MSGBOX_ABORT, IDC_MSGBOX_RETRY, IDC_MSGBOX_IGNORE, IDC_MSGBOX_YES,
                                             IDC_MSGBOX_NO,    IDC_MSGBOX_OK,    IDC_MSGBOX_CANCEL};

struct MessageBoxPlan {
    std::vector<int> buttons;   // visible buttons, left to right
    bool templateLayout = false;  // all seven at their template places, box not resized
    int focus = IDC_MSGBOX_OK;
    bool closeEnabled = true;   // false: the close box and Alt+F4 do nothing
    UINT icon = 0;              // MB_ICON value shown, 0 for none
    std::vector<UINT> sounds;   // beeps in order
};

MessageBoxPlan PlanMessageBox(UINT type);

// Result of the button with this control id (IDCANCEL for anything else).
int MessageBoxResultOf(int controlId);

// Line count n (1 + number of '\n') and the longest line's length in code
// page 936 bytes, a line ending in '\n' counting it.
struct MessageBoxLines {
    int count = 1;
    int longestBytes = 0;
};
MessageBoxLines CountLines(const QString& text);

struct MessageBoxMeasures {
    int lineCount = 1;
    QSize textExtent;          // widest line's width, one line's height
    bool hasIcon = false;
    QRect iconControl;         // the icon control as the template places it
    QSize buttonSize;          // the OK button's size
    QSize templateSize;        // client size of the box as the template gives it
    std::vector<QRect> templateButtons;  // the seven buttons' template places, in kMessageBoxButtons order
};

struct MessageBoxGeometry {
    QRect text;
    QSize client;
    std::vector<QRect> buttons;  // places of MessageBoxPlan::buttons (template places with templateLayout)
};

MessageBoxGeometry ArrangeMessageBox(const MessageBoxPlan& plan, const MessageBoxMeasures& measures);
