// calendar_bench: the cost of UpdateCalendar with the astronomical data, and of painting the
// whole control into an image offscreen.
#include "astro/TimeFunc.h"
#include "calendar/QvCal.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

uint32_t UniversalTime(TTimeZoneInformation &Info) {
    Info = TTimeZoneInformation{};
    return TIME_ZONE_ID_UNKNOWN;
}

void BM_UpdateCalendarWithAstroData(benchmark::State &State) {
    TQvCalendar Cal;
    Cal.SetLatitude(52.5f);
    Cal.SetLongitude(-13.4f);
    for (auto _ : State) {
        Cal.UpdateCalendar(2);
        benchmark::DoNotOptimize(Cal.MoonRise());
    }
}
BENCHMARK(BM_UpdateCalendarWithAstroData)->Unit(benchmark::kMicrosecond);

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
