/*
 * Converts between calendar dates and linear day counts by way of a civil day number in which
 * 0001-01-01 is 1, shifted by DateDelta. The Try functions check their input and report failure as
 * false, and EncodeDate and DecodeDate turn that result into an exception. Nothing here keeps
 * state between calls.
 */
#include "astro/DateUtils.h"

#include "astro/Exception.h"

#include <cmath>

namespace {

// Days from 0001-01-01 to 1899-12-30, so that TDateTime = civil day number - offset.
constexpr long DateDelta = 693594;

// Day number of a proleptic Gregorian date, counted from 0001-01-01 = 1.
long CivilDayNumber(int Year, int Month, int Day) {
    // Days before each month of a common year; Month indexes this unchecked, so callers must have
    // validated it as 1..12.
    static constexpr int CumulativeDays[12] = {0,   31,  59,  90,  120, 151,
                                               181, 212, 243, 273, 304, 334};
    long Days = CumulativeDays[Month - 1] + Day;
    if (Month > 2 && IsLeapYear(Year))
        ++Days;
    const long Y = Year - 1;
    // Whole years before this one, with their leap days. For 1899-12-30, Y is 1898: 692770 + 474 -
    // 18 + 4 + 364 = 693594, which is DateDelta, so that date encodes to 0.
    return Y * 365 + Y / 4 - Y / 100 + Y / 400 + Days;
}

} // namespace

bool IsLeapYear(int Year) {
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

int DaysInAMonth(int Year, int Month) {
    static constexpr int Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12)
        return 0;
    return Lengths[Month - 1] + (Month == 2 && IsLeapYear(Year) ? 1 : 0);
}

bool TryEncodeDate(int Year, int Month, int Day, TDateTime &Result) {
    // The month is tested before DaysInAMonth supplies the day limit. On failure Result keeps its
    // old value.
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1 ||
        Day > DaysInAMonth(Year, Month))
        return false;
    Result = static_cast<double>(CivilDayNumber(Year, Month, Day) - DateDelta);
    return true;
}

TDateTime EncodeDate(int Year, int Month, int Day) {
    TDateTime Result = 0;
    if (!TryEncodeDate(Year, Month, Day, Result))
        throw EConvertError("Invalid argument to date encode");
    return Result;
}

bool TryDecodeDate(TDateTime D, int &Year, int &Month, int &Day) {
    // NaN would pass both range comparisons below and reach the integer cast, so it has to be
    // stopped here.
    if (!std::isfinite(D))
        return false;
    const double Whole = std::floor(D) + DateDelta; // civil day number, 1 = 0001-01-01
    if (Whole < 1 || Whole > 3652059)               // 9999-12-31
        return false;
    // Civil-from-days (H. Hinnant), on days since 0000-03-01.
    const long Z = static_cast<long>(Whole) + 305;
    // Z is at least 306 here, so truncating division is enough. An era is 400 years, or 146097
    // days.
    const long Era = Z / 146097;
    const long Doe = Z - Era * 146097;
    const long Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
    const long Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
    // Months count from March = 0, which puts the leap day at the end of the year. For D = 0, Doy
    // is 304 and Mp 9, giving 30 December.
    const long Mp = (5 * Doy + 2) / 153;
    Day = static_cast<int>(Doy - (153 * Mp + 2) / 5 + 1);
    Month = static_cast<int>(Mp < 10 ? Mp + 3 : Mp - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    Year = static_cast<int>(Yoe + Era * 400 + (Month <= 2 ? 1 : 0));
    return true;
}

void DecodeDate(TDateTime D, int &Year, int &Month, int &Day) {
    if (!TryDecodeDate(D, Year, Month, Day))
        throw EConvertError("Invalid date");
}

int DayOfWeek(TDateTime D) {
    const long Whole = static_cast<long>(std::floor(D)) + DateDelta;
    // Day 1 gives 2, a Monday. The second modulo keeps the remainder non-negative for day numbers
    // below zero.
    return static_cast<int>(((Whole % 7) + 7) % 7) + 1;
}

double DateOf(TDateTime D) {
    return std::floor(D);
}

double TimeOf(TDateTime D) {
    // Measured up from the floor, so -0.25 gives 0.75, or 18:00 on 1899-12-29.
    return D - std::floor(D);
}
