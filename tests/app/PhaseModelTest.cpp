// The mean lunation model: Julian Day Numbers, six-byte rounding, phase levels and pictures.
#include "app/PhaseModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the phase calculation step by step, from a calendar date to a day count, a phase between
// new and full, a level on a scale of about 10000, a target index and a picture number. The tests
// share no state and can run in any order. Most compare against fixed tables, while the tests of
// the phase's range and of the unused index sweep many inputs. The helper below builds the dates
// for the level and phase tests.
TPhaseDate Date(int Year, int Month, int Day) {
    // The fields are filled day first, the reverse of the parameters. Each is an unsigned 16-bit
    // number, so day 0 or day 44 fits but a negative day would wrap.
    return TPhaseDate{static_cast<uint16_t>(Day), static_cast<uint16_t>(Month),
                      static_cast<uint16_t>(Year)};
}

TEST(JulianDayNumber, KnownDates) {
    struct Case {
        int Year, Month, Day;
        int32_t Jdn;
    };
    // Gregorian rules hold even for year 1, long before that calendar began. 1 March 2000 is 60
    // days after 1 January (31 + 29), which pins 2000 as a leap year.
    const Case Cases[] = {
        {2000, 1, 1, 2451545},   {1600, 1, 1, 2305448},   {1582, 10, 15, 2299161},
        {2024, 2, 29, 2460370},  {1, 1, 1, 1721426},      {2000, 3, 1, 2451605},
        {1999, 12, 31, 2451544}, {2999, 12, 31, 2816787},
    };
    for (const Case &C : Cases)
        EXPECT_EQ(JulianDayNumber(C.Year, C.Month, C.Day), C.Jdn)
            << C.Year << "-" << C.Month << "-" << C.Day;
}

// Callers rely on this to ask for the day after a month's last, or to count across a month's end,
// without calendar logic of their own.
TEST(JulianDayNumber, DaysOutsideTheMonthCountOn) {
    EXPECT_EQ(JulianDayNumber(2000, 1, 32), JulianDayNumber(2000, 2, 1));
    EXPECT_EQ(JulianDayNumber(2000, 3, 0), JulianDayNumber(2000, 2, 29));
    EXPECT_EQ(JulianDayNumber(2001, 3, 0), JulianDayNumber(2001, 2, 28));
    EXPECT_EQ(JulianDayNumber(2000, 12, 32), JulianDayNumber(2001, 1, 1));
    EXPECT_EQ(JulianDayNumber(2000, 1, 0), JulianDayNumber(1999, 12, 31));
}

TEST(RoundSixByte, KeepsFortyBitsAndRoundsTiesAwayFromZero) {
    const long double Ulp = std::ldexp(1.0L, -39); // 40th bit of a value in [1, 2)
    struct Case {
        long double In, Out;
    };
    const Case Cases[] = {
        {1.0L, 1.0L},
        {1.0L + Ulp, 1.0L + Ulp},
        {1.0L + Ulp / 2, 1.0L + Ulp},               // tie: away from zero
        {1.0L + Ulp / 2 - Ulp / 1024, 1.0L},        // below the tie
        {1.0L + Ulp + Ulp / 2, 1.0L + 2 * Ulp},     // tie with odd last bit
        {1.0L + 2 * Ulp + Ulp / 2, 1.0L + 3 * Ulp}, // tie with even last bit: still away
        {-(1.0L + Ulp / 2), -(1.0L + Ulp)},         // negative tie
        {2.0L - Ulp / 2, 2.0L},                     // carries into the exponent
        {0.0L, 0.0L},
        {std::ldexp(1.0L, -129), 0.0L}, // below 2^-128
        {std::ldexp(1.0L, -128), std::ldexp(1.0L, -128)},
        {std::ldexp(1.0L, 126), std::ldexp(1.0L, 126)},
    };
    for (const Case &C : Cases)
        EXPECT_EQ(RoundSixByte(C.In), C.Out) << static_cast<double>(C.In);
}

