// Positions, phase and rise/transit/set of the astronomy library, the calendar's daily job, and a
// year of Sun and Moon events against libnova's ln_get_solar_rst and ln_get_lunar_rst.
#include "astro/TimeFunc.h"

#include <benchmark/benchmark.h>
#if defined(LUNARO_HAVE_LIBNOVA)
#include <libnova/lunar.h>
#include <libnova/solar.h>
#endif

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// 52.5 N 13.4 E: longitude west positive here, east positive in libnova.
constexpr long double Longitude = -13.4L;
constexpr long double Latitude = 52.5L;
const TDateTime FirstDay = EncodeDate(2024, 1, 1);

void BM_SunPosition(benchmark::State &State) {
    TDateTime When = FirstDay;
    for (auto _ : State) {
        TAstroPosition P;
        SunPosition(P, When);
        benchmark::DoNotOptimize(P);
        When += 0.37;
    }
}
BENCHMARK(BM_SunPosition);

void BM_MoonPosition(benchmark::State &State) {
    TDateTime When = FirstDay;
    for (auto _ : State) {
        TAstroPosition P;
        MoonPosition(P, When);
        benchmark::DoNotOptimize(P);
        When += 0.37;
    }
}
BENCHMARK(BM_MoonPosition);

void BM_MoonIlluminatedFraction(benchmark::State &State) {
    TDateTime When = FirstDay;
    for (auto _ : State) {
        benchmark::DoNotOptimize(MoonIlluminatedFraction(When));
        When += 0.37;
    }
}
BENCHMARK(BM_MoonIlluminatedFraction);

void BM_RiseTransitSet(benchmark::State &State) {
    const bool IsSun = State.range(0) != 0;
    const int Event = static_cast<int>(State.range(1));
    TDateTime When = FirstDay;
    for (auto _ : State) {
        benchmark::DoNotOptimize(RiseTransitSet(IsSun, Event, Longitude, Latitude, When));
        When += 3; // no position of the day before used again: each call computes its own
    }
    State.SetLabel(std::string(IsSun ? "Sun " : "Moon ") + (Event == evRise  ? "rise"
                                                            : Event == evSet ? "set"
                                                                             : "transit"));
}
BENCHMARK(BM_RiseTransitSet)->ArgsProduct({{1, 0}, {evRise, evTransit, evSet}});

// The calendar's recomputation of one selected day: six events, two distances and the hourly
// illuminated fraction over the day before, the day and the day after.
void BM_CalendarDailyJob(benchmark::State &State) {
    TDateTime Day = FirstDay;
    for (auto _ : State) {
        benchmark::DoNotOptimize(MoonDistance(Day));
        long double Minimum = 1;
        for (int d = -1; d <= 1; ++d)
            for (int Hour = 0; Hour < 24; ++Hour)
                Minimum = std::fmin(Minimum, MoonIlluminatedFraction(Day + d + Hour * (1.0L / 24)));
        benchmark::DoNotOptimize(Minimum);
        benchmark::DoNotOptimize(MoonRiseUT(Longitude, Latitude, Day));
        benchmark::DoNotOptimize(MoonSetUT(Longitude, Latitude, Day));
        benchmark::DoNotOptimize(MoonTransitUT(Longitude, Latitude, Day));
        benchmark::DoNotOptimize(SunDistance(Day));
        benchmark::DoNotOptimize(SunRiseUT(Longitude, Latitude, Day));
        benchmark::DoNotOptimize(SunSetUT(Longitude, Latitude, Day));
        benchmark::DoNotOptimize(SunTransitUT(Longitude, Latitude, Day));
        Day += 7; // a day whose hours and neighbours were not computed before
    }
}
BENCHMARK(BM_CalendarDailyJob)->Unit(benchmark::kMicrosecond);

constexpr int YearDays = 366; // 2024

// A year of daily Sun and Moon rise, transit and set at 52.5 N 13.4 E. Every run takes a year
// further on (as does libnova's), so that none reuses the Moon's places of the run before.
void BM_YearOfEvents_Lunaro(benchmark::State &State) {
    TDateTime Start = FirstDay;
    for (auto _ : State) {
        for (int i = 0; i < YearDays; ++i) {
            const TDateTime Day = Start + i;
            benchmark::DoNotOptimize(SunRiseUT(Longitude, Latitude, Day));
            benchmark::DoNotOptimize(SunTransitUT(Longitude, Latitude, Day));
            benchmark::DoNotOptimize(SunSetUT(Longitude, Latitude, Day));
            benchmark::DoNotOptimize(MoonRiseUT(Longitude, Latitude, Day));
            benchmark::DoNotOptimize(MoonTransitUT(Longitude, Latitude, Day));
            benchmark::DoNotOptimize(MoonSetUT(Longitude, Latitude, Day));
        }
        Start += YearDays;
    }
}
BENCHMARK(BM_YearOfEvents_Lunaro)->Unit(benchmark::kMillisecond);

