/*
 * Keeps a clamped integer value and turns presses, repeat ticks, step requests and wheel rotation
 * into changes whose rules depend on the display kind. Each change returns the new value, or
 * nothing when the kind ignores that input or AtEnd holds for the area.
 */
#include "ui/ValueButtonModel.h"

#include "ui/ValueCaptions.h"

#include <algorithm>

namespace {

// Kinds 4, 7 to 11 and 42 to 48 step once on a single press; PressEnd ignores all others.
bool StepsOnPress(int kind) { return kind == 4 || (kind >= 7 && kind <= 11) || (kind >= 42 && kind <= 48); }

}  // namespace

void ValueButtonModel::SetValue(int value) {
    if (value > m_rangeMax)
        value = m_rangeMax;
    else if (value < m_rangeMin)
        value = m_rangeMin;
    m_value = value;
}

QString ValueButtonModel::Caption() const { return CaptionForKind(m_displayKind, m_value); }

void ValueButtonModel::ComputeAreas(int width, int height) {
    // The two end areas each take two elevenths of the width: 110 pixels give left 0 to 20, middle
    // 20 to 90, right 90 to 110.
    const double a = width * 2.0 / 11.0;
    const int leftEdge = static_cast<int>(a);
    const int rightEdge = static_cast<int>(width - a);
    m_leftArea = {0, 0, leftEdge, height};
    m_middleArea = {leftEdge, 0, rightEdge, height};
    m_rightArea = {rightEdge, 0, width, height};
}

ValueButtonModel::Area ValueButtonModel::AreaAt(int x, int y) const {
    // The middle is tested first, so it wins any point an end area shares with it.
    if (m_middleArea.Contains(x, y)) return kAreaMiddle;
    if (m_leftArea.Contains(x, y)) return kAreaLeft;
    if (m_rightArea.Contains(x, y)) return kAreaRight;
    return kAreaNone;
}

std::optional<int> ValueButtonModel::PressEnd(Area area) {
    if (area != kAreaLeft && area != kAreaRight) return std::nullopt;
    if (AtEnd(area) || !StepsOnPress(m_displayKind)) return std::nullopt;
    SetValue(m_value + (area == kAreaRight ? 1 : -1));
    return m_value;
}

std::optional<int> ValueButtonModel::RepeatTick(Area area) {
    if (area != kAreaLeft && area != kAreaRight) return std::nullopt;
    const int direction = area == kAreaRight ? 1 : -1;
    const int kind = m_displayKind;
    if (kind == 4 || kind == 8 || kind == 9) {
        ++m_repeatStep;  // accelerates: 1, 2, 3, ... per tick within one press
        if (AtEnd(area)) return std::nullopt;
        // With value 5, step 3 and range 0 to 6, the sum 8 is clamped to 6.
        int value = std::clamp(m_value + direction * m_repeatStep, m_rangeMin, m_rangeMax);
        if (direction < 0 && m_partner) {
            if (kind == 8 && value > m_partner->GetValue()) value = m_partner->GetValue();
            if (kind == 9 && value < m_partner->GetValue()) value = m_partner->GetValue();
        }
        SetValue(value);
        return m_value;
    }
    if (kind == 7 || kind == 10 || kind == 11 || kind == 42) {
        if (AtEnd(area)) return std::nullopt;
        SetValue(m_value + direction);
        return m_value;
    }
    if (kind >= 43 && kind <= 48) {
        // At the end the end value is announced again on every tick.
        SetValue(std::clamp(m_value + direction, m_rangeMin, m_rangeMax));
        return m_value;
    }
    return std::nullopt;
}

// Tests the lower end first, the reverse of SetValue; the two differ only when m_rangeMin exceeds
// m_rangeMax.
int ValueButtonModel::ClampLowerFirst(int value) const {
    if (value < m_rangeMin) return m_rangeMin;
    if (value > m_rangeMax) return m_rangeMax;
    return value;
}

std::optional<int> ValueButtonModel::StepBy(int delta) {
    const int kind = m_displayKind;
    int value = m_value + delta;
    if (kind == 4 || kind == 7 || kind == 10 || kind == 11 || (kind >= 42 && kind <= 48)) {
        // SetValue clamps with the upper end first.
    } else if (kind == 8 || kind == 9) {
        // Kind 8 may not rise above the partner's value and kind 9 may not fall below it.
        if (m_partner) {
            const int bound = m_partner->GetValue();
            if (kind == 8 && value > bound) value = bound;
            if (kind == 9 && value < bound) value = bound;
        }
        value = ClampLowerFirst(value);
    } else {
        return std::nullopt;
    }
    SetValue(value);
    return m_value;
}

std::optional<int> ValueButtonModel::Wheel(int rotation) {
    // Because the sum is cleared on every call, rotations do not add up: 240 steps once, 60 does
    // nothing.
    const int sum = std::clamp(m_wheelDelta + rotation, -120, 120);
    m_wheelDelta = 0;  // a part notch is not carried over
    if (sum == 120) return StepBy(1);
    if (sum == -120) return StepBy(-1);
    return std::nullopt;
}
