#pragma once
// The value button's value, range, display kind and stepping rules without
// its window. Every operation that changes the value on the user's behalf
// returns the value to announce (nullopt: nothing to announce).

#include <QString>
#include <optional>

class ValueButtonModel {
public:
    enum Area { kAreaNone = 0, kAreaLeft = 1, kAreaMiddle = 2, kAreaRight = 3 };

    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };

    void SetRange(int min, int max) {
        m_rangeMin = min;
        m_rangeMax = max;
    }
    int RangeMin() const { return m_rangeMin; }
    int RangeMax() const { return m_rangeMax; }

    // Clamps (upper end first) and stores.
    void SetValue(int value);
    int GetValue() const { return m_value; }
    QString Caption() const;

    // The three areas across a client rectangle of the given size.
    void ComputeAreas(int width, int height);
    Area AreaAt(int x, int y) const;
    const Rect& LeftArea() const { return m_leftArea; }
    const Rect& MiddleArea() const { return m_middleArea; }
    const Rect& RightArea() const { return m_rightArea; }

    // A press on an end area: one step toward that end.
    std::optional<int> PressEnd(Area area);
    // One tick of the repeat timer while the pointer is over `area`.
    std::optional<int> RepeatTick(Area area);
    void ResetRepeat() { m_repeatStep = 0; }
    // Wheel and arrow keys; delta is +1 or -1.
    std::optional<int> StepBy(int delta);
    // Wheel rotation of one message; only a full notch steps.
    std::optional<int> Wheel(int rotation);

    int m_displayKind = 0;
    const ValueButtonModel* m_partner = nullptr;

private:
    bool AtEnd(Area area) const { return m_value == (area == kAreaRight ? m_rangeMax : m_rangeMin); }
    int ClampLowerFirst(int value) const;

    int m_rangeMin = 0, m_rangeMax = 0;
    int m_value = 0;
    int m_repeatStep = 0;
    short m_wheelDelta = 0;
    Rect m_leftArea, m_middleArea, m_rightArea;
};
