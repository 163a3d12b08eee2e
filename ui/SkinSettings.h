#pragma once
// Where the skin keeps its hue and saturation shifts between runs: the
// integer values "ColorChooserH" and "ColorChooserS" in thousandths.

#include <QString>

namespace skin {

struct SkinShifts {
    double hue = 0.0;         // degrees
    double saturation = 0.0;  // added to saturation in 0..1
};

// The INI file used; empty restores the default file in the user's config
// folder. Tests point it at a temporary file.
void SetSkinSettingsPath(const QString& path);
QString SkinSettingsPath();

// Absent values read as 0 (no shift).
SkinShifts ReadSkinShifts();
// Stores each shift times 1000, truncated toward zero.
void WriteSkinShifts(const SkinShifts& shifts);

}  // namespace skin