TEST(RoundSixByte, OverflowsFromTwoToThe127) {
    // The limit applies to the magnitude, so large negative values throw as well.
    EXPECT_THROW(RoundSixByte(std::ldexp(1.0L, 127)), EOverflow);
    EXPECT_THROW(RoundSixByte(-std::ldexp(1.0L, 128)), EOverflow);
    // Just below 2^127 but rounding up to it.
    EXPECT_THROW(RoundSixByte(std::ldexp(1.0L, 127) - std::ldexp(1.0L, 80)), EOverflow);
    // Just below 2^127 the 40-bit values lie 2^87 apart. This one is two steps below the limit and
    // so exact, while 2^80 below is under half a step and rounds up to the limit.
    EXPECT_NO_THROW(RoundSixByte(std::ldexp(1.0L, 127) - std::ldexp(1.0L, 88)));
}

TEST(PhaseLevel, January2000) {
    struct Case {
        int Day;
        long double Level;
    };
    // Days 1 and 2 differ by 677.26, which is 10000 * 2 / 29.53058: one day's change on a level
    // that climbs and falls once per lunation.
    const Case Cases[] = {
        {6, 39.38L},    // mean new moon
        {21, 9880.42L}, // mean full moon
        {1, 3425.70L},
        {2, 2748.44L},
    };
    for (const Case &C : Cases)
        EXPECT_NEAR(static_cast<double>(PhaseLevel(Date(2000, 1, C.Day))),
                    static_cast<double>(C.Level), 0.01)
            << "day " << C.Day;
    EXPECT_LT(PhaseLevel(Date(2000, 1, 2)), PhaseLevel(Date(2000, 1, 1))); // waning
    EXPECT_LT(PhaseLevel(Date(2000, 1, 6)), PhaseLevel(Date(2000, 1, 7))); // waxing
}

TEST(PhaseLevel, IsAValueOfTheSixByteFormat) {
    const long double Level = PhaseLevel(Date(2000, 1, 1));
    // Rounding a second time must change nothing, so exact equality is meant here.
    EXPECT_EQ(RoundSixByte(Level), Level);
    EXPECT_EQ(RoundSixByte(MeanPhase(Date(2000, 1, 1))), MeanPhase(Date(2000, 1, 1)));
}

TEST(MeanPhase, StaysWithinZeroAndOneAndStepsByAboutAThirtiethOfALunation) {
    // Every day of 1600..2999, through the day counts the scan uses.
    long double Previous = MeanPhase(Date(1600, 1, 1));
    for (int Year = 1600; Year <= 2999; ++Year) {
        for (int Month = 1; Month <= 12; ++Month) {
            for (int Day = 1; Day <= 28; ++Day) {
                const long double Value = MeanPhase(Date(Year, Month, Day));
                ASSERT_GE(Value, 0.0L);
                ASSERT_LE(Value, 1.0L);
                // On day 1 the previous value belongs to the 28th of the month before, up to four
                // days earlier, so the one-day bound would not hold.
                if (Day > 1) { // 2 / 29.53058 per day, less across a turn
                    ASSERT_LE(std::fabs(Value - Previous), 0.0678L) << Year << "-" << Month;
                }
                Previous = Value;
            }
        }
    }
}

TEST(MeanPhase, SymmetricAroundAMeanFullMoon) {
    // The mean full moon of 2004-07-02 falls 0.0053 days after that day's Julian Day Number, so
    // days the same distance either side differ only by 2 * 0.0053 / 29.53 in value.
    // Counted from June, day 32 is 2 July.
    EXPECT_GT(MeanPhase(Date(2004, 6, 32)), 0.999L);
    // Twelve days stay short of the half lunation of about 14.8, so neither side reaches a new
    // moon, where the direction would turn.
    for (int d = 1; d <= 12; ++d) {
        const long double Before = MeanPhase(Date(2004, 6, 32 - d));
        const long double After = MeanPhase(Date(2004, 6, 32 + d));
        // The two sides lie 0.0106 days apart in distance from the full moon; at about 0.0677 per
        // day that is 0.0007, just within the tolerance.
        EXPECT_NEAR(static_cast<double>(Before), static_cast<double>(After), 0.0008) << d;
        EXPECT_LT(Before, MeanPhase(Date(2004, 6, 33 - d))); // waxing before
        EXPECT_LT(After, MeanPhase(Date(2004, 6, 31 + d)));  // waning after
    }
}

