// The main window offscreen, on 15 February 2000 with the default preferences, in a working
// directory of its own, with a recording notification area and recorded message boxes.
#include "app/TruePhaseTips.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "support/RecordingShell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {
QPoint CellCentre(const TQvCalendar *C, int Day) {
    const int Offset = Day - C->FirstCellDay();
    const TRect R = C->CellRect(Offset % 7, Offset / 7 + 1);
    return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
}

// A click on another day of the shown month, end to end: the calendar's click with the phase
// display of the old day, the new day's data, the change handler with the rise and set times
// of the local day and the phase display of the new day, and the repaint of the window. With
// SystemZone the time zone is the system's, whose offsets are looked up for every day.
void ClickAnotherDay(benchmark::State &State, bool SystemZone) {
    TRecordingShell Shell;
    TForm1 Form;
    Form.show();
    if (!QTest::qWaitForWindowExposed(&Form)) {
        State.SkipWithError("the window was not exposed");
        return;
    }
    if (SystemZone) {
        Form.ListBox3->SetItemIndex(TForm1::SystemZoneItem);
        Form.ListBox3Click(Form.ListBox3);
    }
    // Day after day through the month, as with the arrow keys: each click needs the astronomy of
    // a day not computed before (the day after the new one), the rest was computed for the click
    // before.
    int Day = 1;
    for (auto _ : State) {
        Day = Day % 28 + 1;
        QTest::mouseClick(Form.QvCalendar, Qt::LeftButton, {}, CellCentre(Form.QvCalendar, Day));
        Form.repaint();
        Shell.Calls.clear();
    }
    if (Form.QvCalendar->Day() != Day)
        State.SkipWithError("the click did not reach the calendar");
}

void BM_ClickAnotherDay(benchmark::State &State) {
    ClickAnotherDay(State, false);
}
BENCHMARK(BM_ClickAnotherDay)->Unit(benchmark::kMillisecond);

void BM_ClickAnotherDayInTheSystemZone(benchmark::State &State) {
    ClickAnotherDay(State, true);
}
BENCHMARK(BM_ClickAnotherDayInTheSystemZone)->Unit(benchmark::kMillisecond);

// The true-phase texts that each phase display makes: the month's phases, the four captions'
// texts and the large picture's, month after month.
void BM_TruePhaseTexts(benchmark::State &State) {
    const TZoneOffsetAt Zone = [](TDateTime) { return 1.0L; };
    int Month = 0;
    for (auto _ : State) {
        Month = Month % 12 + 1;
        const std::vector<TLocalPhase> Phases = TruePhasesAround(2000, Month, Zone);
        for (int P = 0; P < 4; ++P)
            benchmark::DoNotOptimize(
                TruePhaseCaptionText(static_cast<TMoonPhase>(P), 2000, Month, {15}, Phases));
        benchmark::DoNotOptimize(MoonDayText(2000, Month, 15, Zone));
    }
}
BENCHMARK(BM_TruePhaseTexts)->Unit(benchmark::kMicrosecond);

// Creating the window with its controls, the preferences and the first display, up to its
// first paint.
void BM_StartUpToFirstPaint(benchmark::State &State) {
    for (auto _ : State) {
        TRecordingShell Shell;
        auto Form = std::make_unique<TForm1>();
        Form->show();
        Form->repaint();
        State.PauseTiming();
        Form.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstPaint)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    TApplication LunaroApplication;
    LunaroApplication.SetTitle(QStringLiteral("Lunaro 2.0"));
    QTemporaryDir WorkDir;
    QDir::setCurrent(WorkDir.path());
    QFile Preferences(QStringLiteral("lupref.ini"));
    if (Preferences.open(QIODevice::WriteOnly))
        Preferences.write("59\r\n-18\r\n1\r\n12\r\n0\r\n1\r\n0\r\n00\r\n00\r\n0\r\n");
    Preferences.close();
    SetClock([] { return EncodeDate(2000, 2, 15) + 0.5; });
    SetMessageHandler([](const QString &, const QString &) {});

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
