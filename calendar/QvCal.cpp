// TQvCalendar: construction, the date properties and their notifications, the options, the marks
// and the recomputation of the selected day.
#include "calendar/QvCal.h"

#include "astro/TimeFunc.h"
#include "calendar/QvUtils.h"
#include "platform/Clock.h"

#include <QLocale>
#include <cmath>
#include <exception>

TQvCalendar::TQvCalendar(QWidget *Parent) : TCustomGrid(Parent) {
    FBackgroundColors = new TCalendarColors;
    FTextColors = new TCalendarColors;

    SetColCount(7);
    SetGridLineWidth(1);

    FBackgroundColors->Headers = clBtnFace;
    FBackgroundColors->Holiday = clWindow;
    FBackgroundColors->Marked = clAqua;
    FBackgroundColors->Selected = clHighlight;
    FBackgroundColors->Standard = clWindow;
    FBackgroundColors->Today = clWindow;
    FBackgroundColors->Weekend = clWindow;

    // The reference place of the state, stored without the setters.
    FGermanState = gsNordrhein_Westfalen;
    FLatitude = 51.6f;
    FLongitude = -7.5f;

    FDrawStyle = cdsColorGrid;
    SetFixedCols(0);
    SetFixedRows(1);

    FCalendarOptions = TCalendarOptions::All().Without(coReadOnly);

    FTextColors->Headers = clBtnText;
    FTextColors->Holiday = clRed;
    FTextColors->Marked = clWindowText;
    FTextColors->Selected = clHighlightText;
    FTextColors->Standard = clWindowText;
    FTextColors->Today = clBlue;
    FTextColors->Weekend = clMaroon;

    SetDefaultDrawing(true);
    SetOptions(GridOption(goFixedVertLine) | GridOption(goFixedHorzLine) | GridOption(goVertLine) |
               GridOption(goHorzLine) | GridOption(goDrawFocusSelected));
    SetRowCount(7);
    resize(192, 115);
    // A hidden widget gets its resize event only when shown; the cells need their size now.
    WMSize(width(), height());

    // A clock beyond the days the calendar can show starts it on the nearest of them.
    FSelectedDate = NearestShownDate(Now());

    // Today may lie outside the years of the season algorithm (after 3000): the calendar still
    // starts on it, and the season days keep the values they have (none), as they do when a
    // date change reaches such a year.
    try {
        YearChange();
        CalcSeasonDays();
    } catch (const E_OutOfAlgorithRange &) {
    }
    UpdateCalendar(0);
}

TQvCalendar::~TQvCalendar() {
    delete FBackgroundColors;
    delete FTextColors;
}

TDateTime TQvCalendar::NearestShownDate(TDateTime When) {
    static const TDateTime FirstDay = EncodeDate(1, 1, 1);
    static const TDateTime LastDay = EncodeDate(9999, 12, 31);
    if (!std::isfinite(When))
        return FirstDay;
    if (When < FirstDay)
        return FirstDay + TimeOf(When);
    if (When >= LastDay + 1)
        return LastDay + TimeOf(When);
    return When;
}

int TQvCalendar::GetDatePart(int Index) const {
    int Y = 0, M = 0, D = 0;
    DecodeDate(FSelectedDate, Y, M, D);
    switch (Index) {
    case 1:
        return Y;
    case 2:
        return M;
    case 3:
        return D;
    default:
        return -1;
    }
}

void TQvCalendar::SetDatePart(int Index, int Value) {
    if (Value < 1)
        return;
    BeforeChange();
    int Y = 0, M = 0, D = 0;
    DecodeDate(FSelectedDate, Y, M, D);
    bool MonthChanged = false, YearChanged = false;
    switch (Index) {
    case 1:
        if (Value == Y)
            return;
        Y = Value;
        MonthChanged = YearChanged = true;
        break;
    case 2:
        if (Value > 12 || Value == M)
            return;
        M = Value;
        MonthChanged = true;
        break;
    case 3:
        if (Value > DaysThisMonth() || Value == D)
            return;
        D = Value;
        break;
    default:
        return;
    }
    // A date that does not exist (31 April, 29 February of a common year) leaves the date as it
    // was; the steps below still run.
    TDateTime NewDate = 0;
    if (TryEncodeDate(Y, M, D, NewDate))
        FSelectedDate = NewDate + TimeOf(Now());
    FCalendarOptions.Exclude(coUseCurrentDate);
    UpdateCalendar(0);
    Change();
    if (MonthChanged)
        MonthChange();
    if (YearChanged)
        YearChange();
}

int TQvCalendar::DaysThisMonth() const {
    return DaysPerMonth(Year(), Month());
}

void TQvCalendar::SetDate(TDateTime Value) {
    if (DateOf(Value) == DateOf(FSelectedDate))
        return;
    BeforeChange();
    bool MonthChanged = false, YearChanged = false;
    int NewY = 0, NewM = 0, NewD = 0, OldY = 0, OldM = 0, OldD = 0;
    if (TryDecodeDate(Value, NewY, NewM, NewD) && TryDecodeDate(FSelectedDate, OldY, OldM, OldD)) {
        MonthChanged = NewM != OldM;
        YearChanged = NewY != OldY;
    }
    FSelectedDate = Value;
    UpdateCalendar(0);
    Change();
    if (MonthChanged)
        MonthChange();
    if (YearChanged)
        YearChange();
}

