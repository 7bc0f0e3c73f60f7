// The position angle of the Moon's bright limb and the parallactic angle: the book's worked
// example, the angle's geometry on the meridian and on the horizon, and the lit side for
// observers in both hemispheres.
#include "astro/Orientation.h"
#include "AstroTestSupport.h"

#include <cmath>

namespace {

using astrotest::At;

double D(long double X) {
    return static_cast<double>(X);
}

// The difference of two angles in degrees, in (-180, 180].
double AngleDiff(long double A, long double B) {
    double X = std::fmod(D(A - B), 360.0);
    if (X > 180)
        X -= 360;
    if (X <= -180)
        X += 360;
    return X;
}

TEST(BrightLimbAngle, Meeus1992April12) {
    // Example 48.a: the apparent places of the Sun and the Moon at 0h TD, and chi = 285.0.
    TAstroPosition Sun, Moon;
    Sun.RightAscension = 20.6579L;
    Sun.Declination = 8.6964L;
    Moon.RightAscension = 134.6885L;
    Moon.Declination = 13.7684L;
    EXPECT_NEAR(D(BrightLimbAngle(Sun, Moon)), 285.0, 0.05);
    // From the library's own places of that instant.
    EXPECT_NEAR(D(MoonBrightLimbAngle(At(1992, 4, 12))), 285.0, 0.05);
}

TEST(BrightLimbAngle, WestWhileWaxingEastWhileWaning) {
    // The bright limb faces the Sun: west of the Moon (about 270) from new moon to full moon,
    // east of it (about 90) after; never more than the ecliptic's tilt and the Moon's latitude
    // away from the east-west line.
    const struct {
        const char *Phase;
        TDateTime When;
        double Expected;
    } Cases[] = {
        {"waxing crescent 2000-01-10", At(2000, 1, 10), 270},
        {"first quarter 2000-01-14", At(2000, 1, 14, 13, 34), 270},
        {"waxing gibbous 2000-01-18", At(2000, 1, 18), 270},
        {"waning gibbous 2000-01-24", At(2000, 1, 24), 90},
        {"last quarter 2000-01-28", At(2000, 1, 28, 7, 57), 90},
        {"waning crescent 2000-02-02", At(2000, 2, 2), 90},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Phase);
        const long double Chi = MoonBrightLimbAngle(C.When);
        EXPECT_GE(Chi, 0.0L);
        EXPECT_LT(Chi, 360.0L);
        EXPECT_LT(std::abs(AngleDiff(Chi, C.Expected)), 30.0);
    }
}

TEST(ParallacticAngle, ZeroOrHalfTurnOnTheMeridian) {
    // On the meridian the zenith lies straight north of the body when it culminates south of
    // the zenith, and straight south of it when it culminates north of the zenith.
    const struct {
        double Latitude, Declination, Expected;
    } Cases[] = {
        {52, 13.77, 0},      {59.3, -20, 0}, {-33.9, -50, 0}, {0, -5, 0},
        {-33.9, 13.77, 180}, {10, 25, 180},  {-60, -20, 180}, {0, 5, 180},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << "latitude " << C.Latitude << ", declination " << C.Declination);
        EXPECT_NEAR(std::abs(D(ParallacticAngle(C.Latitude, C.Declination, 0))), C.Expected, 1e-9);
    }
}

TEST(ParallacticAngle, OnTheHorizonCosQIsSinLatitudeOverCosDeclination) {
    // At rising and setting the triangle pole-zenith-body has a side of 90 degrees, so
    // cos q = sin(latitude) / cos(declination); q is negative in the east, positive in the west.
    const struct {
        double Latitude, Declination;
    } Cases[] = {{52, 13.77}, {52, -20}, {-33.9, 25}, {-33.9, -10}, {10, 20}, {65, 20}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << "latitude " << C.Latitude << ", declination " << C.Declination);
        const long double H0 = ArcCosDeg(-TanDeg(C.Latitude) * TanDeg(C.Declination));
        const double Expected = D(ArcCosDeg(SinDeg(C.Latitude) / CosDeg(C.Declination)));
        EXPECT_NEAR(D(ParallacticAngle(C.Latitude, C.Declination, H0)), Expected, 1e-9);
        EXPECT_NEAR(D(ParallacticAngle(C.Latitude, C.Declination, -H0)), -Expected, 1e-9);
    }
}

TEST(ParallacticAngle, MoonAtTransitIsZeroOrHalfTurn) {
    // At the Moon's transit its hour angle is nearly 0: q is nearly 0 in Stockholm, where the
    // Moon culminates in the south, and nearly 180 in Sydney, where it culminates in the north.
    const TDateTime Day = At(2000, 1, 14);
    const struct {
        const char *Place;
        double Longitude, Latitude, Expected;
    } Cases[] = {{"Stockholm", -18.07, 59.33, 0}, {"Sydney", -151.21, -33.87, 180}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Place);
        const TDateTime Transit = MoonTransitUT(C.Longitude, C.Latitude, Day);
        EXPECT_LT(
            std::abs(AngleDiff(MoonParallacticAngle(C.Longitude, C.Latitude, Transit), C.Expected)),
            1.0);
    }
}

TEST(BrightLimbFromZenith, LitSideOfTheWaxingAndWaningMoonInBothHemispheres) {
    // At transit the waxing Moon is lit on the right seen from the north (270 from the zenith)
    // and on the left seen from the south (90); the waning Moon the other way round.
    const struct {
        const char *Case;
        double Longitude, Latitude;
        TDateTime Day;
        double Expected;
    } Cases[] = {
        {"Stockholm, first quarter", -18.07, 59.33, At(2000, 1, 14), 270},
        {"Sydney, first quarter", -151.21, -33.87, At(2000, 1, 14), 90},
        {"Buenos Aires, first quarter", 58.38, -34.60, At(2000, 1, 14), 90},
        {"Stockholm, last quarter", -18.07, 59.33, At(2000, 1, 28), 90},
        {"Sydney, last quarter", -151.21, -33.87, At(2000, 1, 28), 270},
        {"Buenos Aires, last quarter", 58.38, -34.60, At(2000, 1, 28), 270},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Case);
        const TDateTime Transit = MoonTransitUT(C.Longitude, C.Latitude, C.Day);
        const long double Angle = MoonBrightLimbFromZenith(C.Longitude, C.Latitude, Transit);
        EXPECT_GE(Angle, 0.0L);
        EXPECT_LT(Angle, 360.0L);
        EXPECT_LT(std::abs(AngleDiff(Angle, C.Expected)), 30.0);
    }
}

} // namespace