// Console output as usual, keeping the time per iteration of each benchmark for the summary.
class TRecordingReporter : public benchmark::ConsoleReporter {
public:
    TRecordingReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Color : OO_None) {}
    void ReportRuns(const std::vector<Run> &Runs) override {
        for (const Run &R : Runs)
            Nanoseconds[R.benchmark_name()] =
                R.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                benchmark::GetTimeUnitMultiplier(R.time_unit);
        ConsoleReporter::ReportRuns(Runs);
    }
    std::map<std::string, double> Nanoseconds;
};

#if defined(LUNARO_HAVE_LIBNOVA)
void BM_YearOfEvents_Libnova(benchmark::State &State) {
    ln_lnlat_posn Observer{static_cast<double>(-Longitude), static_cast<double>(Latitude)};
    double StartJD = static_cast<double>(DateTimeToJD(FirstDay));
    for (auto _ : State) {
        for (int i = 0; i < YearDays; ++i) {
            ln_rst_time Sun{}, Moon{};
            benchmark::DoNotOptimize(ln_get_solar_rst(StartJD + i, &Observer, &Sun));
            benchmark::DoNotOptimize(ln_get_lunar_rst(StartJD + i, &Observer, &Moon));
            benchmark::DoNotOptimize(Sun);
            benchmark::DoNotOptimize(Moon);
        }
        StartJD += YearDays;
    }
}
BENCHMARK(BM_YearOfEvents_Libnova)->Unit(benchmark::kMillisecond);

// How far apart the two libraries' answers lie over the year: the mean absolute difference, in
// minutes, of the events that both find within an hour of each other.
void PrintAgreement() {
    ln_lnlat_posn Observer{static_cast<double>(-Longitude), static_cast<double>(Latitude)};
    double Sum[2] = {0, 0};
    int Count[2] = {0, 0};
    for (int i = 0; i < YearDays; ++i) {
        const TDateTime Day = FirstDay + i;
        const double JD = static_cast<double>(DateTimeToJD(Day));
        ln_rst_time Sun{}, Moon{};
        if (ln_get_solar_rst(JD, &Observer, &Sun) == 0) {
            const double Ours[3] = {SunRiseUT(Longitude, Latitude, Day),
                                    SunTransitUT(Longitude, Latitude, Day),
                                    SunSetUT(Longitude, Latitude, Day)};
            const double Theirs[3] = {Sun.rise, Sun.transit, Sun.set};
            for (int k = 0; k < 3; ++k) {
                const double Minutes =
                    std::fabs(static_cast<double>(DateTimeToJD(Ours[k])) - Theirs[k]) * 1440;
                if (Minutes < 60) { // the same event
                    Sum[0] += Minutes;
                    ++Count[0];
                }
            }
        }
        if (ln_get_lunar_rst(JD, &Observer, &Moon) == 0) {
            const double Ours[3] = {MoonRiseUT(Longitude, Latitude, Day),
                                    MoonTransitUT(Longitude, Latitude, Day),
                                    MoonSetUT(Longitude, Latitude, Day)};
            const double Theirs[3] = {Moon.rise, Moon.transit, Moon.set};
            for (int k = 0; k < 3; ++k) {
                if (IsNoEvent(Ours[k]))
                    continue;
                const double Minutes =
                    std::fabs(static_cast<double>(DateTimeToJD(Ours[k])) - Theirs[k]) * 1440;
                if (Minutes < 60) {
                    Sum[1] += Minutes;
                    ++Count[1];
                }
            }
        }
    }
    std::printf("Agreement with libnova over 2024: Sun %d events, mean |difference| %.2f min; "
                "Moon %d events, mean |difference| %.2f min\n",
                Count[0], Count[0] ? Sum[0] / Count[0] : 0.0, Count[1],
                Count[1] ? Sum[1] / Count[1] : 0.0);
}

#endif // LUNARO_HAVE_LIBNOVA

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRecordingReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    benchmark::Shutdown();
#if defined(LUNARO_HAVE_LIBNOVA)
    const auto Ours = Reporter.Nanoseconds.find("BM_YearOfEvents_Lunaro");
    const auto Theirs = Reporter.Nanoseconds.find("BM_YearOfEvents_Libnova");
    if (Ours != Reporter.Nanoseconds.end() && Theirs != Reporter.Nanoseconds.end()) {
        std::printf("\nA year of daily Sun and Moon rise, transit and set at 52.5 N 13.4 E:\n"
                    "  ours %.3f ms, libnova %.3f ms, ours / libnova = %.3f\n",
                    Ours->second * 1e-6, Theirs->second * 1e-6, Ours->second / Theirs->second);
        PrintAgreement();
    }
#endif
    return 0;
}