void TQvCalendar::ChangeMonth(int Delta) {
    BeforeChange();
    try {
        int Y = 0, M = 0, D = 0;
        DecodeDate(FSelectedDate, Y, M, D);
        const int D0 = D;
        D = Delta > 0 ? DaysPerMonth(Y, M) : 1;
        // From the month's last (first) day one day forward (back) lands in the next (previous)
        // month; the day number is kept where that month is long enough.
        const TDateTime T = EncodeDate(Y, M, D) + Delta;
        DecodeDate(T, Y, M, D);
        const int Length = DaysPerMonth(Y, M);
        D = D0 < Length ? D0 : Length;
        SetDate(EncodeDate(Y, M, D) + TimeOf(Now()));
        MonthChange();
    } catch (const std::exception &) {
        // Swallows E_OutOfAlgorithRange from the season days of a year outside -1000..3000,
        // EConvertError from a step beyond the years 1..9999, and any error of the owner's
        // OnChange, OnMonthChange or OnYearChange run by SetDate. The step comes from a cursor
        // key at the month's edge, which has no caller to report to: it ends without notice,
        // without its trailing MonthChange, and the key handling goes on.
    }
}

void TQvCalendar::SetCalendarOptions(TCalendarOptions Value) {
    if (Value == FCalendarOptions)
        return;
    if (Value.Contains(coUseCurrentDate) && !FCalendarOptions.Contains(coUseCurrentDate))
        FSelectedDate = NearestShownDate(Now());
    const TGridOptions CellLines = GridOption(goVertLine) | GridOption(goHorzLine);
    if (Value.Contains(coGridLines) && !FCalendarOptions.Contains(coGridLines))
        SetOptions(Options() | CellLines);
    else if (!Value.Contains(coGridLines) && FCalendarOptions.Contains(coGridLines))
        SetOptions(Options() & ~CellLines);
    FCalendarOptions = Value;
    UpdateCalendar(0);
    repaint();
}

void TQvCalendar::SetStartOfWeek(TDayOfWeek Value) {
    if (Value == FStartOfWeek)
        return;
    FStartOfWeek = Value;
    UpdateCalendar(0);
}

bool TQvCalendar::Marks(int Day) const {
    return Day >= 1 && Day <= 31 ? FMarks[Day] : false;
}

void TQvCalendar::SetMark(int Day, bool Value) {
    if (Day < 1 || Day > 31)
        return;
    FMarks[Day] = Value;
    update();
}

int32_t TQvCalendar::Holidays(int Day) const {
    return Day >= 1 && Day <= 31 ? FHolidays[Day] : 0;
}

void TQvCalendar::BeforeChange() {
    if (OnBeforeChange)
        OnBeforeChange(this);
}

void TQvCalendar::Change() {
    if (OnChange)
        OnChange(this);
}

void TQvCalendar::MonthChange() {
    if (FCalendarOptions.Contains(coCalcHolidays))
        for (int &Code : FHolidays)
            Code = 0;
    if (FCalendarOptions.Contains(coAutoDeleteMarks))
        for (bool &Mark : FMarks)
            Mark = false;
    FDaysInMonth = static_cast<uint16_t>(DaysThisMonth());
    if (OnMonthChange)
        OnMonthChange(this);
}

void TQvCalendar::YearChange() {
    CalcSeasonDays();
    if (OnYearChange)
        OnYearChange(this);
}

void TQvCalendar::UpdateCalendar(double TimeZone) {
    UpdateCalendar(TDayOffset::Fixed(TimeZone));
}

void TQvCalendar::UpdateCalendar(const TDayOffset &Zone) {
    // Updating lets the current cell move through the read-only option; it is reset on every
    // way out, errors included.
    struct TUpdatingScope {
        bool &Flag;
        explicit TUpdatingScope(bool &F) : Flag(F) { Flag = true; }
        ~TUpdatingScope() { Flag = false; }
    } Scope(Updating);

    int Y = 0, M = 0, D = 0;
    DecodeDate(FSelectedDate, Y, M, D);
    FDayNumber = static_cast<uint16_t>(DayOfYear(FSelectedDate));
    FWeekNumber = static_cast<uint16_t>(WeekOfYear(FSelectedDate));
    FDaysInMonth = static_cast<uint16_t>(DaysThisMonth());
    FSeason = SeasonOf(FSelectedDate);
    if (FCalendarOptions.Contains(coCalcHolidays)) {
        FHolidayCode = HolidayCodeOf(FGermanState, FSelectedDate);
        FHolidayName = HolidayNameOf(FHolidayCode);
    } else {
        FHolidayName.clear();
    }
    FZodiacSign = ZodiacSignOf(FSelectedDate);
    if (FCalendarOptions.Contains(coCalcAstroData))
        FPendingAstro = TPendingAstro{FSelectedDate, Zone};
    // Day 1 lies in column K of the first week row.
    const int K = (DayOfWeek(EncodeDate(Y, M, 1)) - FStartOfWeek + 6) % 7;
    FFirstCellDay = 1 - K;
    MoveCurrent((D - FFirstCellDay) % 7, (D - FFirstCellDay) / 7 + 1);
    update();
}

QString TQvCalendar::CellText(int ACol, int ARow) const {
    if (ARow == 0) {
        // QLocale numbers the weekdays 1 = Monday .. 7 = Sunday.
        const int Weekday = (FStartOfWeek + ACol) % 7;
        return QLocale().dayName(Weekday == 0 ? 7 : Weekday, QLocale::ShortFormat);
    }
    const int N = ACol + FFirstCellDay + 7 * (ARow - 1);
    if (N < 1 || N > DaysThisMonth())
        return QString();
    return QString::number(N);
}

void TQvCalendar::WMSize(int ClientWidth, int ClientHeight) {
    SetDefaultColWidth((ClientWidth - 6 * GridLineWidth()) / 7);
    SetDefaultRowHeight((ClientHeight - 6 * GridLineWidth()) / 7);
}
