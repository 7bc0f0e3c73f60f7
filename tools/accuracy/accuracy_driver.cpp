// Writes the program's own astronomical results as CSV for tools/accuracy/compare.py:
//   accuracy_driver events COUNT SEED   random days 1700..2900, |latitude| <= 65, and polar cases
//   accuracy_driver seasons FIRST LAST  the four equinoxes and solstices of each year (UT)
//   accuracy_driver phases FIRST LAST   mean phase level r and next level s of each scanned day
//   accuracy_driver localday COUNT SEED events of random local days at random zones, and the
//                                       polar cases at zone +1 (local TDateTime, nan: none)
//   accuracy_driver truephases FIRST LAST every true phase of the years, UT and JDE
//   accuracy_driver converged COUNT SEED the local days of localday (same seed, same days), COUNT /
//   4
//                                       more at latitudes of 65 to 80, and the polar cases, each
//                                       with the one-step and the converged events
#include "app/PhaseModel.h"
#include "astro/ConvergedEvents.h"
#include "astro/LocalDay.h"
#include "astro/MoonPhases.h"
#include "astro/TimeFunc.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// Random places and days of the comparison: days 1700..2900, |latitude| <= 65.
struct TRandomDays {
    explicit TRandomDays(unsigned Seed) : Random(Seed) {}
    struct TCase {
        TDateTime Day;
        double Longitude, Latitude;
    };
    TCase Next() {
        const TDateTime Day = static_cast<double>(Days(Random));
        const double Longitude = Longitudes(Random);
        return {Day, Longitude, Latitudes(Random)};
    }

    std::mt19937_64 Random;
    std::uniform_int_distribution<long> Days{static_cast<long>(EncodeDate(1700, 1, 1)),
                                             static_cast<long>(EncodeDate(2900, 12, 31))};
    std::uniform_real_distribution<double> Longitudes{-180.0, 180.0};
    std::uniform_real_distribution<double> Latitudes{-65.0, 65.0};
};

// Polar cases: midnight sun, polar night and the days around them, both hemispheres, on the 21st
// of every month of these years at 15 degrees east.
const double PolarLatitudes[] = {66.0, 70.0, 78.0, 85.0, -70.0, -78.0};
const int PolarYears[] = {1800, 2000, 2200};

void PrintEvents(TDateTime Day, double Longitude, double Latitude, const char *Kind) {
    const long double L = Longitude;
    const long double B = Latitude;
    std::printf("%s,%.1f,%.6f,%.6f,%.9f,%.9f,%.9f,%.9f,%.9f,%.9f\n", Kind, Day, Longitude, Latitude,
                SunRiseUT(L, B, Day), SunTransitUT(L, B, Day), SunSetUT(L, B, Day),
                MoonRiseUT(L, B, Day), MoonTransitUT(L, B, Day), MoonSetUT(L, B, Day));
}

int Events(int Count, unsigned Seed) {
    TRandomDays Random(Seed);
    std::puts("kind,day,longitude,latitude,sunrise,suntransit,sunset,moonrise,moontransit,moonset");
    for (int i = 0; i < Count; ++i) {
        const auto C = Random.Next();
        PrintEvents(C.Day, C.Longitude, C.Latitude, "random");
    }
    for (int Year : PolarYears)
        for (int Month = 1; Month <= 12; ++Month)
            for (double Latitude : PolarLatitudes)
                PrintEvents(EncodeDate(Year, Month, 21), -15.0, Latitude, "polar");
    return 0;
}

int Seasons(int FirstYear, int LastYear) {
    std::puts("year,season,instant");
    for (int Year = FirstYear; Year <= LastYear; ++Year)
        for (int Season = 0; Season < 4; ++Season)
            std::printf("%d,%d,%.9f\n", Year, Season, SeasonStart(Year, Season, 0)); // bias 0: UT
    return 0;
}

int Phases(int FirstYear, int LastYear) {
    std::puts("year,month,day,r,s");
    for (int Year = FirstYear; Year <= LastYear; ++Year) {
        for (int Month = 1; Month <= 12; ++Month) {
            const int N = MonthScanLength(Month);
            for (int d = 1; d <= N; ++d) {
                TPhaseDate Date{static_cast<uint16_t>(d), static_cast<uint16_t>(Month),
                                static_cast<uint16_t>(Year)};
                const long double r = PhaseLevel(Date);
                // The scan compares with the next day, except on its last two days.
                Date.Day = static_cast<uint16_t>(d + 1 < N ? d + 1 : d);
                const long double s = PhaseLevel(Date);
                std::printf("%d,%d,%d,%.4Lf,%.4Lf\n", Year, Month, d, r, s);
            }
        }
    }
    return 0;
}

