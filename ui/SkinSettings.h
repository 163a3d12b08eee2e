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

// The shifts the skin draws with. Set() stores and persists a change and
// tells whether there was one, so the caller recolours only then.
class SkinShiftState {
public:
    SkinShiftState() = default;
    explicit SkinShiftState(SkinShifts initial) : m_shifts(initial) {}

    static SkinShiftState FromSettings() { return SkinShiftState(ReadSkinShifts()); }

    const SkinShifts& Shifts() const { return m_shifts; }
    bool Set(double hueShift, double saturationShift);

private:
    SkinShifts m_shifts;
};

}  // namespace skin
