// True phases of the Moon and Delta T: the book's examples, the tabulated Delta T, and PyEphem's
// phase instants frozen in data/pyephem_true_phases.csv.
#include "astro/MoonPhases.h"
#include "AstroTestSupport.h"
#include "astro/DeltaT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using astrotest::At;
using astrotest::Second;

constexpr double Minute = 60 * Second;

TEST(MoonPhaseJDE, BookExamples) {
    struct Case {
        const char *Name;
        int32_t Lunation;
        TMoonPhase Phase;
        long double MeanJDE, TrueJDE;
    };
    const Case Cases[] = {
        // 49.a: the new moon of 1977 February, k = -283.
        {"49.a", -283, mpNewMoon, 2443192.94102L, 2443192.65118L},
        // 49.b: the first last quarter of 2044, k = 544.75.
        {"49.b", 544, mpLastQuarter, 2467636.88597L, 2467636.49186L},
    };
    for (const Case &C : Cases) {
        // The book prints five decimals of a day.
        EXPECT_NEAR(static_cast<double>(MeanMoonPhaseJDE(C.Lunation, C.Phase)),
                    static_cast<double>(C.MeanJDE), 0.6e-5)
            << C.Name;
        EXPECT_NEAR(static_cast<double>(MoonPhaseJDE(C.Lunation, C.Phase)),
                    static_cast<double>(C.TrueJDE), 0.6e-5)
            << C.Name;
    }
    // 49.a as a clock reading: 1977 February 18, 3h37m42s TD.
    EXPECT_TRUE(astrotest::WithinTruncated(JDToDateTime(MoonPhaseJDE(-283, mpNewMoon)),
                                           At(1977, 2, 18, 3, 37, 42), 1));
}

TEST(DeltaT, AgreesWithTheTabulatedValues) {
    // Delta T as the polynomials' source tabulates it (Espenak and Meeus, from Morrison and
    // Stephenson 2004 and the Astronomical Almanac), in seconds, with the tolerance of the
    // table's precision: whole seconds before 1955, tenths of a second after.
    struct Case {
        long double Year, Seconds, Tolerance;
    };
    const Case Cases[] = {
        {1000, 1570, 5},     {1600, 120, 1.5},    {1700, 9, 1.5},      {1800, 14, 1.5},
        {1900, -3, 1.5},     {1950, 29, 1.5},     {1955, 31.1L, 0.5L}, {1970, 40.2L, 0.5L},
        {1980, 50.5L, 0.5L}, {1990, 56.9L, 0.5L}, {2000, 63.8L, 0.5L}, {2005, 64.7L, 0.5L},
    };
    for (const Case &C : Cases)
        EXPECT_NEAR(static_cast<double>(DeltaT(C.Year)), static_cast<double>(C.Seconds),
                    static_cast<double>(C.Tolerance))
            << static_cast<double>(C.Year);
}

TEST(DeltaT, PolynomialsMeetAtTheirBoundaries) {
    // Each interval's polynomial ends near where the next begins; a wrong coefficient shows as
    // a step.
    const long double Boundaries[] = {-500, 500,  1600, 1700, 1800, 1860, 1900,
                                      1920, 1941, 1961, 1986, 2005, 2050, 2150};
    for (long double Y : Boundaries) {
        const long double Step = DeltaT(Y) - DeltaT(Y - 1e-6L);
        EXPECT_LT(std::fabs(static_cast<double>(Step)), 0.5) << static_cast<double>(Y);
    }
}

TEST(DeltaT, DecimalYearOfJulianDays) {
    EXPECT_DOUBLE_EQ(static_cast<double>(DecimalYear(2451545.0L)), 2000.0);
    EXPECT_NEAR(static_cast<double>(DecimalYear(2451545.0L + 36525 * 3)), 2300.0, 1e-12);
}

TEST(MoonPhaseEvent, UniversalTimeIsDynamicalTimeLessDeltaT) {
    const TMoonPhaseEvent E = MoonPhaseEvent(-283, mpNewMoon);
    const long double JDE = MoonPhaseJDE(-283, mpNewMoon);
    // Delta T was about 48 s in 1977.
    EXPECT_NEAR((JDToDateTime(JDE) - E.UT) / Second, static_cast<double>(DeltaT(1977.13L)), 0.01);
    EXPECT_EQ(E.Lunation, -283);
    EXPECT_EQ(E.Phase, mpNewMoon);
}

TEST(MoonPhaseEvent, FollowsThePhasesInOrderAcrossLunations) {
    // A quarter of a lunation apart, give or take the difference of the true from the mean ones;
    // lunations -5000 to 12300 span 1596 to 2993.
    for (int32_t k = -5000; k < 12300; k += 37) {
        for (int Q = 0; Q < 4; ++Q) {
            const TMoonPhaseEvent E = MoonPhaseEvent(k, static_cast<TMoonPhase>(Q));
            const TMoonPhaseEvent Next = FollowingMoonPhase(E);
            EXPECT_EQ(Next.Phase, (Q + 1) % 4);
            EXPECT_EQ(Next.Lunation, Q == 3 ? k + 1 : k);
            const double Gap = Next.UT - E.UT;
            EXPECT_GT(Gap, 5.8) << k << " " << Q;
            EXPECT_LT(Gap, 8.9) << k << " " << Q;
        }
    }
}

