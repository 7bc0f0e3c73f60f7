#include "app/Entry.h"

#include "app/lunaro2Unit.h"
#include "platform/Application.h"

#include <QApplication>

int LunaroMain(int argc, char *argv[], const std::function<void(TForm1 &)> &OnCreated) {
    QApplication App(argc, argv);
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
