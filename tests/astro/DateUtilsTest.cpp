// The date helpers: TDateTime as a linear day count, also before 1899-12-30.
#include "astro/DateUtils.h"
#include "astro/Exception.h"
#include "astro/TimeFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TDateCase {
    int Y, M, D;
    // Whole days from 1899-12-30 to midnight of the date, negative before it.
    double Serial;
    int Weekday; // 1 = Sunday
};

// The weekday follows from the floored remainder of Serial by 7, where 0 is Saturday (7): 36526 is
// 7 * 5218, a Saturday, and -693593 leaves 2, a Monday. Dates before 1582 count in the Gregorian
// calendar extended backwards.
const TDateCase DateCases[] = {
    {1899, 12, 30, 0, 7},     {1899, 12, 31, 1, 1},       {1900, 1, 1, 2, 2},
    {2000, 1, 1, 36526, 7},   {2000, 2, 29, 36585, 3},    {1582, 10, 15, -115858, 6},
    {1, 1, 1, -693593, 2},    {9999, 12, 31, 2958465, 6}, {1860, 1, 1, -14608, 1},
    {1600, 3, 1, -109511, 4},
};

TEST(DateUtils, EncodeDecodeAndWeekdayOfKnownDates) {
    for (const TDateCase &C : DateCases) {
        SCOPED_TRACE(testing::Message() << C.Y << '-' << C.M << '-' << C.D);
        EXPECT_EQ(EncodeDate(C.Y, C.M, C.D), C.Serial);
        int Y = 0, M = 0, D = 0;
        // Any time of the day decodes to the same date, before 1899-12-30 as after it.
        for (double Time : {0.0, 0.25, 0.999}) {
            // The time is added forward even to a negative serial: -14608 + 0.25 is -14607.75,
            // which must floor back to -14608. Truncation would give the next day.
            ASSERT_TRUE(TryDecodeDate(C.Serial + Time, Y, M, D));
            EXPECT_EQ(Y, C.Y);
            EXPECT_EQ(M, C.M);
            EXPECT_EQ(D, C.D);
            EXPECT_EQ(DayOfWeek(C.Serial + Time), C.Weekday);
            EXPECT_EQ(DateOf(C.Serial + Time), C.Serial);
            // A double near 2958465 has steps of about 5e-10 day, so the fraction comes back
            // rounded and cannot be compared exactly.
            EXPECT_NEAR(TimeOf(C.Serial + Time), Time, 1e-9);
        }
    }
}

TEST(DateUtils, RoundTripsEveryDayOfFourCenturies) {
    // Whole serials are exact in a double, so the steps do not drift. The range has both leap
    // centuries, 1600 and 2000, and the common ones 1700, 1800 and 1900.
    for (double Serial = EncodeDate(1600, 1, 1); Serial <= EncodeDate(2000, 12, 31); ++Serial) {
        int Y = 0, M = 0, D = 0;
        ASSERT_TRUE(TryDecodeDate(Serial, Y, M, D));
        ASSERT_EQ(EncodeDate(Y, M, D), Serial);
    }
}

TEST(DateUtils, RejectsDatesThatDoNotExist) {
    TDateTime Out = 0;
    EXPECT_FALSE(TryEncodeDate(2001, 2, 29, Out));
    EXPECT_FALSE(TryEncodeDate(1900, 2, 29, Out));
    EXPECT_TRUE(TryEncodeDate(2000, 2, 29, Out));
    EXPECT_FALSE(TryEncodeDate(2000, 4, 31, Out));
    EXPECT_FALSE(TryEncodeDate(2000, 13, 1, Out));
    EXPECT_FALSE(TryEncodeDate(0, 12, 31, Out));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, Out));
    // The same kind of bad input that makes TryEncodeDate return false makes EncodeDate throw.
    EXPECT_THROW(EncodeDate(2000, 0, 1), EConvertError);

    int Y = 0, M = 0, D = 0;
    EXPECT_FALSE(TryDecodeDate(std::numeric_limits<double>::quiet_NaN(), Y, M, D));
    EXPECT_FALSE(TryDecodeDate(std::numeric_limits<double>::infinity(), Y, M, D));
    // Half a day before the first date floors to a day before year 1, outside the supported years
    // 1 to 9999.
    EXPECT_FALSE(TryDecodeDate(EncodeDate(1, 1, 1) - 0.5, Y, M, D));
    EXPECT_FALSE(TryDecodeDate(EncodeDate(9999, 12, 31) + 1, Y, M, D));
    EXPECT_THROW(DecodeDate(NoEvent, Y, M, D), EConvertError);
}

TEST(DateUtils, MonthLengthsAndLeapYears) {
    EXPECT_EQ(DaysInAMonth(2000, 2), 29);
    EXPECT_EQ(DaysInAMonth(1900, 2), 28);
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2023, 12), 31);
    EXPECT_EQ(DaysInAMonth(2023, 11), 30);
    // An invalid month yields 0 days instead of an exception.
    EXPECT_EQ(DaysInAMonth(2023, 13), 0);
}

// The rise and set of a day before 1899-12-30 belong to that day, whatever its time of day.
TEST(DateUtils, RiseAndSetBefore1900StayOnTheirDay) {
    const TDateTime Day = EncodeDate(1860, 6, 1);
    for (double Time : {0.0, 0.5, 0.9}) {
        SCOPED_TRACE(Time);
        // Longitude is west positive, so -13.4 lies east of Greenwich.
        const TDateTime Rise = SunRiseUT(-13.4L, 52.5L, Day + Time);
        const TDateTime Set = SunSetUT(-13.4L, 52.5L, Day + Time);
        EXPECT_EQ(DateOf(Rise), Day);
        EXPECT_EQ(DateOf(Set), Day);
        // Berlin in June: rise before 3h UT, set after 19h UT.
        EXPECT_LT(TimeOf(Rise), 3.0 / 24);
        // With a negative serial the time must still count forward from midnight; measured back
        // from the next day, an evening set would look like early morning.
        EXPECT_GT(TimeOf(Set), 19.0 / 24);
    }
}

} // namespace
