#include "app/Entry.h"

#include "app/CommandLine.h"
#include "app/PreferenceLocation.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/Application.h"
#include "platform/Async.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/EndSignals.h"
#include "platform/Fonts.h"
#include "platform/SingleInstance.h"
#include "platform/SurfaceRelease.h"
#include "tray/ShellNotify.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPointer>
#include <chrono>
#include <cstdio>
#include <future>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {
// The work the start hands to the shared worker pool, waited for on every way out of the start:
// it uses the application object and caches of the program, which go before the pool does. Work
// that found no thread waits to be asked for, and nobody asks for it any more.
class TStartWork {
public:
    TStartWork() = default;
    TStartWork(const TStartWork &) = delete;
    TStartWork &operator=(const TStartWork &) = delete;
    ~TStartWork() {
        for (std::shared_future<void> &Work : FWork)
            if (Work.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
                Work.wait();
    }
    std::shared_future<void> Add(std::future<void> Work) {
        return FWork.emplace_back(Work.share());
    }

private:
    std::vector<std::shared_future<void>> FWork;
};

// Ends the process once the message loop has ended. By then everything the program keeps is
// written, and the system takes back the memory, the threads and the connections (the bus
// drops the program's names, the display its windows and tray icons) faster than the
// destructors of the window's controls, the fonts and the pool would. Builds that check for
// leaks end through the destructors.
void EndWithoutTeardown(int Result) {
#ifndef LUNARO_LEAK_CHECKS
    std::fflush(nullptr);
    _exit(Result);
#else
    (void)Result;
#endif
}
} // namespace

int LunaroMain(int argc, char *argv[], const std::function<void(TForm1 &)> &OnCreated) {
    QStringList Arguments;
    for (int I = 1; I < argc; ++I)
        Arguments << QString::fromLocal8Bit(argv[I]);
    const TCommandLine Line = ParseCommandLine(Arguments);
    if (!Line.Error.isEmpty()) {
        std::fprintf(stderr, "lunaro: %s\nTry 'lunaro --help' for more information.\n",
                     Line.Error.toLocal8Bit().constData());
        return 2;
    }
    if (Line.Help || Line.Version) {
        std::fputs((Line.Help ? HelpText() : VersionText()).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (const QString Missing = MissingDisplay(argc, argv); !Missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", Missing.toLocal8Bit().constData());
        return 1;
    }
    // The system's font configuration is read on the pool's thread while the application object
    // is made: the largest single cost of the start, on its critical path.
    TStartWork StartWork;
    const std::shared_future<void> FontConfiguration =
        StartWork.Add(QueueOnWorker([] { LoadFontConfiguration(); }));
    SendPixelsWithoutSharedMemory();
    // A display that cannot be opened ends the program with one line, where Qt would abort.
    std::optional<TDisplayOpening> Opening(std::in_place, argc, argv);
    QApplication App(argc, argv);
    Opening.reset();
    // One copy per desktop session: a later start on the same session bus (or, without one, of
    // the same user), once it has a display, brings the running copy's window back and ends
    // before it builds anything.
    QPointer<TForm1> Started; // the main window, once it is there
    TSingleInstance Instance(TSingleInstance::UserRuntimeDirectory(), QStringLiteral("lunaro"));
    Instance.BusName = QStringLiteral("org.lunaro.Lunaro");
    switch (Instance.Claim()) {
    case TSingleInstance::ciAnswered:
        return 0;
    case TSingleInstance::ciNoAnswer:
        std::fputs("lunaro: another copy is running but does not answer\n", stderr);
        return 1;
    case TSingleInstance::ciFirst:
    case TSingleInstance::ciUnavailable:
        break;
    }
    // A later start asks for the window as "Open" in the tray menu brings it; one that asks while
    // this copy still starts (a message box of the start may be open) sees the window show at
    // the end of the start.
    Instance.Serve([&Started](QObject *Sender) {
        if (Started)
            Started->Open1Click(Sender);
    });
    // SIGTERM (every desktop sends it at logout), SIGINT and SIGHUP end the program as "Exit"
    // does: the window closes and the icon leaves the notification area; nothing is saved. One
    // that comes while the window is still being made ends the start once it is made.
    TEndSignals EndSignals([&Started] {
        if (Started)
            Started->Close1Click(nullptr);
        else
            QCoreApplication::exit(0); // leaves a message box of the start
    });
    // Qt's font database is filled from that configuration on the pool (it is shared and
    // thread-safe), while the main thread builds the controls that need no font yet; the
    // window's first use of fonts waits for it. Before the application object goes.
    TStartWork FontWork;
    const TAwaitedFontLoading AwaitedFonts(FontWork.Add(QueueOnWorker([FontConfiguration] {
        FontConfiguration.wait();
        QFontDatabase::families();
    })));
    // The calendar opens on today: its place-independent astronomy comes after the fonts, before
    // the window needs it (which computes it itself if the thread has not come to it).
    StartWork.Add(TQvCalendar::PrefetchAstroData(Now()));
    // The tray icon's question to the bus is on its way while the window is built.
    CurrentShell().Prepare();
    TApplication LunaroApplication;
    LunaroApplication.Initialize();
    // The tool-window style on the application's owner window: no task-bar button.
    LunaroApplication.SetWindowLong(GWL_EXSTYLE, LunaroApplication.GetWindowLong(GWL_EXSTYLE) |
                                                     WS_EX_TOOLWINDOW);
    LunaroApplication.SetTitle(QStringLiteral("Lunaro 2.0"));
    // The desktop entry the program is installed with (packaging/lunaro.desktop).
    QGuiApplication::setDesktopFileName(QStringLiteral("lunaro"));
    TForm1 Form1(nullptr, FindPreferenceFile(ProcessPreferenceSearch(Line.PreferencesFolder)));
    LunaroApplication.SetMainForm(&Form1);
    // The form is stored visible: it shows at the end of its creation.
    Form1.show();
    Started = &Form1;
    if (EndSignals.Received()) {
        WaitForSurface(&Form1); // before the window goes with the teardown
        EndWithoutTeardown(0);
        return 0;
    }
    if (OnCreated)
        OnCreated(Form1);
    const int Result = LunaroApplication.Run();
    EndWithoutTeardown(Result);
    return Result;
}
