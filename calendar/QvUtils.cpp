#include "calendar/QvUtils.h"

#include <cmath>

namespace {
// The first weekday of a week (Monday, counted 1 = Sunday) and the least number of days of the
// first week of a year, as ISO 8601 defines them.
constexpr int FirstWeekDay = 2;
constexpr int FirstWeekDate = 4;
} // namespace

int DayOfYear(TDateTime Date) {
    int Y = 0, M = 0, D = 0;
    if (!TryDecodeDate(Date, Y, M, D))
        return 0;
    return static_cast<int>(std::trunc(Date - EncodeDate(Y, 1, 1) + 1));
}

int WeekOfYear(TDateTime Date) {
    // The week belongs to the year of its Thursday.
    const int K = (DayOfWeek(Date) - FirstWeekDay + 7) % 7; // days since the last Monday
    const TDateTime Thursday = Date - K + 7 - FirstWeekDate;
    int Y = 0, M = 0, D = 0;
    if (!TryDecodeDate(Thursday, Y, M, D))
        return 0;
    return static_cast<int>(std::trunc(Thursday - EncodeDate(Y, 1, 1))) / 7 + 1;
}
