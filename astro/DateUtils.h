// Calendar dates as TDateTime day counts (days since 1899-12-30), proleptic Gregorian, years 1..9999.
#pragma once

#include <cstdint>

using TDateTime = double;

bool IsLeapYear(int Year);
int DaysInAMonth(int Year, int Month);

// Whole-day TDateTime of a date; false when the date does not exist or lies outside 1..9999.
bool TryEncodeDate(int Year, int Month, int Day, TDateTime &Result);
// As TryEncodeDate; throws EConvertError for a date that does not exist.
TDateTime EncodeDate(int Year, int Month, int Day);

// The date part of D (its whole days truncated toward zero); false when D is not finite or lies
// outside 0001-01-01 .. 9999-12-31.
bool TryDecodeDate(TDateTime D, int &Year, int &Month, int &Day);
// As TryDecodeDate; throws EConvertError when D cannot be decoded.
void DecodeDate(TDateTime D, int &Year, int &Month, int &Day);

// Weekday of D, 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime D);

// Whole-day part truncated toward zero, and the fraction that remains.
double DateOf(TDateTime D);
double TimeOf(TDateTime D);
