// The main window's creation, its start-up handler and the date selection: the year and month
// lists and the calendar's change handler with the rise and set captions.
#include "app/Icons.h"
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

namespace {
const char *const DayError = "Day error, please choose day manually";

// The number in the selected item of a list, 0 when none is selected.
int SelectedNumber(const TListBox *List) {
    const int Index = List->ItemIndex();
    return Index < 0 ? 0 : List->Items(Index).toInt();
}

// The locale's long time format without its time-zone part.
QString TimeFormatWithoutZone() {
    const QString Format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString Result;
    bool Quoted = false;
    for (QChar C : Format) {
        if (C == QLatin1Char('\''))
            Quoted = !Quoted;
        if (C == QLatin1Char('t') && !Quoted)
            continue;
        Result += C;
    }
    return Result.simplified();
}
} // namespace

TForm1::TForm1(QWidget *Parent) : QWidget(Parent) {
    setWindowTitle(QStringLiteral("Lunaro 2.0"));
    setWindowIcon(ProgramIcon());
    // A fixed single border with the system menu and its close box only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(632, 446);
    // "MS Sans Serif", or the nearest narrow sans serif the system has.
    QFont FormFont;
    FormFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                          QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                          QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
                          QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans Condensed"),
                          QStringLiteral("DejaVu Sans")});
    FormFont.setStyleHint(QFont::SansSerif);
    FormFont.setPointSize(8);
    setFont(FormFont);
    if (const QScreen *Screen = QGuiApplication::primaryScreen())
        move(Screen->availableGeometry().center() - rect().center());

    BuildControls();
    NameControls();
    CreateTrayComponents();
    ConnectEvents();
    FitCaptions();
    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::ConnectEvents() {
    // A click into the calendar runs the phase display twice: the calendar raises OnClick before
    // it applies the clicked day, so Button1Click first shows the day selected so far; applying
    // the day raises OnChange, and CalendarChange runs Button1Click again for the new day when
    // the calendar shows the month list's month.
    QvCalendar->OnChange = [this](QObject *Sender) { CalendarChange(Sender); };
    QvCalendar->OnClick = [this](QObject *Sender) { Button1Click(Sender); };
    Button1->OnClick = [this](QObject *Sender) { Button1Click(Sender); };
    ListBox1->OnClick = [this](QObject *Sender) { ListBox1Click(Sender); };
    ListBox2->OnClick = [this](QObject *Sender) { ListBox2Click(Sender); };
    ListBox3->OnClick = [this](QObject *Sender) { ListBox3Click(Sender); };
    ListLat1->OnClick = [this](QObject *Sender) { ListLat1Click(Sender); };
    ListLat2->OnClick = [this](QObject *Sender) { ListLat2Click(Sender); };
    ListLong1->OnClick = [this](QObject *Sender) { ListLong1Click(Sender); };
    ListLong2->OnClick = [this](QObject *Sender) { ListLong2Click(Sender); };
    Checksommar->OnClick = [this](QObject *Sender) { ChecksommarClick(Sender); };
    Check05->OnClick = [this](QObject *Sender) { Check05Click(Sender); };
    Checkfiske->OnClick = [this](QObject *Sender) { CheckfiskeClick(Sender); };
    ButtonSpara->OnClick = [this](QObject *Sender) { ButtonSparaClick(Sender); };
    Buttonweek->OnClick = [this](QObject *Sender) { ButtonweekClick(Sender); };
    Button2->OnClick = [this](QObject *Sender) { Button2Click(Sender); };
    Button3->OnClick = [this](QObject *Sender) { Button3Click(Sender); };
    map->OnMouseMove = [this](QObject *Sender, TShiftState Shift, int X, int Y) {
        mapMouseMove(Sender, Shift, X, Y);
    };
    map->OnClick = [this](QObject *Sender) { mapClick(Sender); };
    Timer1->OnTimer = [this](QObject *Sender) { Timer1Timer(Sender); };
    Timer2->OnTimer = [this](QObject *Sender) { Timer2Timer(Sender); };
    Timer3->OnTimer = [this](QObject *Sender) { Timer3Timer(Sender); };
    Timer4->OnTimer = [this](QObject *Sender) { Timer4Timer(Sender); };
}

void TForm1::FormCreate(QObject *Sender) {
    // Selecting from code runs no click handler; the year list stays unselected so that the
    // first phase display brings it into line with the calendar.
    ListLat1->SetItemIndex(0);
    ListLong1->SetItemIndex(0);
    ListLat2->SetItemIndex(0);
    ListLong2->SetItemIndex(0);
    ListBox2->SetItemIndex(0);
    LoadPreferences(Sender);
    ShownToday = DateOf(Now());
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
        ShowRiseSetTimes();
        NotifyCalendarSelection(QvCalendar);
        if (M == QvCalendar->Month()) {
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
    return QLocale::system().toString(Time, TimeFormatWithoutZone());
}

void TForm1::ShowRiseSetTimes() {
    uppgang->SetCaption(FormatRiseSet(QvCalendar->MoonRise()));
    nedgang->SetCaption(FormatRiseSet(QvCalendar->MoonSet()));
    soluppgang->SetCaption(FormatRiseSet(QvCalendar->SunRise()));
    solnedgang->SetCaption(FormatRiseSet(QvCalendar->SunSet()));
}
