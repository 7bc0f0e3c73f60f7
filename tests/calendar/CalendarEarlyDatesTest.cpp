// Dates before 1899-12-30, which the year list offers from 1600 on.
#include "CalendarFixture.h"

namespace {

// Day numbers before 1899-12-30 are negative, where splitting off the time of day is easy to get
// wrong by a day; the Sun's events must still fall on the selected date.
TEST_F(CalendarFixture, DatesBefore1900KeepTheirDayAndTheirDayData) {
    Select(1860, 1, 1);
    EXPECT_EQ(Date(), (TYmd{1860, 1, 1}));
    EXPECT_EQ(DateOf(Cal->SunRise()), EncodeDate(1860, 1, 1));
    EXPECT_EQ(DateOf(Cal->SunSet()), EncodeDate(1860, 1, 1));
    EXPECT_EQ(Cal->Season(), 0);

    Select(1700, 7, 15);
    EXPECT_EQ(Date(), (TYmd{1700, 7, 15}));
    EXPECT_EQ(Cal->Season(), 2);
    EXPECT_EQ(DateOf(Cal->SunTransit()), EncodeDate(1700, 7, 15));
}

} // namespace
