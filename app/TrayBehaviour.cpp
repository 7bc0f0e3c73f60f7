// Hiding to and opening from the notification area, the two Exit commands and the hourly refresh.
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "tray/ShellNotify.h"
#include "tray/TrayIcon.h"

#include <QPointer>

namespace {
// Whether the icon sits in a notification area that the user can reach. The Qt shell keeps an
// icon even without a notification area (to show it when one appears), so the shell is asked
// whether there is one.
bool TrayReachable(TTrayIcon &Icon) {
    return Icon.IconVisible() && Icon.ModifyIcon() && CurrentShell().AreaAvailable();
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
    // The shell says when the notification area comes or goes; nothing is polled.
    QPointer<TForm1> Form(this);
    CurrentShell().OnAreaChanged = [Form] {
        if (Form)
            Form->TrayAreaChanged();
    };
}

void TForm1::TrayAreaChanged() {
    if (HiddenToTray != 1 || CurrentShell().AreaAvailable())
        return;
    // The notification area went away (its host ended): the window could not be brought back
    // from there, so it shows minimized as Hide leaves it without one. The icon comes back
    // by itself when a notification area appears again.
    HiddenToTray = 0;
    if (Application) {
        Application->ShowMainForm = true;
        Application->ShowWindow(SW_SHOW);
    }
    showMinimized();
}

void TForm1::Open1Click(QObject *) {
    if (!FormComplete)
        return;
    Traymoon->HideApplication();
    Traymoon->ShowApplication();
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    HiddenToTray = 0;
}

// Closing the main window ends the program; the tray icons leave the notification area as the
// form destroys them.
void TForm1::Close1Click(QObject *) {
    if (!FormComplete)
        return;
    close();
}

void TForm1::Button3Click(QObject *) {
    close();
}

void TForm1::Timer2Timer(QObject *Sender) {
    if (!FormComplete)
        return;
    // At midnight today moves on. A selection still on the day shown as today follows it, with
    // the lists and the tray icon; a day the user chose elsewhere stays chosen. A clock beyond
    // the calendar's last day keeps that day as today.
    const TDateTime When = TQvCalendar::NearestShownDate(Now());
    const TDateTime Today = DateOf(When);
    const bool FollowToday =
        Today != ShownToday && DateOf(QvCalendar->SelectedDate()) == ShownToday;
    ShownToday = Today;
    if (FollowToday) {
        // The lists first, from code (no click handler), so that the calendar's change event
        // finds its month there and refreshes the phase display for the new day.
        int Year = 0, Month = 0, Day = 0;
        DecodeDate(When, Year, Month, Day);
        for (int I = 0; I < ListBox1->Count(); ++I)
            if (ListBox1->Items(I).toInt() == Year)
                ListBox1->SetItemIndex(I);
        ListBox2->SetItemIndex(Month - 1);
        QvCalendar->SetDate(When);
    }
    Button1Click(Sender);
    CalendarChange(Sender);
    if (FollowToday)
        ShowTrayPhase(PictureNumberOf(TargetPicture), Today);
}
