// Julian Day conversions.
#include "AstroTestSupport.h"

namespace {

using astrotest::At;

TEST(JulianDay, ConversionsAndTheGregorianGuard) {
    EXPECT_EQ(EncodeDate(1582, 10, 15), -115858);
    struct Case {
        TDateTime D;
        long double JD;
    };
    // The two scales differ by a constant: 2451545.0 - 36526.5 = 2415018.5, and -115858 +
    // 2415018.5 = 2299160.5. Earlier dates give 0 in both directions.
    const Case Cases[] = {
        {36526.5, 2451545.0L},                  // 2000-01-01 12:00
        {EncodeDate(1582, 10, 15), 2299160.5L}, // first Gregorian day, inclusive
        {At(1582, 10, 14, 23, 59), 0},          // the day before: no Julian Day
        {At(1987, 4, 10), 2446895.5L},
        {-700000, 0},
    };
    for (const Case &C : Cases)
        EXPECT_EQ(DateTimeToJD(C.D), C.JD) << C.D;

    EXPECT_EQ(JDToDateTime(2451545.0L), 36526.5);
    EXPECT_EQ(JDToDateTime(2299160.5L), EncodeDate(1582, 10, 15)); // inclusive
    EXPECT_EQ(JDToDateTime(2299160.4L), 0);
    EXPECT_EQ(JDToDateTime(0), 0);
}

// Exact equality relies on the extra precision of long double: the Julian Day is a larger number,
// so a double would drop the last bits of 45000.123456789.
TEST(JulianDay, RoundTripKeepsTheTimeOfDay) {
    for (const TDateTime D : {36526.5, 45000.123456789, -100000.75, 2958465.999})
        EXPECT_EQ(JDToDateTime(DateTimeToJD(D)), D) << D;
}

} // namespace
