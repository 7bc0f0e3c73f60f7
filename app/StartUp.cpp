// The main window's creation, its start-up handler and the date selection: the year and month
// lists and the calendar's change handler with the rise and set captions.
#include "app/Icons.h"
#include "app/TimeOfDayFormat.h"
#include "app/lunaro2Unit.h"
#include "astro/TimeFunc.h"
#include "calendar/QvCal.h"
#include "calendar/QvCalAccessible.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/PopupMenu.h"
#include "tray/TrayIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QTime>
#include <cmath>
#include <exception>
#include <utility>

namespace {
const char *const DayError = "Day error, please choose day manually";

// The number in the selected item of a list, 0 when none is selected.
int SelectedNumber(const TListBox *List) {
    const int Index = List->ItemIndex();
    return Index < 0 ? 0 : List->Items(Index).toInt();
}

} // namespace

TForm1::TForm1(QWidget *Parent, TPreferenceFile Preferences)
    : QWidget(Parent), Preferences(std::move(Preferences)) {
    setWindowTitle(QStringLiteral("Lunaro 2.0"));
    setWindowIcon(ProgramIcon());
    // A fixed single border with the system menu and its close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(632, 446);
    // The window's font: Liberation Sans 8 points (Debian's fonts-liberation2), a sans serif with
    // Arial's widths, in which every text of the layout fits. Without it a family of the same
    // widths, else DejaVu Sans; FitCaptions narrows or shrinks what would not fit then.
    QFont FormFont;
    FormFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                          QStringLiteral("Arial"), QStringLiteral("Helvetica"),
                          QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans")});
    FormFont.setStyleHint(QFont::SansSerif);
    FormFont.setPointSize(8);
    setFont(FormFont);
    if (const QScreen *Screen = QGuiApplication::primaryScreen())
        move(Screen->availableGeometry().center() - rect().center());

    BuildControls();
    // The phase pictures show one at a time: only the shown one keeps its pixels.
    for (int N = 1; N <= 28; ++N)
        Image(N)->ReleaseWhenHidden = true;
    NameControls();
    CreateTrayComponents();
    CreateHolidayMenu();
    ConnectEvents();
    FitCaptions();
    FormCreate(this);
    // Not shown yet: the marker's blink waits for the window.
    FollowMarkerBlink();
    FormComplete = true;
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(QObject *Sender) {
    // The window shows rise and set converged to the second.
    QvCalendar->SetConvergedEvents(true);
    // Selecting from code runs no click handler; the year list stays unselected so that the
    // first phase display brings it into line with the calendar.
    ListLat1->SetItemIndex(0);
    ListLong1->SetItemIndex(0);
    ListLat2->SetItemIndex(0);
    ListLong2->SetItemIndex(0);
    ListBox2->SetItemIndex(0);
    // Today as the calendar started on it, before a message of the loading may keep the start
    // open past midnight.
    ShownToday = DateOf(QvCalendar->SelectedDate());
    LoadPreferences(Sender);
    HiddenToTray = 0;
    for (int Index = 1; Index <= 31; ++Index)
        PhasePictures[static_cast<size_t>(Index)] = Image(PictureNumberOf(Index));
    CurrentPicture = 1;
    HidePhasePictures();
    Button1Click(Sender);
    mapClick(Sender);
}

void TForm1::CalendarChange(QObject *Sender) {
    UpdateCalendarInZone();
    const int M = SelectedNumber(ListBox2);
    try {
        // While the window is made, the place is set last and shows the times for itself: times
        // before it would be computed for a place not chosen yet.
        if (FormComplete)
            ShowRiseSetTimes();
        NotifyCalendarSelection(QvCalendar);
        // The phase display follows the day while the calendar shows the month list's month, and
        // also once a click has brought the display to the calendar's month after its keys left
        // the list's: the click refreshes it before the calendar applies the clicked day, so the
        // clicked day is shown only from here.
        if (M == QvCalendar->Month() || SelMonth == QvCalendar->Month()) {
            SelDay = static_cast<uint16_t>(QvCalendar->Day());
            SelMonth = static_cast<uint16_t>(QvCalendar->Month());
            SelYear = static_cast<uint16_t>(QvCalendar->Year());
            Button1Click(Sender);
        }
    } catch (const std::exception &) {
        ShowMessage(QString::fromLatin1(DayError));
    }
}

void TForm1::ListBox1Click(QObject *Sender) {
    try {
        QvCalendar->SetYear(SelectedNumber(ListBox1));
        CalendarChange(Sender);
    } catch (const std::exception &) {
        ShowMessage(QString::fromLatin1(DayError));
    }
}

void TForm1::ListBox2Click(QObject *Sender) {
    const int M = SelectedNumber(ListBox2);
    try {
        // Keep the day inside the new month; 29 February is reached through the calendar only.
        if (QvCalendar->Day() > 30 && (M == 4 || M == 6 || M == 9 || M == 11)) {
            QvCalendar->SetDay(30);
            QvCalendar->SetMonth(M);
        }
        if (QvCalendar->Day() > 28 && M == 2) {
            QvCalendar->SetDay(28);
            QvCalendar->SetMonth(M);
        }
        QvCalendar->SetMonth(M);
        CalendarChange(Sender);
    } catch (const std::exception &) {
        ShowMessage(QString::fromLatin1(DayError));
    }
}

QString TForm1::FormatRiseSet(TDateTime Value) {
    if (IsNoEvent(Value) || !std::isfinite(Value))
        return QStringLiteral("--:--:--");
    // The time of day, rounded to the millisecond and shown to the second.
    constexpr long long MSecsPerDay = 86400000;
    // A TDateTime is a linear day count: its time of day is the fraction above its whole day.
    const double Fraction = TimeOf(Value);
    const long long MSecs = std::llround(Fraction * MSecsPerDay) % MSecsPerDay;
    const QTime Time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(MSecs));
    return QLocale().toString(Time, TimeOfDayFormat(QLocale()));
}

void TForm1::ShowRiseSetTimes() {
    uppgang->SetCaption(FormatRiseSet(QvCalendar->MoonRise()));
    nedgang->SetCaption(FormatRiseSet(QvCalendar->MoonSet()));
    soluppgang->SetCaption(FormatRiseSet(QvCalendar->SunRise()));
    solnedgang->SetCaption(FormatRiseSet(QvCalendar->SunSet()));
}
