// Positions, phase and rise/transit/set of the astronomy library, the calendar's daily job, and a
// year of Sun and Moon events against libnova's ln_get_solar_rst and ln_get_lunar_rst, also with
// libnova's Moon at the precision that matches ours against PyEphem.
#include "astro/ConvergedEvents.h"
#include "astro/TimeFunc.h"

#include <benchmark/benchmark.h>
#if defined(LUNARO_HAVE_LIBNOVA)
#include <libnova/lunar.h>
#include <libnova/rise_set.h>
#include <libnova/solar.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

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

// The converged events of one local day (zone +1) of the Sun or the Moon, a day that shares no
// places with the one before.
void BM_ConvergedLocalDay(benchmark::State &State) {
    const bool IsSun = State.range(0) != 0;
    TDateTime Day = FirstDay;
    for (auto _ : State) {
        TDateTime E[3];
        ConvergedLocalDayEvents(IsSun, Longitude, Latitude, Day, TDayOffset::Fixed(1), E);
        benchmark::DoNotOptimize(E);
        Day += 3;
    }
    State.SetLabel(IsSun ? "Sun" : "Moon");
}
BENCHMARK(BM_ConvergedLocalDay)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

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

// The same with the converged events of each day (zone 0: the local day is the UT day), on
// consecutive days, which share the Moon's exact places at their edges, and on every third day,
// which share none.
void BM_YearOfEvents_Converged(benchmark::State &State) {
    const int Stride = static_cast<int>(State.range(0));
    TDateTime Start = FirstDay;
    for (auto _ : State) {
        for (int i = 0; i < YearDays; ++i) {
            TDateTime Sun[3], Moon[3];
            ConvergedLocalDayEvents(true, Longitude, Latitude, Start + i * Stride,
                                    TDayOffset::Fixed(0), Sun);
            ConvergedLocalDayEvents(false, Longitude, Latitude, Start + i * Stride,
                                    TDayOffset::Fixed(0), Moon);
            benchmark::DoNotOptimize(Sun);
            benchmark::DoNotOptimize(Moon);
        }
        Start += YearDays * Stride;
    }
}
BENCHMARK(BM_YearOfEvents_Converged)
    ->ArgName("stride")
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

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

// libnova's Moon at a precision of its series (0: every term, libnova's default), chosen by
// main as the coarsest whose error against PyEphem's places is not above ours.
double MatchedPrecision = 0;

void LunarAtPrecision(double JD, ln_equ_posn *Position) {
    ln_get_lunar_equ_coords_prec(JD, Position, MatchedPrecision);
}

// ln_get_lunar_rst with the Moon at the matched precision.
int LunarRst(double JD, ln_lnlat_posn *Observer, ln_rst_time *Rst) {
    return ln_get_body_rst_horizon(JD, Observer, LunarAtPrecision, LN_LUNAR_STANDART_HORIZON, Rst);
}

// A year of daily Sun and Moon events with libnova's Moon at the matched precision, on
// consecutive days and on every third day.
void BM_YearOfEvents_LibnovaMatched(benchmark::State &State) {
    const int Stride = static_cast<int>(State.range(0));
    ln_lnlat_posn Observer{static_cast<double>(-Longitude), static_cast<double>(Latitude)};
    double StartJD = static_cast<double>(DateTimeToJD(FirstDay));
    for (auto _ : State) {
        for (int i = 0; i < YearDays; ++i) {
            ln_rst_time Sun{}, Moon{};
            benchmark::DoNotOptimize(ln_get_solar_rst(StartJD + i * Stride, &Observer, &Sun));
            benchmark::DoNotOptimize(LunarRst(StartJD + i * Stride, &Observer, &Moon));
            benchmark::DoNotOptimize(Sun);
            benchmark::DoNotOptimize(Moon);
        }
        StartJD += YearDays * Stride;
    }
    State.SetLabel("precision " + std::to_string(MatchedPrecision));
}
BENCHMARK(BM_YearOfEvents_LibnovaMatched)
    ->ArgName("stride")
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

// PyEphem's reference (tools/accuracy/freeze_bench.py): every event at the place from the end of
// 2023 to the start of 2027, and the Moon's geocentric apparent places at random instants.
struct TReferenceEvent {
    bool IsSun;
    int Event;
    double UT;
};
struct TReferencePlace {
    double UT, DeltaT;
    double RightAscension, Declination;         // apparent, of the date
    double RightAscension2000, Declination2000; // astrometric, of J2000
};

std::vector<std::vector<std::string>> ReadCsv(const char *Name) {
    std::vector<std::vector<std::string>> Rows;
    std::ifstream File(std::string(LUNARO_BENCH_DATA) + "/" + Name);
    std::string Line;
    std::getline(File, Line); // column names
    while (std::getline(File, Line)) {
        std::vector<std::string> Fields;
        std::stringstream In(Line);
        std::string Field;
        while (std::getline(In, Field, ','))
            Fields.push_back(Field);
        Rows.push_back(Fields);
    }
    return Rows;
}

