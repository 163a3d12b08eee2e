#pragma once
// Numeric ids of the control images, as hosts pass them to the skinned
// controls, and the embedded image each id names. The images are drawn by
// tools/imagegen/ControlImages.cpp and embedded by res/controls.qrc.

#include "platform/PlatformConstants.h"

#include <QString>

// Bitmap faces of skin buttons and drop-down selectors.
constexpr UINT IDB_METER_CELL_GREEN = 188;   // lit level-meter cell, low range
constexpr UINT IDB_METER_CELL_OFF = 190;     // unlit level-meter cell
constexpr UINT IDB_METER_CELL_YELLOW = 192;  // lit level-meter cell, middle range
constexpr UINT IDB_METER_CELL_RED = 194;     // lit level-meter cell, top range
constexpr UINT IDB_DROPDOWN_FACE = 197;      // drop-down selector at rest
constexpr UINT IDB_DROPDOWN_FACE_HOT = 198;  // drop-down selector under the pointer
constexpr UINT IDB_BUTTON_FACE = 201;        // dialog button at rest / toggle off
constexpr UINT IDB_BUTTON_FACE_LIT = 202;    // dialog button under the pointer / toggle on

// PNG button faces.
constexpr UINT IDP_BUTTON_NORMAL = 301;
constexpr UINT IDP_BUTTON_PRESSED = 302;
constexpr UINT IDP_BUTTON_HOVER = 303;
constexpr UINT IDP_LAMP_OFF = 304;
constexpr UINT IDP_LAMP_ON = 305;

// Message box icons.
constexpr UINT IDI_MSG_ERROR = 401;
constexpr UINT IDI_MSG_QUESTION = 402;
constexpr UINT IDI_MSG_WARNING = 403;
constexpr UINT IDI_MSG_INFORMATION = 404;

// Resource path of an image id (":/images/NAME.png"); empty for an unknown id.
QString ControlImagePath(UINT id);
