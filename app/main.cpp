#include "platform/Application.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication App(argc, argv);
    TApplication LunaroApp;
    LunaroApp.Initialize();
    LunaroApp.SetTitle(QStringLiteral("Lunaro 2.0"));
    QWidget Window;
    Window.setWindowTitle(QStringLiteral("Lunaro 2.0"));
    Window.setFixedSize(632, 446);
    LunaroApp.SetMainForm(&Window);
    return LunaroApp.Run();
}
