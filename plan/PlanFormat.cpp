/*
 * Writes numbers with std::to_chars and reads them back with std::from_chars, neither of which
 * consults the locale, so plan rows and rounded frequencies read the same whatever locale the
 * program adopts.
 */
#include "plan/PlanFormat.h"

#include <charconv>

std::string FormatFixed(double value, int decimals) {
    // Wide enough for any double in fixed notation.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string FormatMhz(double mhz) { return FormatFixed(mhz, 3); }

double RoundToThreeDecimals(double mhz) {
    const std::string text = FormatMhz(mhz);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return value;
}

PlanLogRow FormatPlanRow(int count, const double* frequencies) {
    PlanLogRow row;
    row[0] = std::to_string(count);
    // The count is capped at 100 values; j / 10 picks columns 1 to 10, so frequency 25 (j = 24)
    // lands in column 3.
    const int shown = count < 10 * kPlanLogValuesPerColumn ? count : 10 * kPlanLogValuesPerColumn;
    for (int j = 0; j < shown; ++j) {
        std::string& column = row[1 + j / kPlanLogValuesPerColumn];
        column += FormatMhz(frequencies[j]);
        column += '+';
    }
    return row;
}

PlanLogRow FormatTraceRow(const std::string& text) {
    PlanLogRow row;
    row[0] = text;
    return row;
}
