/*
 * Turns a date into a phase level from 0 to 10000, and the levels of two neighbouring days into
 * the picture to show. The date becomes a day number, then a count of mean lunations, whose
 * fraction gives the level, with rounding to 40 bits between the steps. A single level can't tell
 * waxing from waning, so the choice of picture needs the next day's level too.
 */
#include "app/PhaseModel.h"

#include <cmath>

namespace {

constexpr int SignificandBits = 40;

// Mean lunations per day, the extended value nearest to 1 / 29.53058.
constexpr long double K = 0.0338632021450306767L;

} // namespace

long double RoundSixByte(long double X) {
    // NaN fails every comparison below, so it needs a test of its own; infinity is caught by the
    // upper limit.
    if (std::isnan(X))
        throw EOverflow("Floating point overflow");
    const long double Magnitude = std::fabs(X);
    if (Magnitude < std::ldexp(1.0L, -128))
        return 0;
    if (Magnitude >= std::ldexp(1.0L, 127))
        throw EOverflow("Floating point overflow");
    int Exponent = 0;
    const long double Fraction = std::frexp(Magnitude, &Exponent); // in [0.5, 1)
    // std::round rounds halfway cases away from zero.
    const long double Significand = std::round(std::ldexp(Fraction, SignificandBits));
    const long double Result = std::ldexp(Significand, Exponent - SignificandBits);
    // Rounding can carry a magnitude just below 2^127 up to 2^127, so the limit is tested again.
    if (Result >= std::ldexp(1.0L, 127))
        throw EOverflow("Floating point overflow");
    return std::signbit(X) ? -Result : Result;
}

int32_t JulianDayNumber(int32_t Year, int32_t Month, int32_t Day) {
    // Years starting in March put the leap day last, so the month term needs no leap test: April,
    // m = 1, gives (153 + 2) / 5 = 31 days.
    if (Month <= 2) {
        Year -= 1;
        Month += 12;
    }
    const int32_t m = Month - 3; // March 0 .. February 11
    const int32_t c = Year / 100;
    const int32_t y = Year % 100;
    return (146097 * c) / 4 + (1461 * y) / 4 + (153 * m + 2) / 5 + Day + 1721119;
}

long double MeanPhase(const TPhaseDate &Date) {
    const int32_t J = JulianDayNumber(Date.Year, Date.Month, Date.Day);
    // Mean lunations since the epoch; whole at every mean full moon.
    const long double L = RoundSixByte((static_cast<long double>(J) + 4.867L) * K);
    const long double F = L - std::trunc(L); // 0 at full moon, 0.5 at new moon
    // Spans -1 to 1, so fractions 0.25 and 0.75 both end as 0.5.
    const long double S = RoundSixByte(2 * F - 1);
    return RoundSixByte(std::fabs(S));
}

long double PhaseLevel(const TPhaseDate &Date) {
    return RoundSixByte(MeanPhase(Date) * 10000);
}

int MonthScanLength(int Month) {
    switch (Month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 2:
        return 28; // 29 February is never scanned
    default:
        return 30;
    }
}

int ChooseTargetPicture(long double pT, long double pN) {
    // Thresholds 715 * k for k = 1..15, with 250 and 500 below them when waxing, 400 when waning.
    if (pT < pN) {
        if (pT < 250)
            return 1;
        if (pT < 500)
            return 2;
        for (int k = 1; k <= 15; ++k) {
            if (pT < 715 * k)
                return k + 2; // 715 -> 3, 1430 -> 4, ..., 10725 -> 17
        }
        return 18;
    }
    // Equal levels count as waning.
    if (pT < 400)
        return 1;
    // A table, since the run skips 18: level 3000 is first below 715 * 5, giving 27, which
    // PictureNumberOf turns into 21.
    static const int Waning[15] = {31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 17, 16};
    for (int k = 1; k <= 15; ++k) {
        if (pT < 715 * k)
            return Waning[k - 1];
    }
    return 15;
}

int PictureNumberOf(int Index) {
    static const int Pictures[31] = {24, 25, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 12, 13,
                                     13, 14, 14, 15, 16, 17, 18, 19, 27, 20, 21, 22, 23, 26, 28};
    if (Index < 1 || Index > 31)
        return 0;
    return Pictures[Index - 1];
}