TEST(MonthScanLength, FebruaryAlwaysTwentyEight) {
    // Entry 0 is padding so that the month number is the index.
    const int Expected[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int Month = 1; Month <= 12; ++Month)
        EXPECT_EQ(MonthScanLength(Month), Expected[Month]) << Month;
}

TEST(ChooseTargetPicture, DaysOfTheTable) {
    struct Case {
        int Year, Month, Day;
        int Target, Picture;
    };
    const Case Cases[] = {
        {2000, 1, 6, 1, 24},
        {2000, 1, 21, 17, 13},
        {2000, 1, 1, 27, 21},
        {2000, 2, 15, 12, 10},
    };
    for (const Case &C : Cases) {
        const long double pT = PhaseLevel(Date(C.Year, C.Month, C.Day));
        // The next day's level tells waxing from waning, which one level cannot. On 6 January 2000
        // the level is 39.38 and rises, giving target 1 and picture 24.
        const long double pN = PhaseLevel(Date(C.Year, C.Month, C.Day + 1));
        const int Target = ChooseTargetPicture(pT, pN);
        EXPECT_EQ(Target, C.Target) << C.Year << "-" << C.Month << "-" << C.Day;
        EXPECT_EQ(PictureNumberOf(Target), C.Picture);
    }
}

TEST(ChooseTargetPicture, Thresholds) {
    struct Case {
        long double pT;
        bool Waxing;
        int Target;
    };
    // At the listed multiples of 715 a waxing target is the multiple plus 3: 4290 is 6 * 715 and
    // gives 9. A waning one is 31 less the multiple, so 5005 gives 24, until 9295, where it drops
    // from 19 straight to 17.
    const Case Cases[] = {
        {0, true, 1},         {249.99L, true, 1},    {250, true, 2},      {499.99L, true, 2},
        {500, true, 3},       {715, true, 4},        {1430, true, 5},     {4290, true, 9},
        {9294.99L, true, 15}, {9295, true, 16},      {10009, true, 16},   {10010, true, 17},
        {10725, true, 18},    {0, false, 1},         {399.99L, false, 1}, {400, false, 31},
        {715, false, 30},     {1430, false, 29},     {4290, false, 25},   {5005, false, 24},
        {8580, false, 19},    {9294.99L, false, 19}, {9295, false, 17},   {10000, false, 17},
        {10010, false, 16},   {10725, false, 15},
    };
    for (const Case &C : Cases) {
        const long double pN = C.Waxing ? C.pT + 1 : C.pT; // equal levels count as waning
        EXPECT_EQ(ChooseTargetPicture(C.pT, pN), C.Target)
            << static_cast<double>(C.pT) << (C.Waxing ? " waxing" : " waning");
    }
}

TEST(ChooseTargetPicture, IndexEighteenIsNeverChosenForReachableLevels) {
    // Waxing reaches 18 only at 10725, above the top level of 10000, and waning skips it. The half
    // added or taken away only sets the direction.
    for (int Level = 0; Level <= 10000; ++Level) {
        const long double pT = Level;
        EXPECT_NE(ChooseTargetPicture(pT, pT + 0.5L), 18);
        EXPECT_NE(ChooseTargetPicture(pT, pT - 0.5L), 18);
    }
}

TEST(PictureNumberOf, TableColumn) {
    // Neighbouring indices share pictures 12, 13 and 14 around full moon, so 31 indices use 28
    // pictures.
    const int Expected[32] = {0,  24, 25, 1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 12,
                              13, 13, 14, 14, 15, 16, 17, 18, 19, 27, 20, 21, 22, 23, 26, 28};
    for (int Index = 1; Index <= 31; ++Index)
        EXPECT_EQ(PictureNumberOf(Index), Expected[Index]) << Index;
    // Indices just outside 1 to 31 give 0, which is no picture's number.
    EXPECT_EQ(PictureNumberOf(0), 0);
    EXPECT_EQ(PictureNumberOf(32), 0);
}

} // namespace
