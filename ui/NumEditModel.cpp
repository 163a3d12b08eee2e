/*
 * Applies the numeric edit's rules to a state of text plus selection. ReadNumber parses a leading
 * fixed-notation number, and ValueOf and Format clamp it to the float range. TypeChar applies one
 * keystroke through Replace, using CanInsert to cap decimals and Format to snap out-of-range input
 * to a bound.
 */
#include "ui/NumEditModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

double NumEditModel::ReadNumber(const std::string& text) {
    // Leading blanks and tabs are skipped; a text of only blanks reads as 0.
    std::size_t pos = text.find_first_not_of(" \t");
    if (pos == std::string::npos) return 0.0;
    bool negative = false;
    // The sign is taken here because from_chars does not accept a leading '+'. For example, "+2.5"
    // reads 2.5 and "-" alone reads 0.
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    double value = 0.0;
    const char* begin = text.data() + pos;
    const auto result = std::from_chars(begin, text.data() + text.size(), value, std::chars_format::fixed);
    // Text after the number is ignored, so "12abc" reads 12. No digits, an out-of-range value or a
    // non-finite value all read as 0.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
    return negative ? -value : value;
}

double NumEditModel::ValueOf(const std::string& text) const {
    double value = ReadNumber(text);
    if (value > m_rangeMax) value = m_rangeMax;
    if (value < m_rangeMin) value = m_rangeMin;
    return value;
}

std::string NumEditModel::Format(double value) const {
    if (value > m_rangeMax) value = m_rangeMax;
    if (value < m_rangeMin) value = m_rangeMin;
    // The value is rounded once, at the decimals. For example, 3 decimals turn 1.23456 into
    // 1235/1000, which prints as "1.235".
    const double scale = std::pow(10.0, m_decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0.0) rounded = 0.0;  // no "-0.000"
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, m_decimals);
    return std::string(buffer, result.ptr);
}

bool NumEditModel::CanInsert(const EditState& state) const {
    // The last dot is used; a text without a dot accepts any digit.
    const std::size_t dot = state.text.rfind('.');
    if (dot == std::string::npos) return true;
    const int caret = state.selStart;
    const int decimalsTyped = static_cast<int>(state.text.size() - dot - 1);
    // Only the selection start is checked. With 2 decimals, "1.25" refuses a digit at caret 4 but
    // takes one at caret 0.
    return !(caret > static_cast<int>(dot) && decimalsTyped >= m_decimals);
}

void NumEditModel::Replace(EditState& state, const std::string& insert) {
    // The selection ends may come in either order or lie outside the text, so they are ordered and
    // clamped. The caret lands after the inserted text.
    const int start = std::clamp(std::min(state.selStart, state.selEnd), 0, static_cast<int>(state.text.size()));
    const int end = std::clamp(std::max(state.selStart, state.selEnd), 0, static_cast<int>(state.text.size()));
    state.text.replace(start, end - start, insert);
    state.selStart = state.selEnd = start + static_cast<int>(insert.size());
}

bool NumEditModel::TypeChar(EditState& state, char ch) const {
    if (ch >= '0' && ch <= '9') {
        if (!CanInsert(state)) return false;
        Replace(state, std::string(1, ch));
        const double typed = ReadNumber(state.text);
        std::string replaced;
        // After a digit the whole text is checked. For example, range 0..100 with 0 decimals turns
        // "1000" into "100". Below the minimum, the text snaps only when negatives are allowed or
        // the typed value is itself negative.
        if (typed > m_rangeMax)
            replaced = Format(m_rangeMax);
        else if (typed < m_rangeMin && (m_rangeMin < 0 || typed < 0))
            replaced = Format(m_rangeMin);
        // Otherwise the text stays: 0 <= typed < min is a number still being typed.
        if (!replaced.empty()) {
            state.text = replaced;
            state.selStart = state.selEnd = static_cast<int>(replaced.size());
        }
        // Each accepted digit reports a change, including one that snapped to a bound.
        return true;
    }
    // Backspace deletes the selection, or else the character before the caret. At position 0
    // nothing changes, yet true is still returned.
    if (ch == 8) {
        if (state.selStart != state.selEnd) {
            Replace(state, "");
        } else if (state.selStart > 0) {
            state.text.erase(state.selStart - 1, 1);
            state.selEnd = --state.selStart;
        }
        return true;
    }
    const int insertAt = std::min(state.selStart, state.selEnd);
    if (ch == '-' || ch == '+') {
        // '+' is refused while the text already reads positive.
        if (ch == '+' && ReadNumber(state.text) > 0) return false;
        // A sign only leads the number, and '-' only where negatives exist.
        if (ch == '-' && !NegativeAllowed()) return false;
        if (insertAt != 0 || state.text.find_first_of("+-") != std::string::npos) return false;
        Replace(state, std::string(1, ch));
        // The sign is written into the text but false is returned, so this edit is not announced;
        // the dot below behaves the same way.
        return false;
    }
    if (ch == '.') {
        // A second dot is refused.
        if (state.text.find('.') != std::string::npos || !CanInsert(state)) return false;
        Replace(state, ".");
        return false;
    }
    // Every other character is swallowed.
    return false;
}
