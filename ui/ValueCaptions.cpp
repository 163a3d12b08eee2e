/*
 * Converts a display kind and an integer value into the button's caption and into the number the
 * value dialog shows and reads back. CaptionForKind sends each kind to one formatter;
 * KindHasValueDialog picks the kinds whose dialog is offered; DialogNumberForValue and
 * ValueForDialogNumber scale between value and dialog number for those kinds.
 */
#include "ui/ValueCaptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

QString FormatHzCaption(int value) { return QString::asprintf("%dHz", value); }
QString FormatQCaption(int value) { return QString::asprintf("Q:%0.1f", value * 0.1); }
// Value 180 shows "G:0.0" and value 0 shows "G:-18.0", the same number DialogNumberForValue gives
// for kind 10.
QString FormatGainCaption(int value) { return QString::asprintf("G:%0.1f", value * 0.1 - 18); }
// A higher value shows a lower volume: 0 gives "Vol:24.0", 10 gives "Vol:19.0".
QString FormatVolumeCaption(int value) { return QString::asprintf("Vol:%0.1f", 24 - value * 0.5); }

QString FormatDbuCaption(int value) {
    // Zero is reserved for "OFF"; otherwise 120 shows "0dBu".
    return value == 0 ? QStringLiteral("OFF") : QString::asprintf("%ddBu", value - 120);
}

// 480 gives "10.000ms" and 481 gives "11ms", so the two scales join one millisecond apart.
QString FormatMillisecondsCaption(int value) {
    // Steps of 1/48 ms up to 10 ms, whole milliseconds above.
    return value <= 480 ? QString::asprintf("%0.3fms", value / 48.0) : QString::asprintf("%dms", value - 470);
}

QString FormatPercentCaption(int value) {
    return value <= 0 ? QStringLiteral("OFF") : QString::asprintf("%0.1f%%", static_cast<double>(value));
}

QString FormatTenthMhzCaption(int value) { return QString::asprintf("%0.1f MHz", value * 0.1); }
QString FormatSpanMhzCaption(int value) { return QString::asprintf("%0.3f MHz", value * 0.025); }
QString FormatNumberCaption(int value) { return QString::asprintf("%d", value); }
QString FormatDbCaption(int value) { return QString::asprintf("%d db", 10 - value); }

QString CaptionForKind(int kind, int value) {
    switch (kind) {
    case 4:
    case 8:
    case 9: return FormatHzCaption(value);
    case 7: return FormatQCaption(value);
    case 10: return FormatGainCaption(value);
    case 11: return FormatVolumeCaption(value);
    case 42: return FormatDbuCaption(value);
    case 43: return FormatMillisecondsCaption(value);
    case 44: return FormatPercentCaption(value);
    case 45: return FormatTenthMhzCaption(value);
    case 46: return FormatSpanMhzCaption(value);
    case 47: return FormatNumberCaption(value);
    case 48: return FormatDbCaption(value);
    default: return QStringLiteral("NULL");
    }
}

bool KindHasValueDialog(int kind) {
    switch (kind) {
    case 4: case 7: case 10: case 11: case 45: case 46: case 47: case 48: return true;
    default: return false;
    }
}

float DialogNumberForValue(int kind, int value) {
    switch (kind) {
    case 4:
    case 47: return static_cast<float>(value);
    case 7:
    case 45: return static_cast<float>(value * 0.1);
    case 10: return static_cast<float>((value - 180) * 0.1);
    case 11: return static_cast<float>(24 - value * 0.5);
    case 46: return static_cast<float>(value * 0.025);
    case 48: return static_cast<float>(10 - value);
    default: return 0.0f;
    }
}

std::optional<int> ValueForDialogNumber(int kind, double x) {
    double value = 0.0;
    switch (kind) {
    case 4:
    case 47: value = x; break;
    case 7: value = x * 10; break;
    case 10: value = x / 0.1 + 180; break;
    case 11: value = (24 - x) / 0.5; break;
    // A negative entry is taken by its magnitude: -58.3 gives 583, the same as 58.3.
    case 45: value = std::abs(x) * 10; break;
    case 46: value = x * 40; break;
    case 48: value = 10 - x; break;
    default: return std::nullopt;
    }
    // A NaN would pass through std::clamp unchanged, so it is rejected here.
    if (std::isnan(value)) return std::nullopt;
    // Saturate before converting: a huge entry ends at the range's end, not
    // at an undefined conversion.
    constexpr double kLimit = std::numeric_limits<int>::max();
    value = std::clamp(value, -kLimit, kLimit);
    // lround rounds halves away from zero: kind 46 with 1.0125 gives 40.5, stored as 41.
    return static_cast<int>(std::lround(value));
}
