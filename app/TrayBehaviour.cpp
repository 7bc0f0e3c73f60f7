// Hiding to and opening from the notification area, the two Exit commands and the hourly refresh.
#include "app/lunaro2Unit.h"
#include "tray/ShellNotify.h"
#include "tray/TrayIcon.h"

#include <QSystemTrayIcon>

namespace {
// Whether the icon sits in a notification area that the user can reach. The Qt shell keeps an
// icon even without a notification area (to show it when one appears), so it is asked too.
bool TrayReachable(TTrayIcon &Icon) {
    if (!Icon.IconVisible() || !Icon.ModifyIcon())
        return false;
    return &CurrentShell() != &QtShell() || QSystemTrayIcon::isSystemTrayAvailable();
}
} // namespace

void TForm1::Button2Click(QObject *) {
    // Without a notification area a hidden window could not be brought back: minimize instead.
    if (!TrayReachable(*Traymoon)) {
        showMinimized();
        return;
    }
    HiddenToTray = 1;
    Traymoon->HideApplication();
}

void TForm1::Open1Click(QObject *) {
    Traymoon->HideApplication();
    Traymoon->ShowApplication();
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    HiddenToTray = 0;
}

// Closing the main window ends the program; the tray icons leave the notification area as the
// form destroys them.
void TForm1::Close1Click(QObject *) {
    close();
}

void TForm1::Button3Click(QObject *) {
    close();
}

void TForm1::Timer2Timer(QObject *Sender) {
    Button1Click(Sender);
    CalendarChange(Sender);
}
