#include "app/Entry.h"

#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/Application.h"
#include "platform/Async.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QFontDatabase>
#include <future>

namespace {
// Fills Qt's font database on a worker thread (it is shared and thread-safe), while the main
// thread builds the controls that need no font yet.
std::future<void> PrepareFonts() {
    return StartOnWorker([] { QFontDatabase::families(); });
}
} // namespace

int LunaroMain(int argc, char *argv[], const std::function<void(TForm1 &)> &OnCreated) {
    // The calendar opens on today: its place-independent astronomy is computed meanwhile.
    const std::future<void> AstroData = TQvCalendar::PrefetchAstroData(Now());
    QApplication App(argc, argv);
    const std::future<void> Fonts = PrepareFonts();
    TApplication LunaroApplication;
    LunaroApplication.Initialize();
    // The tool-window style on the application's owner window: no task-bar button.
    LunaroApplication.SetWindowLong(GWL_EXSTYLE, LunaroApplication.GetWindowLong(GWL_EXSTYLE) |
                                                     WS_EX_TOOLWINDOW);
    LunaroApplication.SetTitle(QStringLiteral("Lunaro 2.0"));
    TForm1 Form1;
    LunaroApplication.SetMainForm(&Form1);
    // The form is stored visible: it shows at the end of its creation.
    Form1.show();
    if (OnCreated)
        OnCreated(Form1);
    return LunaroApplication.Run();
}
