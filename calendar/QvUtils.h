// Date functions of the calendar: day of the year, month lengths and ISO week numbers.
#pragma once

#include "astro/DateUtils.h"

// Whole days from 1 January of the date's year, plus 1; 0 when the date cannot be decoded.
int DayOfYear(TDateTime Date);
// Length of a month (1..12) of the Gregorian calendar: the calendar's name for DaysInAMonth.
inline int DaysPerMonth(int Year, int Month) {
    return DaysInAMonth(Year, Month);
}
// ISO 8601 week number of the date, 1..53.
int WeekOfYear(TDateTime Date);