std::vector<TReferenceEvent> ReferenceEvents() {
    std::vector<TReferenceEvent> Events;
    for (const auto &F : ReadCsv("pyephem_berlin_events.csv"))
        if (F.size() == 3)
            Events.push_back({F[0] == "sun",
                              F[1] == "rise"  ? evRise
                              : F[1] == "set" ? evSet
                                              : evTransit,
                              std::stod(F[2])});
    return Events;
}

std::vector<TReferencePlace> ReferencePlaces() {
    std::vector<TReferencePlace> Places;
    for (const auto &F : ReadCsv("pyephem_moon_places.csv"))
        if (F.size() == 6)
            Places.push_back({std::stod(F[0]), std::stod(F[1]), std::stod(F[2]), std::stod(F[3]),
                              std::stod(F[4]), std::stod(F[5])});
    return Places;
}

struct TError {
    double Sum = 0, Max = 0;
    int Count = 0;
    void Add(double Value) {
        Sum += Value;
        Max = std::max(Max, Value);
        ++Count;
    }
    double Mean() const { return Count ? Sum / Count : 0; }
};

constexpr double Degree = 3.14159265358979323846 / 180;

// The angle between two places, arcseconds.
double Separation(double Ra1, double Dec1, double Ra2, double Dec2) {
    const double C =
        std::sin(Dec1 * Degree) * std::sin(Dec2 * Degree) +
        std::cos(Dec1 * Degree) * std::cos(Dec2 * Degree) * std::cos((Ra1 - Ra2) * Degree);
    return std::acos(std::min(1.0, C)) / Degree * 3600;
}

// The Moon's places against PyEphem's, in dynamical time (PyEphem's delta T) for both; a
// negative precision stands for ours. Ours are apparent places of the date; libnova's series
// gives places of J2000 and is measured against PyEphem's astrometric ones.
TError PlaceError(const std::vector<TReferencePlace> &Places, double Precision) {
    TError E;
    for (const TReferencePlace &P : Places) {
        const double TT = P.UT + P.DeltaT / 86400;
        double Ra = 0, Dec = 0;
        if (Precision < 0) {
            TAstroPosition Q;
            MoonPosition(Q, TT);
            Ra = static_cast<double>(Q.RightAscension);
            Dec = static_cast<double>(Q.Declination);
        } else {
            ln_equ_posn Q{};
            ln_get_lunar_equ_coords_prec(static_cast<double>(DateTimeToJD(TT)), &Q, Precision);
            E.Add(Separation(Q.ra, Q.dec, P.RightAscension2000, P.Declination2000));
            continue;
        }
        E.Add(Separation(Ra, Dec, P.RightAscension, P.Declination));
    }
    return E;
}

// The events of one method for one UT day, by body (0 Sun, 1 Moon) and TRiseSetEvent, as UT
// TDateTime; NaN where it has none.
enum TMethod { mOneStep, mConverged, mLibnovaDefault, mLibnovaMatched, MethodCount };
const char *const MethodNames[MethodCount] = {"ours_one_step", "ours_converged", "libnova_default",
                                              "libnova_matched"};

void DayEvents(TMethod Method, TDateTime Day, double (&Out)[2][3]) {
    const double NaN = std::nan("");
    if (Method == mOneStep || Method == mConverged) {
        for (int Body = 0; Body < 2; ++Body) {
            TDateTime E[3];
            if (Method == mConverged)
                ConvergedLocalDayEvents(Body == 0, Longitude, Latitude, Day, TDayOffset::Fixed(0),
                                        E);
            else
                for (int Event : {evRise, evSet, evTransit})
                    E[Event] = RiseTransitSet(Body == 0, Event, Longitude, Latitude, Day);
            for (int Event = 0; Event < 3; ++Event)
                Out[Body][Event] = IsNoEvent(E[Event]) ? NaN : E[Event];
        }
        return;
    }
    ln_lnlat_posn Observer{static_cast<double>(-Longitude), static_cast<double>(Latitude)};
    const double JD = static_cast<double>(DateTimeToJD(Day));
    ln_rst_time Rst[2]{};
    const bool Has[2] = {ln_get_solar_rst(JD, &Observer, &Rst[0]) == 0,
                         (Method == mLibnovaDefault ? ln_get_lunar_rst(JD, &Observer, &Rst[1])
                                                    : LunarRst(JD, &Observer, &Rst[1])) == 0};
    for (int Body = 0; Body < 2; ++Body) {
        const double Offset = 2415018.5;
        Out[Body][evRise] = Has[Body] ? Rst[Body].rise - Offset : NaN;
        Out[Body][evSet] = Has[Body] ? Rst[Body].set - Offset : NaN;
        Out[Body][evTransit] = Rst[Body].transit - Offset;
    }
}

