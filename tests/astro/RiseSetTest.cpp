// Rising, transit and setting of the Sun and the Moon.
#include "AstroTestSupport.h"

#include <cmath>

namespace {

using astrotest::At;
using astrotest::Second;
using astrotest::WithinTruncated;

// With a = Y2 - Y1 and b = Y3 - Y2 the result is Y2 + N/2 * (a + b + N * (b - a)). For the
// parabola a = -1 and b = 1, so N = 0.5 gives 0 + 0.25 * (0 + 0.5 * 2) = 0.25.
TEST(Interpolate3, ThreePointFormula) {
    // y = x^2 tabulated at -1, 0, 1.
    EXPECT_NEAR(static_cast<double>(Interpolate3(0.5L, 1, 0, 1)), 0.25, 1e-18);
    EXPECT_NEAR(static_cast<double>(Interpolate3(-0.5L, 1, 0, 1)), 0.25, 1e-18);
    // At N = 0 the correction term vanishes, so the middle value must come back exactly and no
    // tolerance is needed.
    EXPECT_EQ(Interpolate3(0, 10, 20, 30), 20);
}

// Right ascension jumps by 360 degrees between neighbouring days, so the differences must be taken
// the short way round. In the first case 0.5 counts as 360.5: a = 1, b = 1.5, and 359 + 0.25 *
// (2.5 + 0.5 * 0.5) = 359.6875. Without that step b would be -358.5 and the result far off. The
// result may leave 0..360, as the third case shows with -0.5.
TEST(Interpolate3, StepsOverTheSeamOfRightAscension) {
    struct Case {
        long double Y1, Y2, Y3, Expected; // at N = 0.5
    };
    const Case Cases[] = {
        {358, 359, 0.5L, 359.6875L}, // across 360 -> 0, not reduced
        {-88, -89.5L, 269, -90.25L}, // across the -90 / 270 seam of ArcTan2Deg
        {1, 0, 359, -0.5L},          // decreasing across 0
        {10, 20, 30, 25},            // plain linear
    };
    for (const Case &C : Cases)
        EXPECT_NEAR(static_cast<double>(Interpolate3(0.5L, C.Y1, C.Y2, C.Y3)),
                    static_cast<double>(C.Expected), 1e-15);
}

struct TEventCase {
    const char *Name;
    bool IsSun;
    int Event;
    // Degrees, west positive and north positive, so a place at 13.4 E has the longitude -13.4.
    long double Longitude, Latitude;
    TDateTime Day;
    TDateTime Expected; // truncated reading
    // The tolerance must match the precision of Expected: a reading to the minute has lost up to
    // 59 seconds, which a unit of 1 would report as an error.
    double UnitSeconds; // 1 for readings to the second, 60 for readings to the minute
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of TEventCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TEventCase &C, std::ostream *Out) {
    *Out << C.Name;
}

class RiseTransitSetEvents : public ::testing::TestWithParam<TEventCase> {};

TEST_P(RiseTransitSetEvents, MatchesTheTruncatedReading) {
    const TEventCase &C = GetParam();
    const TDateTime Actual = RiseTransitSet(C.IsSun, C.Event, C.Longitude, C.Latitude, C.Day);
    EXPECT_TRUE(WithinTruncated(Actual, C.Expected, C.UnitSeconds));
}

const long double Greenwich = 51.4779L;

// The pairs of neighbouring days pin down what happens when the Moon skips an event. No moonset
// falls on 9 June, so that day answers with 00:14 on 10 June, the same as 10 June itself. The
// answer still depends on the day asked for: the transit of 19 June reads 00:44 when asked from 18
// June and 00:46 from 19 June. A caller who wants events of one day only must therefore check the
// date of the result.
INSTANTIATE_TEST_SUITE_P(Places, RiseTransitSetEvents,
                         ::testing::Values(
                             // Greenwich on 2000-01-01, to the second.
                             TEventCase{"GreenwichSunrise", true, evRise, 0, Greenwich,
                                        At(2000, 1, 1), At(2000, 1, 1, 8, 5, 33), 1},
                             TEventCase{"GreenwichSunTransit", true, evTransit, 0, Greenwich,
                                        At(2000, 1, 1), At(2000, 1, 1, 12, 3, 14), 1},
                             TEventCase{"GreenwichSunset", true, evSet, 0, Greenwich,
                                        At(2000, 1, 1), At(2000, 1, 1, 16, 1, 6), 1},
                             // 52.5 N 13.4 E on 2000-06-21, to the minute.
                             TEventCase{"BerlinSunrise", true, evRise, -13.4L, 52.5L,
                                        At(2000, 6, 21), At(2000, 6, 21, 2, 43), 60},
                             TEventCase{"BerlinSunTransit", true, evTransit, -13.4L, 52.5L,
                                        At(2000, 6, 21), At(2000, 6, 21, 11, 8), 60},
                             TEventCase{"BerlinSunset", true, evSet, -13.4L, 52.5L, At(2000, 6, 21),
                                        At(2000, 6, 21, 19, 33), 60},
                             TEventCase{"BerlinMoonrise", false, evRise, -13.4L, 52.5L,
                                        At(2000, 6, 21), At(2000, 6, 21, 22, 30), 60},
                             TEventCase{"BerlinMoonTransit", false, evTransit, -13.4L, 52.5L,
                                        At(2000, 6, 21), At(2000, 6, 21, 2, 22), 60},
                             TEventCase{"BerlinMoonset", false, evSet, -13.4L, 52.5L,
                                        At(2000, 6, 21), At(2000, 6, 21, 6, 47), 60},
                             // Days without the event answer with the neighbouring day's.
                             TEventCase{"MoonsetAskedJune9", false, evSet, -13.4L, 52.5L,
                                        At(2000, 6, 9), At(2000, 6, 10, 0, 14), 60},
                             TEventCase{"MoonsetAskedJune10", false, evSet, -13.4L, 52.5L,
                                        At(2000, 6, 10), At(2000, 6, 10, 0, 14), 60},
                             TEventCase{"MoonriseAskedJune26", false, evRise, -13.4L, 52.5L,
                                        At(2000, 6, 26), At(2000, 6, 27, 0, 16), 60},
                             TEventCase{"MoonriseAskedJune27", false, evRise, -13.4L, 52.5L,
                                        At(2000, 6, 27), At(2000, 6, 27, 0, 16), 60},
                             TEventCase{"MoonTransitAskedJune18", false, evTransit, -13.4L, 52.5L,
                                        At(2000, 6, 18), At(2000, 6, 19, 0, 44), 60},
                             TEventCase{"MoonTransitAskedJune19", false, evTransit, -13.4L, 52.5L,
                                        At(2000, 6, 19), At(2000, 6, 19, 0, 46), 60},
                             // Polar day: the transit still comes.
                             TEventCase{"PolarSunTransit", true, evTransit, 0, 80, At(2000, 6, 21),
                                        At(2000, 6, 21, 12, 1, 46), 1}),
                         [](const ::testing::TestParamInfo<TEventCase> &Info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once in the suite, so a new case needs a Name
                             // without spaces.
                             return std::string(Info.param.Name);
                         });

// Longitude and latitude differ in sign and size, so a wrapper that swapped them would give
// another time. The comparison is exact because both sides should run the same calculation.
TEST(RiseTransitSet, WrappersPassLongitudeThenLatitude) {
    const TDateTime Day = At(2000, 6, 21);
    EXPECT_EQ(SunRiseUT(-13.4L, 52.5L, Day), RiseTransitSet(true, evRise, -13.4L, 52.5L, Day));
    EXPECT_EQ(SunSetUT(-13.4L, 52.5L, Day), RiseTransitSet(true, evSet, -13.4L, 52.5L, Day));
    EXPECT_EQ(SunTransitUT(-13.4L, 52.5L, Day),
              RiseTransitSet(true, evTransit, -13.4L, 52.5L, Day));
    EXPECT_EQ(MoonRiseUT(-13.4L, 52.5L, Day), RiseTransitSet(false, evRise, -13.4L, 52.5L, Day));
    EXPECT_EQ(MoonSetUT(-13.4L, 52.5L, Day), RiseTransitSet(false, evSet, -13.4L, 52.5L, Day));
    EXPECT_EQ(MoonTransitUT(-13.4L, 52.5L, Day),
              RiseTransitSet(false, evTransit, -13.4L, 52.5L, Day));
}

TEST(RiseTransitSet, WestLongitudesAreLater) {
    // 15 degrees west is an hour later, give or take a minute of the Sun's motion.
    const TDateTime Day = At(2000, 3, 20);
    // The difference is in days, so 24 turns it into hours; the tolerance of 0.01 hours is 36
    // seconds.
    EXPECT_NEAR((SunTransitUT(15, 0, Day) - SunTransitUT(0, 0, Day)) * 24, 1.0, 0.01);
    EXPECT_NEAR((SunTransitUT(-15, 0, Day) - SunTransitUT(0, 0, Day)) * 24, -1.0, 0.01);
}

// For the Sun the fraction of Day must be dropped before anything is computed: 18 hours more may
// not change even the last bit.
TEST(RiseTransitSet, OnlyTheDayMattersForTheSun) {
    const TDateTime Day = At(2000, 6, 21);
    for (int Event : {evRise, evSet, evTransit})
        EXPECT_EQ(RiseTransitSet(true, Event, -13.4L, 52.5L, Day + 0.75),
                  RiseTransitSet(true, Event, -13.4L, 52.5L, Day))
            << Event;
}

// Unlike for the Sun, the time of day does enter the Moon's calculation. The test holds both sides
// of this: the results must differ, yet by less than 30 seconds. Code that remembers a moonrise by
// its date alone would thus not reproduce the direct result.
TEST(RiseTransitSet, TimeOfDayMovesTheMoonOnlySlightly) {
    const TDateTime Day = At(2000, 6, 21);
    const TDateTime Morning = MoonRiseUT(-13.4L, 52.5L, Day);
    const TDateTime Evening = MoonRiseUT(-13.4L, 52.5L, Day + 0.9);
    EXPECT_NE(Morning, Evening);
    EXPECT_LT(std::fabs(Morning - Evening), 30 * Second);
}

TEST(RiseTransitSet, NoRiseOrSetWhenTheSunStaysUpOrDown) {
    struct Case {
        long double Latitude;
        TDateTime Day;
    };
    // Both signs of the latitude are paired with polar day and polar night: 80 N is light in June
    // and dark in December, 80 S is dark in June. At the poles the cosine of the latitude, a
    // divisor in the usual hour angle formula, vanishes.
    const Case Cases[] = {{80, At(2000, 6, 21)},
                          {80, At(2000, 12, 21)},
                          {-80, At(2000, 6, 21)},
                          {90, At(2000, 6, 21)},
                          {-90, At(2000, 12, 21)}};
    for (const Case &C : Cases) {
        EXPECT_TRUE(IsNoEvent(SunRiseUT(0, C.Latitude, C.Day))) << static_cast<double>(C.Latitude);
        EXPECT_TRUE(IsNoEvent(SunSetUT(0, C.Latitude, C.Day))) << static_cast<double>(C.Latitude);
        // The meridian is crossed even when the horizon is not, so a transit must exist. At
        // longitude 0 it lies within 0.02 days, about 29 minutes, of 12:00 UT, which leaves room
        // for the equation of time.
        const TDateTime Transit = SunTransitUT(0, C.Latitude, C.Day);
        EXPECT_FALSE(IsNoEvent(Transit));
        EXPECT_NEAR(Transit - C.Day, 0.5, 0.02) << static_cast<double>(C.Latitude);
    }
    // An offset added by the caller keeps the marker.
    EXPECT_TRUE(IsNoEvent(SunRiseUT(0, 80, At(2000, 6, 21)) + 2.0 / 24));
}

TEST(RiseTransitSet, MoonCanStayUpAllDayFarNorth) {
    // At 75 N the Moon near its northern standstill is circumpolar for days in a row.
    int Days = 0;
    // 28 days cover a full circuit of the Moon through its declinations, about 27.3 days, so the
    // northern extreme falls inside the loop.
    for (int Day = 1; Day <= 28; ++Day) {
        const TDateTime When = At(2006, 3, Day);
        if (IsNoEvent(MoonRiseUT(-20, 75, When))) {
            // A Moon that does not cross the horizon has neither event, so a missing rise must
            // come with a missing set while the transit remains.
            EXPECT_TRUE(IsNoEvent(MoonSetUT(-20, 75, When))) << Day;
            EXPECT_FALSE(IsNoEvent(MoonTransitUT(-20, 75, When))) << Day;
            ++Days;
        }
    }
    // Without this check the test would also pass if no day lacked a moonrise, as the expectations
    // in the loop would not run.
    EXPECT_GT(Days, 0);
}

// An unknown event code is answered with the plain value 0 for either body; it does not throw.
TEST(RiseTransitSet, EventCodeOutsideTheRangeGivesZero) {
    for (bool IsSun : {true, false}) {
        EXPECT_EQ(RiseTransitSet(IsSun, 3, -13.4L, 52.5L, At(2000, 6, 21)), 0);
        EXPECT_EQ(RiseTransitSet(IsSun, -1, -13.4L, 52.5L, At(2000, 6, 21)), 0);
    }
}

TEST(RiseSetCorrection, TransitCorrectionIsMinusTheHourAngle) {
    TRiseSetContext Ctx;
    // Equal positions make the interpolation return 100 and 20 whatever M is, which leaves the
    // hour angle as the only thing under test.
    for (TAstroPosition &P : Ctx.Pos) {
        P.RightAscension = 100;
        P.Declination = 20;
    }
    Ctx.Theta0 = 90;
    Ctx.Longitude = 0;
    Ctx.Latitude = 50;
    // The usual altitude of the Sun's centre at rise and set: 34' of refraction and 16' of
    // semidiameter make 50', or 0.8333 degrees below the horizon. The expected transit correction
    // depends neither on it nor on the latitude.
    Ctx.H0 = -0.8333L;
    // Theta0 + 360.985647 M - L - alpha = 10 degrees: a transit 10/360 day earlier.
    const long double M = 20 / 360.985647L;
    // The sidereal angle is 90 + 20 = 110 degrees, less longitude 0 and right ascension 100 gives
    // the hour angle 10. The body is already past the meridian, hence the minus sign.
    EXPECT_NEAR(static_cast<double>(RiseSetCorrection(Ctx, evTransit, M)), -10.0 / 360, 1e-12);
    EXPECT_EQ(RiseSetCorrection(Ctx, 5, M), 0);
}

} // namespace