TEST(FirstMoonPhaseFrom, IsTheEarliestPhaseAtOrAfterTheInstant) {
    const TDateTime Instants[] = {At(1600, 1, 1),   At(1600, 2, 28, 12), At(1899, 12, 30),
                                  At(1977, 2, 18),  At(2012, 8, 31),     At(2012, 8, 31, 14),
                                  At(2999, 12, 31), At(1582, 10, 15)};
    for (TDateTime T : Instants) {
        const TMoonPhaseEvent E = FirstMoonPhaseFrom(T);
        EXPECT_GE(E.UT, T);
        EXPECT_LT(E.UT - T, 8.9);
        // The phase before it lies before the instant.
        const TMoonPhaseEvent Before =
            E.Phase == mpNewMoon ? MoonPhaseEvent(E.Lunation - 1, mpLastQuarter)
                                 : MoonPhaseEvent(E.Lunation, static_cast<TMoonPhase>(E.Phase - 1));
        EXPECT_LT(Before.UT, T);
        // A phase's own instant finds that phase.
        const TMoonPhaseEvent Same = FirstMoonPhaseFrom(E.UT);
        EXPECT_EQ(Same.UT, E.UT);
        EXPECT_EQ(Same.Phase, E.Phase);
    }
}

TEST(LastNewMoonAtOrBefore, IsTheLatestNewMoonNotAfterTheInstant) {
    const TDateTime Instants[] = {At(1600, 1, 1),  At(1977, 2, 18, 3, 37), At(1977, 2, 18, 3, 38),
                                  At(2012, 8, 17), At(2012, 8, 18),        At(2999, 12, 31)};
    for (TDateTime T : Instants) {
        const TMoonPhaseEvent E = LastNewMoonAtOrBefore(T);
        EXPECT_EQ(E.Phase, mpNewMoon);
        EXPECT_LE(E.UT, T);
        EXPECT_GT(MoonPhaseEvent(E.Lunation + 1, mpNewMoon).UT, T);
        EXPECT_EQ(LastNewMoonAtOrBefore(E.UT).UT, E.UT);
    }
    // The new moon of 49.a, 48 s of Delta T before 3:37:42 TD.
    EXPECT_EQ(LastNewMoonAtOrBefore(At(1977, 2, 18, 3, 38)).Lunation, -283);
    EXPECT_EQ(LastNewMoonAtOrBefore(At(1977, 2, 18, 3, 36)).Lunation, -284);
}

struct TFrozenPhase {
    int Phase = 0;
    double UT = 0;
    std::string Clock;
    double DeltaT = 0;
};

// data/pyephem_true_phases.csv, written by tools/accuracy/freeze_phases.py.
std::vector<TFrozenPhase> ReadFrozenPhases() {
    std::ifstream File(std::string(LUNARO_ASTRO_TEST_DATA) + "/pyephem_true_phases.csv");
    EXPECT_TRUE(File.is_open());
    std::vector<TFrozenPhase> Rows;
    std::string Line;
    std::getline(File, Line); // column names
    while (std::getline(File, Line)) {
        if (Line.empty())
            continue;
        std::stringstream Fields(Line);
        std::string Phase, UT, Clock, DeltaT;
        std::getline(Fields, Phase, ',');
        std::getline(Fields, UT, ',');
        std::getline(Fields, Clock, ',');
        std::getline(Fields, DeltaT, ',');
        Rows.push_back({std::atoi(Phase.c_str()), std::strtod(UT.c_str(), nullptr), Clock,
                        std::strtod(DeltaT.c_str(), nullptr)});
    }
    return Rows;
}

TEST(MoonPhaseEvent, AgreesWithPyEphemFrom1600To2999) {
    const std::vector<TFrozenPhase> Rows = ReadFrozenPhases();
    ASSERT_FALSE(Rows.empty());
    for (const TFrozenPhase &R : Rows) {
        // Our phase of the same kind nearest to PyEphem's.
        TMoonPhaseEvent E = FirstMoonPhaseFrom(R.UT - 3);
        while (E.Phase != R.Phase)
            E = FollowingMoonPhase(E);
        // PyEphem's Moon steps by 0.04 degree at 2950-01-01, about 4.5 minutes of the Moon's
        // motion relative to the Sun; its phases from then on are taken with that allowance.
        const bool Stepped = R.UT >= At(2950, 1, 1);
        const double UTTolerance = Stepped ? 6 * Minute : 2 * Minute;
        const double TTTolerance = Stepped ? 6 * Minute : 1 * Minute;
        // Both in universal time, each with its own Delta T.
        EXPECT_NEAR(E.UT, R.UT, UTTolerance) << R.Clock << " phase " << R.Phase;
        // In dynamical time: the phase theory alone.
        const double TT = static_cast<double>(MoonPhaseJDE(E.Lunation, E.Phase) - 2415018.5L);
        EXPECT_NEAR(TT, R.UT + R.DeltaT * Second, TTTolerance) << R.Clock << " phase " << R.Phase;
    }
}

} // namespace