// Each method's error against PyEphem's events over a year of days from FirstDay, Stride days
// apart: for each event found, the distance in minutes to PyEphem's nearest of the same kind,
// when within an hour (the same event); by body.
void EventErrors(const std::vector<TReferenceEvent> &Reference, int Stride,
                 TError (&Out)[MethodCount][2]) {
    std::vector<double> Times[2][3];
    for (const TReferenceEvent &R : Reference)
        Times[R.IsSun ? 0 : 1][R.Event].push_back(R.UT);
    for (int M = 0; M < MethodCount; ++M)
        for (int i = 0; i < YearDays; ++i) {
            double E[2][3];
            DayEvents(static_cast<TMethod>(M), FirstDay + i * Stride, E);
            for (int Body = 0; Body < 2; ++Body)
                for (int Event = 0; Event < 3; ++Event) {
                    if (std::isnan(E[Body][Event]))
                        continue;
                    const std::vector<double> &T = Times[Body][Event];
                    const auto At = std::lower_bound(T.begin(), T.end(), E[Body][Event]);
                    double Best = 1e9;
                    if (At != T.end())
                        Best = std::fabs(*At - E[Body][Event]);
                    if (At != T.begin())
                        Best = std::min(Best, std::fabs(*(At - 1) - E[Body][Event]));
                    if (Best * 1440 < 60)
                        Out[M][Body].Add(Best * 1440);
                }
        }
}

// Chooses the matched precision and writes the errors, to the console and, given a path, as
// JSON for bench/run_benchmarks.py.
void ReportAccuracy(const char *JsonPath) {
    const std::vector<TReferencePlace> Places = ReferencePlaces();
    const std::vector<TReferenceEvent> Events = ReferenceEvents();
    if (Places.empty() || Events.empty()) {
        std::printf("No PyEphem reference in %s\n", LUNARO_BENCH_DATA);
        return;
    }
    const TError Ours = PlaceError(Places, -1);
    const double Candidates[] = {0, 1e-7, 3e-7, 1e-6, 3e-6, 1e-5, 3e-5, 1e-4, 3e-4, 1e-3};
    std::string PlacesJson;
    for (double P : Candidates) {
        const TError E = PlaceError(Places, P);
        if (E.Mean() <= Ours.Mean() && E.Max <= Ours.Max)
            MatchedPrecision = P;
        char Buffer[160];
        std::snprintf(Buffer, sizeof Buffer, "%s{\"precision\": %g, \"mean\": %.3f, \"max\": %.3f}",
                      PlacesJson.empty() ? "" : ", ", P, E.Mean(), E.Max);
        PlacesJson += Buffer;
    }
    std::printf("\nThe Moon's places against PyEphem's (%zu instants, arcseconds): ours mean %.2f "
                "max %.2f; libnova at precision %g (the coarsest not worse) mean %.2f max %.2f\n",
                Places.size(), Ours.Mean(), Ours.Max, MatchedPrecision,
                PlaceError(Places, MatchedPrecision).Mean(),
                PlaceError(Places, MatchedPrecision).Max);
    std::string EventsJson;
    for (int Stride : {1, 3}) {
        TError Errors[MethodCount][2];
        EventErrors(Events, Stride, Errors);
        for (int M = 0; M < MethodCount; ++M) {
            std::printf("Events against PyEphem's, stride %d, %s: Sun mean %.3f max %.3f min "
                        "(%d); Moon mean %.3f max %.3f min (%d)\n",
                        Stride, MethodNames[M], Errors[M][0].Mean(), Errors[M][0].Max,
                        Errors[M][0].Count, Errors[M][1].Mean(), Errors[M][1].Max,
                        Errors[M][1].Count);
            char Buffer[320];
            std::snprintf(Buffer, sizeof Buffer,
                          "%s{\"stride\": %d, \"method\": \"%s\", \"sun_mean\": %.4f, "
                          "\"sun_max\": %.4f, \"sun_count\": %d, \"moon_mean\": %.4f, "
                          "\"moon_max\": %.4f, \"moon_count\": %d}",
                          EventsJson.empty() ? "" : ", ", Stride, MethodNames[M],
                          Errors[M][0].Mean(), Errors[M][0].Max, Errors[M][0].Count,
                          Errors[M][1].Mean(), Errors[M][1].Max, Errors[M][1].Count);
            EventsJson += Buffer;
        }
    }
    if (JsonPath) {
        std::ofstream Out(JsonPath);
        Out << "{\"matched_precision\": " << MatchedPrecision
            << ", \"ours_places\": {\"mean\": " << Ours.Mean() << ", \"max\": " << Ours.Max
            << "}, \"libnova_places\": [" << PlacesJson << "], \"events\": [" << EventsJson
            << "]}\n";
    }
}

#endif // LUNARO_HAVE_LIBNOVA

} // namespace

int main(int argc, char **argv) {
    // --lunaro_accuracy=PATH: also write the errors against PyEphem to PATH as JSON.
    const char *AccuracyPath = nullptr;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--lunaro_accuracy=", 18) == 0) {
            AccuracyPath = argv[i] + 18;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
#if defined(LUNARO_HAVE_LIBNOVA)
    // Before the benchmarks: it chooses the precision of libnova's matched Moon.
    ReportAccuracy(AccuracyPath);
#else
    (void)AccuracyPath;
#endif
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
