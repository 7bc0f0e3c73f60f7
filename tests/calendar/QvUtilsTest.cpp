/*
 * Checks the week, day-of-year and month-length functions against tables of known results. Where
 * the function takes a day number, EncodeDate makes it from the row, mostly with a fraction added
 * as the time.
 */
#include "calendar/QvUtils.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct TDateCase {
    int Y, M, D;
    int Expected;
};

TEST(QvUtils, WeekOfYearFollowsIso8601) {
    // A week belongs to the year of its Thursday: Sunday 2 January 2005 is still in week 53 of
    // 2004, Monday 29 December 2008 already in week 1 of 2009.
    const TDateCase Cases[] = {
        {2000, 1, 1, 52}, {2000, 1, 3, 1},    {2004, 12, 31, 53}, {2005, 1, 2, 53},
        {2005, 1, 3, 1},  {2008, 12, 28, 52}, {2008, 12, 29, 1},  {2009, 12, 31, 53},
        {2010, 1, 3, 53}, {2010, 1, 4, 1},    {2000, 6, 15, 24},  {2001, 12, 31, 1},
    };
    for (const TDateCase &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Y << '-' << C.M << '-' << C.D);
        // The time of day must not move the week.
        EXPECT_EQ(WeekOfYear(EncodeDate(C.Y, C.M, C.D)), C.Expected);
        EXPECT_EQ(WeekOfYear(EncodeDate(C.Y, C.M, C.D) + 0.99), C.Expected);
    }
}

TEST(QvUtils, DayOfYearCountsFromFirstOfJanuary) {
    const TDateCase Cases[] = {
        {2000, 1, 1, 1},  {2000, 12, 31, 366}, {2001, 12, 31, 365}, {2000, 3, 1, 61},
        {2001, 3, 1, 60}, {1900, 12, 31, 365}, {1600, 12, 31, 366},
    };
    for (const TDateCase &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Y << '-' << C.M << '-' << C.D);
        EXPECT_EQ(DayOfYear(EncodeDate(C.Y, C.M, C.D) + 0.75), C.Expected);
    }
    // Input that is no date gives 0, a value no real day has.
    EXPECT_EQ(DayOfYear(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(DayOfYear(1e9), 0);
}

TEST(QvUtils, DaysPerMonthKnowsGregorianLeapYears) {
    // D is not read here, so it stays 0.
    const TDateCase Cases[] = {
        {1900, 2, 0, 28}, {2000, 2, 0, 29}, {2001, 2, 0, 28},  {2004, 2, 0, 29},
        {2001, 1, 0, 31}, {2001, 4, 0, 30}, {2001, 12, 0, 31}, {2100, 2, 0, 28},
    };
    for (const TDateCase &C : Cases)
        EXPECT_EQ(DaysPerMonth(C.Y, C.M), C.Expected) << C.Y << '-' << C.M;
}

} // namespace
