// The phase display: the month scan with its phase-day labels and good-fishing marks, the target
// picture, the tray icon, and the picture animation.
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "tray/TrayIcon.h"

#include <functional>

namespace {
// The good-fishing mark of a day with level R: 1 set, 0 clear, -1 leave as it is.
int MarkRule(long double R, bool Waxing) {
    if (R < 679 && Waxing)
        return 1;
    if (R < 2035 && Waxing)
        return 1;
    if (R < 2713 && Waxing)
        return 1;
    if (R < 679 && !Waxing)
        return 0;
    if (R < 1735 && !Waxing)
        return 0;
    if (R < 2713 && !Waxing)
        return 1;
    if (R < 3495)
        return 1;
    if (R < 4069)
        return 0;
    if (R < 7459)
        return 0;
    if (R < 8414)
        return 0;
    if (R < 9492)
        return 1;
    if (R < 10000)
        return 1;
    return -1;
}

// Offers day D to a phase-day label: an empty label takes it; a label with one day N takes it
// as a second day when D is not the day after N and SecondDayAllowed(N) holds.
void OfferDay(TLabel *Label, int D, const std::function<bool(int N)> &SecondDayAllowed) {
    const QString Text = Label->Caption();
    if (Text.isEmpty()) {
        Label->SetCaption(QString::number(D));
        return;
    }
    bool IsNumber = false;
    const int N = Text.toInt(&IsNumber);
    if (IsNumber && D != N + 1 && SecondDayAllowed(N))
        Label->SetCaption(Text + QStringLiteral(", ") + QString::number(D));
}
} // namespace

void TForm1::Button1Click(QObject *) {
    // Until FormCreate has filled the picture table (a check box restored from the preferences
    // can get here early) there is nothing to display; the start-up refresh follows.
    if (!PhasePictures[1])
        return;
    HidePhasePictures();
    ReadSelectedDate();
    const bool FirstDisplay = ListBox1->ItemIndex() == -1;
    if (FirstDisplay)
        AlignDateLists();

    // The levels of the selected day and of the next (at a month's end, the next month's first).
    const long double pT = PhaseLevel(PhaseDate);
    PhaseDate.Day = static_cast<uint16_t>(SelDay + 1);
    const long double pN = PhaseLevel(PhaseDate);
    TargetPicture = 1;
    const int N = MonthScanLength(SelMonth);
    ScanMonth(N);
    TargetPicture = ChooseTargetPicture(pT, pN);
    if (!Checkfiske->Checked())
        ClearMarks(N);

    ShowTruePhases();
    ShowMoonView();
    if (FirstDisplay || HiddenToTray == 1)
        ShowTrayPhase(PictureNumberOf(TargetPicture), EncodeDate(SelYear, SelMonth, SelDay));
    Timer1->SetEnabled(true);
}

void TForm1::HidePhasePictures() {
    for (int Index = 1; Index <= 31; ++Index)
        PhasePictures[static_cast<size_t>(Index)]->SetVisible(false);
}

void TForm1::ReadSelectedDate() {
    SelDay = static_cast<uint16_t>(QvCalendar->Day());
    SelMonth = static_cast<uint16_t>(QvCalendar->Month());
    SelYear = static_cast<uint16_t>(QvCalendar->Year());
    PhaseDate = TPhaseDate{SelDay, SelMonth, SelYear};
}

// The first display brings the year and month lists into line with the calendar: the year list
// stops at "2400" for later (and earlier) years, the month list at "12". Selecting from code runs
// no click handler.
void TForm1::AlignDateLists() {
    int Year = 0;
    while (Year + 1 < ListBox1->Count() && ListBox1->Items(Year).toInt() != SelYear &&
           ListBox1->Items(Year).toInt() < 2400)
        ++Year;
    ListBox1->SetItemIndex(Year);
    int Month = 0;
    while (Month + 1 < ListBox2->Count() && ListBox2->Items(Month).toInt() != SelMonth &&
           ListBox2->Items(Month).toInt() < 12)
        ++Month;
    ListBox2->SetItemIndex(Month);
}

// Days 1..N of the selected month: the four phase-day labels and, with the good-fishing box
// checked, each day's mark.
void TForm1::ScanMonth(int N) {
    newmoon->SetCaption(QString());
    fullmoon->SetCaption(QString());
    firstq->SetCaption(QString());
    lastq->SetCaption(QString());
    const bool MarkDays = Checkfiske->Checked();

    for (int D = 1; D <= N; ++D) {
        PhaseDate.Day = static_cast<uint16_t>(D);
        const long double R = PhaseLevel(PhaseDate);
        // The next day's level; on the last two scanned days it is the day's own.
        if (D + 1 < N)
            PhaseDate.Day = static_cast<uint16_t>(D + 1);
        const long double S = PhaseLevel(PhaseDate);
        const bool Waxing = R < S;

        if (MarkDays) {
            const int Mark = MarkRule(R, Waxing);
            if (Mark >= 0)
                QvCalendar->SetMark(D, Mark == 1);
        }

        const auto NotAdjacent = [](int) { return true; };
        const auto MoreThan20DaysLater = [D](int First) { return D - First > 20; };
        if (R < 500)
            OfferDay(newmoon, D, NotAdjacent);
        if (R > 4290 && R < 5005 && R <= S)
            OfferDay(firstq, D, MoreThan20DaysLater);
        if (R > 9620)
            OfferDay(fullmoon, D, NotAdjacent);
        if (R > 4290 && R < 5005 && R >= S)
            OfferDay(lastq, D, MoreThan20DaysLater);
    }
}

// Without the good-fishing box no scanned day is marked; days after N keep their marks.
void TForm1::ClearMarks(int N) {
    for (int Day = 1; Day <= N; ++Day)
        QvCalendar->SetMark(Day, false);
}

void TForm1::Timer1Timer(QObject *) {
    if (!FormComplete || !PhasePictures[1])
        return;
    HidePhasePictures();
    if (CurrentPicture < TargetPicture)
        ++CurrentPicture;
    else if (CurrentPicture > TargetPicture)
        --CurrentPicture;
    if (CurrentPicture > 31)
        CurrentPicture = 1;
    if (CurrentPicture < 1)
        CurrentPicture = 31;
    PhasePictures[static_cast<size_t>(CurrentPicture)]->SetVisible(true);
    if (CurrentPicture == TargetPicture) {
        Timer1->SetEnabled(false);
        // A refresh while living in the notification area leaves the window hidden.
        if (HiddenToTray == 1)
            Traymoon->HideApplication();
    }
}
