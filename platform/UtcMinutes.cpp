/*
 * Turns a civil UTC date and time into continuous minute and second counts from 1970-01-01, using
 * a day count whose years start in March.
 */
#include "platform/UtcMinutes.h"

namespace platform {

namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // For 1970-01-01, year becomes 1969, era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080;
    // 4·146097 + 135080 − 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

}  // namespace

std::int64_t MinutesSinceEpoch(const UtcTime& time) {
    const std::int64_t days = DaysFromCivil(time.year, static_cast<unsigned>(time.month),
                                            static_cast<unsigned>(time.day));
    return days * 1440 + time.hour * 60 + time.minute;
}

std::int64_t UtcSecondsNow() {
    const UtcTime now = CurrentClock().UtcNow();
    return MinutesSinceEpoch(now) * 60 + now.second;
}

}  // namespace platform
