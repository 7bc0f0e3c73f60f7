// Calendar dates as TDateTime day counts (days since 1899-12-30), proleptic Gregorian,
// years 1..9999.
#pragma once

#include "core/DateTime.h"

#include <cstdint>

bool IsLeapYear(int Year);
int DaysInAMonth(int Year, int Month);

// Whole-day TDateTime of a date; false when the date does not exist or lies outside 1..9999.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime &Result);
// As TryEncodeDate; throws EConvertError for a date that does not exist.
TDateTime EncodeDate(int Year, int Month, int Day);

// The date part of D; false when D is not finite or lies outside 0001-01-01 .. 9999-12-31.
// A TDateTime is a plain linear day count, also before 1899-12-30: its date is the whole day at
// or below it (floor), and its time of day the fraction above that, so that date + time of day
// always decodes to the date.
bool TryDecodeDate(TDateTime D, int &Year, int &Month, int &Day);
// As TryDecodeDate; throws EConvertError when D cannot be decoded.
void DecodeDate(TDateTime D, int &Year, int &Month, int &Day);

// Weekday of D, 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime D);

// The whole day at or below D (0h of its date), and the time of day in [0, 1).
double DateOf(TDateTime D);
double TimeOf(TDateTime D);
