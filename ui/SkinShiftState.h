#pragma once
// The shifts the skin draws with. Set() stores and persists a change and
// tells whether there was one, so the caller recolours only then.

#include "ui/SkinSettings.h"

namespace skin {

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
