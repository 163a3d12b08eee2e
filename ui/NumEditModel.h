#pragma once
// Rules of the numeric spin edit without its window: which typed characters
// are taken, how a value is clamped and formatted, how a step moves it.
// The text (with its selection) is the value; the model reads and rewrites it.

#include <string>

class NumEditModel {
public:
    struct EditState {
        std::string text;
        int selStart = 0;   // caret when selStart == selEnd
        int selEnd = 0;
    };

    void SetPrecision(int decimals) { m_decimals = decimals < 0 ? 0 : decimals; }
    int Decimals() const { return m_decimals; }
    void SetRange(float min, float max, bool flag) {
        m_rangeMin = min;
        m_rangeMax = max;
        m_rangeFlag = flag;
    }
    float RangeMin() const { return m_rangeMin; }
    float RangeMax() const { return m_rangeMax; }

    // The text read as a number: its leading number, 0 when there is none.
    static double ReadNumber(const std::string& text);
    // The text's value clamped to the range.
    double ValueOf(const std::string& text) const;
    // Clamped to the range and rounded once to the decimals.
    std::string Format(double value) const;

    // The decimals rule for a digit typed at the caret.
    bool CanInsert(const EditState& state) const;

    // Applies one typed character (8 is backspace). Returns true when the
    // change must be announced; a swallowed character leaves state as it was.
    bool TypeChar(EditState& state, char ch) const;

    // The text after a step of `increment` from the current value.
    std::string Stepped(const std::string& text, double increment) const {
        return Format(ValueOf(text) + increment);
    }

private:
    static void Replace(EditState& state, const std::string& insert);
    bool NegativeAllowed() const { return m_rangeMin < 0; }

    int m_decimals = 0;
    bool m_rangeFlag = false;   // stored for the host, without effect
    float m_rangeMax = 0;
    float m_rangeMin = 0;
};
