/*
 * Set compares both new shifts exactly with the held ones and writes the settings only when one
 * differs.
 */
#include "ui/SkinShiftState.h"

namespace skin {

bool SkinShiftState::Set(double hueShift, double saturationShift) {
    if (hueShift == m_shifts.hue && saturationShift == m_shifts.saturation) return false;
    m_shifts = {hueShift, saturationShift};
    WriteSkinShifts(m_shifts);
    return true;
}

}  // namespace skin
