// calendar_bench: the cost of UpdateCalendar with the astronomical data, and of painting the
// whole control into an image offscreen.
#include "calendar/QvCal.h"
#include "platform/Clock.h"
#include "platform/TimeZone.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

uint32_t UniversalTime(TTimeZoneInformation &Info) {
    Info = TTimeZoneInformation{};
    return TIME_ZONE_ID_UNKNOWN;
}

// A new day each time, as a click on another day: the day setter's UpdateCalendar computes the
// day's astronomy afresh (the 15th of the next month, so that nothing remembered applies), and
// the owner's UpdateCalendar with its time zone follows.
void UpdateCalendarOnNewDays(benchmark::State &State, bool Converged) {
    TQvCalendar Cal;
    if (Converged)
        Cal.SetConvergedEvents(true);
    Cal.SetLatitude(52.5f);
    Cal.SetLongitude(-13.4f);
    Cal.SetDay(15);
    int Month = Cal.Month();
    for (auto _ : State) {
        Month = Month % 12 + 1;
        Cal.SetMonth(Month);
        Cal.UpdateCalendar(2);
        benchmark::DoNotOptimize(Cal.MoonRise());
    }
}

void BM_UpdateCalendarWithAstroData(benchmark::State &State) {
    UpdateCalendarOnNewDays(State, false);
}
BENCHMARK(BM_UpdateCalendarWithAstroData)->Unit(benchmark::kMicrosecond);

// The same with the converged events, as the window has them.
void BM_UpdateCalendarWithConvergedEvents(benchmark::State &State) {
    UpdateCalendarOnNewDays(State, true);
}
BENCHMARK(BM_UpdateCalendarWithConvergedEvents)->Unit(benchmark::kMicrosecond);

// The same day, place and time zone again: what the calendar remembers serves it.
void BM_UpdateCalendarSameDay(benchmark::State &State) {
    TQvCalendar Cal;
    Cal.SetLatitude(52.5f);
    Cal.SetLongitude(-13.4f);
    for (auto _ : State) {
        Cal.UpdateCalendar(2);
        benchmark::DoNotOptimize(Cal.MoonRise());
    }
}
BENCHMARK(BM_UpdateCalendarSameDay)->Unit(benchmark::kMicrosecond);

void BM_UpdateCalendarWithoutAstroData(benchmark::State &State) {
    TQvCalendar Cal;
    Cal.SetCalendarOptions(Cal.CalendarOptions().Without(coCalcAstroData));
    for (auto _ : State) {
        Cal.UpdateCalendar(2);
        benchmark::DoNotOptimize(Cal.Season());
    }
}
BENCHMARK(BM_UpdateCalendarWithoutAstroData)->Unit(benchmark::kMicrosecond);

void BM_RepaintIntoImage(benchmark::State &State) {
    TQvCalendar Cal;
    Cal.SetDrawStyle(static_cast<TCalendarDrawStyle>(State.range(0)));
    for (int Day : {3, 9, 17})
        Cal.SetMark(Day, true);
    QImage Img(Cal.size(), QImage::Format_RGB32);
    for (auto _ : State) {
        Cal.render(&Img);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RepaintIntoImage)
    ->ArgName("style")
    ->Arg(cdsColorGrid)
    ->Arg(cdsMonoGrid)
    ->Arg(cdsButtons)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    SetTimeZoneQuery(&UniversalTime);
    SetClock([] { return EncodeDate(2000, 6, 15) + 0.5; });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
