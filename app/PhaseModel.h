// The mean lunation model: Julian Day Numbers, the mean phase value of a date, the six-byte real
// rounding in which the main window keeps its phase values, and the choice of the phase picture.
#pragma once

#include "astro/Exception.h"

#include <cstdint>

// A floating-point value too large for the six-byte real format.
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

// Argument of MeanPhase. Day counts on from the first of the month and may leave it: day 0 is the
// last day of the previous month, day 32 of January is 1 February.
struct TPhaseDate {
    uint16_t Day = 0;
    uint16_t Month = 0;
    uint16_t Year = 0;
};

// X rounded to a 40-bit significand (leading bit included), ties away from zero; magnitudes below
// 2^-128 give 0, magnitudes of 2^127 and above (and NaN) throw EOverflow.
long double RoundSixByte(long double X);

// Julian Day Number of a Gregorian date (the Julian day that begins at its noon), year 1 or later.
int32_t JulianDayNumber(int32_t Year, int32_t Month, int32_t Day);

// Mean phase value in [0, 1]: 0 at mean new moon, 1 at mean full moon, linear in between.
long double MeanPhase(const TPhaseDate &Date);

// Phase level of a date: RoundSixByte(MeanPhase * 10000), 0 (new) .. 10000 (full).
long double PhaseLevel(const TPhaseDate &Date);

// Number of days the month scan visits: 31 or 30, and 28 for February in every year.
int MonthScanLength(int Month);

// Picture index 1..31 for today's level pT and the next day's level pN (waxing when pT < pN).
int ChooseTargetPicture(long double pT, long double pN);

// Picture and tray icon number 1..28 of a picture index 1..31; 0 for any other index.
int PictureNumberOf(int Index);