// One row of a local day: the one-step events and, WithConverged, the converged ones after them.
void PrintLocalDay(TDateTime Day, double Longitude, double Latitude, double Zone, const char *Kind,
                   bool WithConverged = false) {
    const long double L = Longitude;
    const long double B = Latitude;
    std::printf("%s,%.1f,%.6f,%.6f,%.1f", Kind, Day, Longitude, Latitude, Zone);
    for (bool IsSun : {true, false})
        for (int Event : {evRise, evTransit, evSet})
            std::printf(",%.9f", LocalDayEvent(IsSun, Event, L, B, Day, Zone));
    if (WithConverged)
        for (bool IsSun : {true, false}) {
            TDateTime E[3];
            ConvergedLocalDayEvents(IsSun, L, B, Day, TDayOffset::Fixed(Zone), E);
            for (int Event : {evRise, evTransit, evSet})
                std::printf(",%.9f", E[Event]);
        }
    std::printf("\n");
}

int LocalDay(int Count, unsigned Seed) {
    TRandomDays Random(Seed);
    // Whole and half hours from -12 to +12.
    std::uniform_int_distribution<int> HalfHours(-24, 24);
    std::puts("kind,day,longitude,latitude,zone,sunrise,suntransit,sunset,moonrise,moontransit,"
              "moonset");
    for (int i = 0; i < Count; ++i) {
        const auto C = Random.Next();
        PrintLocalDay(C.Day, C.Longitude, C.Latitude, HalfHours(Random.Random) * 0.5, "random");
    }
    for (int Year : PolarYears)
        for (int Month = 1; Month <= 12; ++Month)
            for (double Latitude : PolarLatitudes)
                PrintLocalDay(EncodeDate(Year, Month, 21), -15.0, Latitude, 1.0, "polar");
    return 0;
}

int Converged(int Count, unsigned Seed) {
    TRandomDays Random(Seed);
    std::uniform_int_distribution<int> HalfHours(-24, 24);
    std::puts("kind,day,longitude,latitude,zone,sunrise,suntransit,sunset,moonrise,moontransit,"
              "moonset,c_sunrise,c_suntransit,c_sunset,c_moonrise,c_moontransit,c_moonset");
    for (int i = 0; i < Count; ++i) {
        const auto C = Random.Next();
        PrintLocalDay(C.Day, C.Longitude, C.Latitude, HalfHours(Random.Random) * 0.5, "random",
                      true);
    }
    // High latitudes, north and south.
    TRandomDays High(Seed + 1);
    High.Latitudes = std::uniform_real_distribution<double>(65.0, 80.0);
    std::bernoulli_distribution South(0.5);
    for (int i = 0; i < Count / 4; ++i) {
        const auto C = High.Next();
        const double Latitude = South(High.Random) ? -C.Latitude : C.Latitude;
        PrintLocalDay(C.Day, C.Longitude, Latitude, HalfHours(High.Random) * 0.5, "high", true);
    }
    for (int Year : PolarYears)
        for (int Month = 1; Month <= 12; ++Month)
            for (double Latitude : PolarLatitudes)
                PrintLocalDay(EncodeDate(Year, Month, 21), -15.0, Latitude, 1.0, "polar", true);
    return 0;
}

int TruePhases(int FirstYear, int LastYear) {
    std::puts("phase,ut,jde");
    const TDateTime End = EncodeDate(LastYear + 1, 1, 1);
    for (TMoonPhaseEvent E = FirstMoonPhaseFrom(EncodeDate(FirstYear, 1, 1)); E.UT < End;
         E = FollowingMoonPhase(E))
        std::printf("%d,%.9f,%.9Lf\n", static_cast<int>(E.Phase), E.UT,
                    MoonPhaseJDE(E.Lunation, E.Phase));
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc == 4 && std::strcmp(argv[1], "events") == 0)
        return Events(std::atoi(argv[2]), static_cast<unsigned>(std::atol(argv[3])));
    if (argc == 4 && std::strcmp(argv[1], "seasons") == 0)
        return Seasons(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "phases") == 0)
        return Phases(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "localday") == 0)
        return LocalDay(std::atoi(argv[2]), static_cast<unsigned>(std::atol(argv[3])));
    if (argc == 4 && std::strcmp(argv[1], "truephases") == 0)
        return TruePhases(std::atoi(argv[2]), std::atoi(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "converged") == 0)
        return Converged(std::atoi(argv[2]), static_cast<unsigned>(std::atol(argv[3])));
    std::fprintf(stderr,
                 "usage: %s events COUNT SEED | seasons FIRST LAST | phases FIRST LAST | "
                 "localday COUNT SEED | truephases FIRST LAST | converged COUNT SEED\n",
                 argv[0]);
    return 2;
}
