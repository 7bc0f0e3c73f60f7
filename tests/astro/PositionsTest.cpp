// Sidereal time, nutation, and the places of the Sun and the Moon: Meeus' worked examples.
#include "AstroTestSupport.h"

#include <cmath>

namespace {

using astrotest::At;

constexpr long double AUPerKm = 6.68458719823074485e-9L;

double D(long double X) {
    return static_cast<double>(X);
}

TEST(SiderealTime, MeanSiderealTimeAtGreenwich) {
    EXPECT_NEAR(D(SiderealTime(36526.5)), 280.46061837, 1e-8); // JD 2451545.0
    EXPECT_NEAR(D(SiderealTime(At(1987, 4, 10))), 197.693195, 1e-6);
    // Reduced into [0, 360) far from the epoch as well.
    for (const TDateTime When : {At(1600, 3, 1), At(2999, 12, 31, 23, 59)}) {
        const long double Theta = SiderealTime(When);
        EXPECT_GE(Theta, 0.0L);
        EXPECT_LT(Theta, 360.0L);
    }
}

TEST(Nutation, Meeus1987April10) {
    long double DeltaPsi = 0, DeltaEpsilon = 0, Epsilon = 0;
    Nutation(At(1987, 4, 10), DeltaPsi, DeltaEpsilon, Epsilon);
    EXPECT_NEAR(D(DeltaPsi * 3600), -3.791, 0.0005);    // arcseconds, 31 terms
    EXPECT_NEAR(D(DeltaEpsilon * 3600), 9.442, 0.0005); // arcseconds
    EXPECT_NEAR(D(Epsilon), 23.443569, 0.0000005);
}

TEST(SunPosition, Meeus1992October13) {
    TAstroPosition P;
    SunPosition(P, At(1992, 10, 13));
    EXPECT_NEAR(D(P.EclLongitude), 199.90765, 0.000005);
    EXPECT_EQ(P.EclLatitude, 0);
    EXPECT_NEAR(D(P.RightAscension), 198.37960, 0.000005);
    EXPECT_NEAR(D(P.Declination), -7.78463, 0.000005);
    EXPECT_NEAR(D(P.Distance * AUPerKm), 0.997662, 0.0000005);
    EXPECT_NEAR(D(SunDistance(At(1992, 10, 13))), 0.997662, 0.0000005);
    EXPECT_EQ(P.Parallax, 0); // only MoonTopocentric sets it
}

TEST(MoonPosition, Meeus1992April12) {
    TAstroPosition P;
    MoonPosition(P, At(1992, 4, 12));
    EXPECT_NEAR(D(P.EclLongitude), 133.16727, 0.000005);
    EXPECT_NEAR(D(P.EclLatitude), -3.229127, 0.0000005);
    EXPECT_NEAR(D(P.Distance), 368409.7, 0.05);
    EXPECT_NEAR(D(P.RightAscension), 134.68847, 0.000005);
    EXPECT_NEAR(D(P.Declination), 13.76836, 0.000005);
    EXPECT_NEAR(D(MoonDistance(At(1992, 4, 12))), 368409.7, 0.05);
}

TEST(ApparentEquatorial, RightAscensionIsNotReducedPast270) {
    // On the ecliptic at longitude 349 the right ascension comes out negative.
    TAstroPosition P;
    P.EclLongitude = 349.0L;
    P.EclLatitude = 0;
    ApparentEquatorial(P, 36526.5);
    EXPECT_NEAR(D(P.RightAscension), -10.12, 0.005);
    EXPECT_LT(P.Declination, 0);
    // The longitude is stored back with the nutation added and reduced.
    EXPECT_GT(P.EclLongitude, 348.99L);
    EXPECT_LT(P.EclLongitude, 349.01L);
}

TEST(ApparentEquatorial, QuarterTurnOfApparentLongitudeGivesItsRightAscension) {
    // At an apparent longitude of exactly 90 or 270 the cosine is a signed zero; on the ecliptic
    // the right ascension equals the longitude (270 comes out as -90, the range's other end).
    struct Case {
        long double Apparent, RightAscension;
    };
    const Case Cases[] = {{90, 90}, {270, -90}};
    const TDateTime When = 36526.5;
    long double DeltaPsi = 0, DeltaEpsilon = 0, Epsilon = 0;
    Nutation(When, DeltaPsi, DeltaEpsilon, Epsilon);
    for (const Case &C : Cases) {
        // The mean longitude whose nutation-corrected value is exactly the quarter turn.
        long double L = C.Apparent - DeltaPsi;
        for (int i = 0; i < 64 && NormalizeAngle(L + DeltaPsi) != C.Apparent; ++i)
            L = std::nextafter(L, NormalizeAngle(L + DeltaPsi) < C.Apparent ? 1e9L : -1e9L);
        ASSERT_EQ(NormalizeAngle(L + DeltaPsi), C.Apparent);
        TAstroPosition P;
        P.EclLongitude = L;
        P.EclLatitude = 0;
        ApparentEquatorial(P, When);
        EXPECT_EQ(P.EclLongitude, C.Apparent);
        EXPECT_NEAR(D(P.RightAscension), D(C.RightAscension), 1e-12) << D(C.Apparent);
        EXPECT_NEAR(D(std::fabs(P.Declination)), D(Epsilon), 1e-12) << D(C.Apparent);
    }
}

// Topocentric place from vectors: the geocentric Moon minus the observer, in the equatorial frame
// of the mean sidereal time. Longitude west positive.
void VectorTopocentric(const TAstroPosition &Geo, long double Longitude, long double Latitude,
                       TDateTime When, long double &Alpha, long double &Delta) {
    const long double Rad = 3.14159265358979323851L / 180;
    const long double a = 6378.14L, BA = 0.99664719L;
    const long double u = std::atan(BA * std::tan(Latitude * Rad));
    const long double Theta = (SiderealTime(When) - Longitude) * Rad;
    const long double Ox = a * std::cos(u) * std::cos(Theta);
    const long double Oy = a * std::cos(u) * std::sin(Theta);
    const long double Oz = a * BA * std::sin(u);
    const long double Mx =
        Geo.Distance * std::cos(Geo.Declination * Rad) * std::cos(Geo.RightAscension * Rad);
    const long double My =
        Geo.Distance * std::cos(Geo.Declination * Rad) * std::sin(Geo.RightAscension * Rad);
    const long double Mz = Geo.Distance * std::sin(Geo.Declination * Rad);
    Alpha = std::atan2(My - Oy, Mx - Ox) / Rad;
    Delta = std::atan2(Mz - Oz, std::hypot(Mx - Ox, My - Oy)) / Rad;
}

TEST(MoonTopocentric, AgreesWithTheObserverSubtractedAsAVector) {
    struct Case {
        long double Longitude, Latitude;
        int Hour;
    };
    const Case Cases[] = {{0, 51.4779L, 0}, {-13.4L, 52.5L, 6}, {-13.4L, 52.5L, 18},
                          {75, -33.9L, 3},  {150, 0, 12},       {-100, 70, 21}};
    for (const Case &C : Cases) {
        const TDateTime When = At(1992, 4, 12, C.Hour);
        TAstroPosition Geo;
        MoonPosition(Geo, When);
        TAstroPosition Topo = Geo;
        MoonTopocentric(Topo, 0, C.Longitude, C.Latitude, When);
        long double Alpha = 0, Delta = 0;
        VectorTopocentric(Geo, C.Longitude, C.Latitude, When, Alpha, Delta);
        const long double DeltaAlpha = std::remainder(Topo.RightAscension - Alpha, 360.0L);
        EXPECT_NEAR(D(DeltaAlpha), 0.0, 0.005) << D(C.Longitude) << " " << D(C.Latitude);
        EXPECT_NEAR(D(Topo.Declination), D(Delta), 0.005) << D(C.Longitude) << " " << D(C.Latitude);
        // Parallax: the Earth's equatorial radius seen from the Moon, about 0.99 degree (8.794"
        // at 1 AU puts the radius at 6378.1 km).
        EXPECT_NEAR(D(Topo.Parallax),
                    D(std::asin(6378.14L / Geo.Distance) * 180 / 3.14159265358979323851L), 5e-5);
        EXPECT_LT(std::fabs(Topo.Declination - Geo.Declination), 1.0L);
        // Ecliptic place and distance are left alone.
        EXPECT_EQ(Topo.EclLongitude, Geo.EclLongitude);
        EXPECT_EQ(Topo.Distance, Geo.Distance);
    }
}

TEST(MoonTopocentric, HeightRaisesTheObserver) {
    const TDateTime When = At(1992, 4, 12, 6);
    TAstroPosition Low, High;
    MoonPosition(Low, When);
    High = Low;
    MoonTopocentric(Low, 0, -13.4L, 52.5L, When);
    MoonTopocentric(High, 3000, -13.4L, 52.5L, When);
    EXPECT_NE(Low.Declination, High.Declination);
    EXPECT_LT(std::fabs(Low.Declination - High.Declination), 0.001L);
}

TEST(LunarPhase, January2000) {
    struct Case {
        TDateTime When;
        long double Angle, AngleTolerance, Fraction, FractionTolerance;
    };
    const Case Cases[] = {
        {At(2000, 1, 6, 18, 14), 178.37L, 0.005L, 0.0002L, 0.00005L}, // new moon
        {At(2000, 1, 14, 13, 34), 89.86L, 0.005L, 0.501L, 0.0005L},   // first quarter
        {At(2000, 1, 21, 4, 40), 0.30L, 0.005L, 0.99999L, 0.000005L}, // full moon
    };
    for (const Case &C : Cases) {
        EXPECT_NEAR(D(LunarPhaseAngle(C.When)), D(C.Angle), D(C.AngleTolerance)) << C.When;
        EXPECT_NEAR(D(MoonIlluminatedFraction(C.When)), D(C.Fraction), D(C.FractionTolerance))
            << C.When;
    }
}

TEST(LunarPhase, NegativeWhileWaningWithTheSameFraction) {
    const TDateTime AfterFull = At(2000, 1, 22, 4, 40);
    const long double Angle = LunarPhaseAngle(AfterFull);
    EXPECT_LT(Angle, 0);
    EXPECT_GT(Angle, -180);
    EXPECT_NEAR(D(MoonIlluminatedFraction(AfterFull)),
                D((1 + std::cos(Angle * 3.14159265358979L / 180)) / 2), 1e-12);
    // Waxing between new and full moon.
    EXPECT_GT(LunarPhaseAngle(At(2000, 1, 10)), 0);
    EXPECT_LT(LunarPhaseAngle(At(2000, 1, 27)), 0);
}

TEST(LunarPhase, FractionRisesFromNewToFull) {
    long double Previous = MoonIlluminatedFraction(At(2000, 1, 7));
    for (int Day = 8; Day <= 20; ++Day) {
        const long double Fraction = MoonIlluminatedFraction(At(2000, 1, Day));
        EXPECT_GT(Fraction, Previous) << Day;
        EXPECT_LE(Fraction, 1.0L);
        Previous = Fraction;
    }
}

} // namespace
