#pragma once
// Caption formatters of the value button, one per display kind, and the
// numbers its value dialog shows and reads back.

#include <QString>
#include <optional>

QString FormatHzCaption(int value);               // kinds 4, 8, 9
QString FormatQCaption(int value);                // kind 7
QString FormatGainCaption(int value);             // kind 10
QString FormatVolumeCaption(int value);           // kind 11
QString FormatDbuCaption(int value);              // kind 42
QString FormatMillisecondsCaption(int value);     // kind 43
QString FormatPercentCaption(int value);          // kind 44
QString FormatTenthMhzCaption(int value);         // kind 45
QString FormatSpanMhzCaption(int value);          // kind 46
QString FormatNumberCaption(int value);           // kind 47
QString FormatDbCaption(int value);               // kind 48

// The caption of a display kind; "NULL" for a kind that has none.
QString CaptionForKind(int kind, int value);

// Whether a press on the middle area opens the value dialog for this kind.
bool KindHasValueDialog(int kind);
// The number the dialog shows for a value, as the dialog's float holds it.
float DialogNumberForValue(int kind, int value);
// The value for a number typed in the dialog, rounded to the nearest value
// step (a typed 580.3 MHz stays 580.3 MHz); nullopt for a kind without dialog.
std::optional<int> ValueForDialogNumber(int kind, double number);
