// TQvCalendar: a month calendar on the platform grid that owns the selected date, the place, the
// German state and the day marks, and computes the selected day's calendar, astronomical and
// holiday data.
#pragma once

#include "astro/DateUtils.h"
#include "astro/LocalDay.h"
#include "calendar/GermanStates.h"
#include "platform/Colors.h"
#include "platform/Grid.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <future>
#include <initializer_list>
#include <optional>

class QObject;

enum TCalendarDrawStyle : uint8_t { cdsColorGrid = 0, cdsMonoGrid = 1, cdsButtons = 2 };

enum TCalendarOption : uint8_t {
    coAutoDeleteMarks = 0,
    coCalcAstroData = 1,
    coCalcHolidays = 2,
    coGridLines = 3,
    coReadOnly = 4,
    coFrameSelection = 5,
    coShowMarks = 6,
    coUseCurrentDate = 7
};

// A set of TCalendarOption in one byte, bit n standing for the option of ordinal n.
class TCalendarOptions {
public:
    constexpr TCalendarOptions() = default;
    constexpr TCalendarOptions(std::initializer_list<TCalendarOption> Options) {
        for (TCalendarOption O : Options)
            Include(O);
    }
    static constexpr TCalendarOptions FromBits(uint8_t Bits) {
        TCalendarOptions Result;
        Result.FBits = Bits;
        return Result;
    }
    static constexpr TCalendarOptions All() { return FromBits(0xFF); }

    constexpr uint8_t Bits() const { return FBits; }
    constexpr bool Contains(TCalendarOption Option) const { return (FBits >> Option) & 1u; }
    constexpr TCalendarOptions &Include(TCalendarOption Option) {
        FBits = static_cast<uint8_t>(FBits | (1u << Option));
        return *this;
    }
    constexpr TCalendarOptions &Exclude(TCalendarOption Option) {
        FBits = static_cast<uint8_t>(FBits & ~(1u << Option));
        return *this;
    }
    constexpr TCalendarOptions With(TCalendarOption Option) const {
        return TCalendarOptions(*this).Include(Option);
    }
    constexpr TCalendarOptions Without(TCalendarOption Option) const {
        return TCalendarOptions(*this).Exclude(Option);
    }
    friend constexpr bool operator==(TCalendarOptions, TCalendarOptions) = default;

private:
    uint8_t FBits = 0;
};

enum TDayOfWeek : uint8_t {
    dowSunday = 0,
    dowMonday = 1,
    dowTuesday = 2,
    dowWednesday = 3,
    dowThursday = 4,
    dowFriday = 5,
    dowSaturday = 6
};

// The colours of the calendar's cell kinds; the calendar has one set for backgrounds and one for
// texts.
class TCalendarColors {
public:
    TColor Headers = clBtnFace;
    TColor Holiday = clWindow;
    TColor Marked = clAqua;
    TColor Selected = clHighlight;
    TColor Standard = clWindow;
    TColor Today = clWindow;
    TColor Weekend = clWindow;

    void Assign(const TCalendarColors &Source) { *this = Source; }
};

// What a cell is, as far as its look depends on it.
struct TCellKind {
    bool Header = false;        // the row of weekday names
    bool WeekendColumn = false; // Sunday's column, and Saturday's with SaturdayAsSunday
    bool Day = false;           // holds a day of the month
    bool Today = false;
    bool Current = false; // the grid's current cell: the selected day
    bool Holiday = false; // a public holiday (a holiday code above 0)
    bool Marked = false;  // a marked day, with coShowMarks
};

// How a cell is drawn: a filled rectangle, a push button, the selected day's pressed button with
// an inner rectangle, or a filled rectangle inside the selection frame.
enum TCellFace : uint8_t { cfFilled, cfButton, cfPressedButton, cfFramed };

struct TCellLook {
    TCellFace Face = cfFilled;
    TColor Background = clWindow; // the fill, or a pressed button's inner rectangle
    TColor Text = clWindowText;
    bool Bold = false;
    TColor Frame = clHighlight; // the outline of the frame or of the inner rectangle
};

// The look of a cell in the draw styles cdsColorGrid and cdsButtons (cdsMonoGrid draws text
// only). In the colour grid a day takes, by rising precedence, the Standard, Weekend, Today,
// Holiday and Marked colours, and the selected day the Selected ones, or with FrameSelection a
// frame around any of the others; header and button cells take the Headers colours with the
// Weekend text colour in weekend columns. Today and public holidays are bold.
TCellLook CellLook(TCalendarDrawStyle Style, bool FrameSelection, const TCellKind &Kind,
                   const TCalendarColors &Background, const TCalendarColors &Text);

// Holiday codes: public holidays above 0, other named days below 0, 0 for neither. The codes
// from hcFrauentag and from hcOstersonntagNamed on come from the rules by year only
// (TQvCalendar::HolidaysByYear).
enum THolidayCode : int32_t {
    hcNone = 0,
    hcNeujahr = 1,
    hcMaifeiertag = 2,
    hcTagDerDeutschenEinheit = 3,
    hcAllerheiligen = 4,
    hcErsterWeihnachtstag = 5,
    hcZweiterWeihnachtstag = 6,
    hcKarfreitag = 7,
    hcOstersonntag = 8,
    hcOstermontag = 9,
    hcChristiHimmelfahrt = 10,
    hcPfingstsonntag = 11,
    hcPfingstmontag = 12,
    hcFronleichnam = 13,
    hcHeiligeDreiKoenige = 14,
    hcMariaeHimmelfahrt = 15,
    hcReformationstag = 16,
    hcBussUndBettag = 17,
    hcFrauentag = 18,
    hcWeltkindertag = 19,
    hcTagDerBefreiung = 20,
    hcVolksaufstand = 21,

    hcMariaeLichtmess = -1,
    hcValentinstag = -2,
    hcWeiberfastnacht = -3,
    hcRosenmontag = -4,
    hcFastnacht = -5,
    hcAschermittwoch = -6,
    hcMariaeVerkuendigung = -7,
    hcPalmsonntag = -8,
    hcGruendonnerstag = -9,
    hcMuttertag = -10,
    hcPeterUndPaul = -11,
    hcMariaeGeburt = -12,
    hcErntedankfest = -13,
    hcMariaeEmpfaengnis = -14,
    hcSilvester = -15,
    hcErsterAdvent = -16,
    hcZweiterAdvent = -17,
    hcDritterAdvent = -18,
    hcVierterAdvent = -19,
    hcHeiligabend = -20,
    hcFruehlingsanfang = -21,
    hcSommeranfang = -22,
    hcHerbstanfang = -23,
    hcWinteranfang = -24,
    hcTotensonntag = -25,
    hcVolkstrauertag = -26,
    // Days that the rules by year do not count as public holidays where the other rules do,
    // kept as named days under their names.
    hcOstersonntagNamed = -27,
    hcPfingstsonntagNamed = -28,
    hcFronleichnamNamed = -29
};

// Number of entries of the holiday name tables.
inline constexpr int PublicHolidayCount = 21;
inline constexpr int OtherDayCount = 29;

class TQvCalendar : public TCustomGrid {
public:
    explicit TQvCalendar(QWidget *Parent = nullptr);
    ~TQvCalendar() override;
    TQvCalendar(const TQvCalendar &) = delete;
    TQvCalendar &operator=(const TQvCalendar &) = delete;

    // Date parts: index 1 year, 2 month, 3 day.
    int GetDatePart(int Index) const;
    void SetDatePart(int Index, int Value);
    int Year() const { return GetDatePart(1); }
    int Month() const { return GetDatePart(2); }
    int Day() const { return GetDatePart(3); }
    void SetYear(int Value) { SetDatePart(1, Value); }
    void SetMonth(int Value) { SetDatePart(2, Value); }
    void SetDay(int Value) { SetDatePart(3, Value); }
    // Selects the day of Value (kept with its time of day) in one step: nothing happens for the
    // day already selected; otherwise the change events follow, with the month and year steps
    // when they change.
    void SetDate(TDateTime Value);

    virtual int DaysThisMonth() const;
    // Recomputes the selected day's data; the event times are those of the selected calendar
    // day in the zone TimeZone hours east of Greenwich, in its local time.
    virtual void UpdateCalendar(double TimeZone);
    // The same for a zone whose offset changes during the selected day.
    void UpdateCalendar(const TDayOffset &Zone);

    // Properties.
    TCalendarColors *BackgroundColors() const { return FBackgroundColors; }
    void SetBackgroundColors(const TCalendarColors *Value);
    TCalendarColors *TextColors() const { return FTextColors; }
    void SetTextColors(const TCalendarColors *Value);
    TGermanState GermanState() const { return FGermanState; }
    void SetGermanState(TGermanState Value);
    TCalendarOptions CalendarOptions() const { return FCalendarOptions; }
    void SetCalendarOptions(TCalendarOptions Value);
    // With coCalcHolidays: whether the public holidays from 1990 on follow the law of each year
    // (days abolished, added or held once) instead of one set of rules for every year. Off
    // after construction.
    bool HolidaysByYear() const { return FHolidaysByYear; }
    void SetHolidaysByYear(bool Value);
    // With coCalcAstroData: whether the rise, transit and set of the selected day are converged
    // to the second (ConvergedLocalDayEvents) instead of the one correction step of
    // RiseTransitSet. Off after construction.
    bool ConvergedEvents() const { return FConvergedEvents; }
    void SetConvergedEvents(bool Value);
    TCalendarDrawStyle DrawStyle() const { return FDrawStyle; }
    void SetDrawStyle(TCalendarDrawStyle Value);
    float Latitude() const { return FLatitude; }
    void SetLatitude(float Value);
    float Longitude() const { return FLongitude; }
    void SetLongitude(float Value);
    bool SaturdayAsSunday() const { return FSaturdayAsSunday; }
    void SetSaturdayAsSunday(bool Value);
    TDayOfWeek StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(TDayOfWeek Value);

    // Marks of days 1..31; other days read false and are not stored.
    bool Marks(int Day) const;
    void SetMark(int Day, bool Value);

    // Data of the selected day.
    TDateTime SelectedDate() const { return FSelectedDate; }
    uint16_t DayNumber() const { return FDayNumber; }
    uint16_t DaysInMonth() const { return FDaysInMonth; }
    uint16_t WeekNumber() const { return FWeekNumber; }
    int32_t FirstCellDay() const { return FFirstCellDay; }
    const QString &HolidayName() const { return FHolidayName; }
    int32_t HolidayCode() const { return FHolidayCode; }
    // Holiday code of day 1..31 of the shown month as last painted; 0 for other days.
    int32_t Holidays(int Day) const;
    long double MoonDistanceKm() const { return Settled(FMoonDistanceKm); }
    long double SunDistanceKm() const { return Settled(FSunDistanceKm); }
    uint8_t PhaseClass() const { return Settled(FPhaseClass); }
    uint8_t Season() const { return FSeason; }
    uint8_t ZodiacSign() const { return FZodiacSign; }
    TDateTime MoonRise() const { return Settled(FMoonRise); }
    TDateTime MoonSet() const { return Settled(FMoonSet); }
    TDateTime MoonTransit() const { return Settled(FMoonTransit); }
    TDateTime SunRise() const { return Settled(FSunRise); }
    TDateTime SunSet() const { return Settled(FSunSet); }
    TDateTime SunTransit() const { return Settled(FSunTransit); }
    // Season days of the year of the last year step, as whole-day TDateTime numbers.
    int32_t WinterStart() const { return FWinterStart; }
    int32_t SpringStart() const { return FSpringStart; }
    int32_t SummerStart() const { return FSummerStart; }
    int32_t AutumnStart() const { return FAutumnStart; }

    // Holidays: the code of any date under the rules of State (a THolidayCode), the name of a
    // code, and Easter Sunday (0 when no date forms).
    int32_t HolidayCodeOf(TGermanState State, TDateTime Date) const;
    // The name of the holiday or named day of day 1..31 of the shown month under the calendar's
    // state; empty without coCalcHolidays and for days without a code. A day's tooltip shows it.
    QString DayHolidayName(int Day) const;
    // The day of the shown month in a cell, 0 for the header row and for cells outside the month.
    int CellDay(int ACol, int ARow) const;
    static QString HolidayNameOf(int32_t Code);
    static TDateTime EasterSunday(int Year);

    // Queues on the shared worker pool the part of the astronomy for Date that does not depend
    // on the place: the daily minima of the illuminated fraction of the day and its neighbours,
    // which also leave the Moon's places at 0h of those days remembered for rise and set. A
    // calendar that asks for them meanwhile waits for them instead of computing them again. The
    // returned future does not wait when it is destroyed; where no worker thread can be had, the
    // work runs when the future is waited for.
    static std::future<void> PrefetchAstroData(TDateTime Date);

    // The instant nearest to When on a day the calendar can show (0001-01-01 to 9999-12-31):
    // When itself, or its time of day on the first or the last of these days.
    static TDateTime NearestShownDate(TDateTime When);

    // Events, raised with the calendar as sender; OnClick is the grid's.
    std::function<void(QObject *Sender)> OnBeforeChange;
    std::function<void(QObject *Sender)> OnChange;
    std::function<void(QObject *Sender)> OnMonthChange;
    std::function<void(QObject *Sender)> OnYearChange;

protected:
    // Notification methods; each raises its event.
    virtual void BeforeChange();
    virtual void Change();
    virtual void MonthChange();
    virtual void YearChange();

    void PaintCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) override;
    bool CanSelectCell(int ACol, int ARow) override;
    void Click() override;
    void KeyDown(uint16_t &Key, TShiftState Shift) override;
    void WMSize(int ClientWidth, int ClientHeight) override;
    bool event(QEvent *Event) override;

private:
    QString CellText(int ACol, int ARow) const;
    void ChangeMonth(int Delta);
    void DrawButton(TCanvas &Canvas, TRect Rect, bool Pressed);
    // The kind of the cell being painted; writes the day's holiday code (see Holidays).
    TCellKind PaintedCellKind(int ACol, int ARow, const QString &Text);
    // Draws the cell's face as Look says; leaves the canvas's font as the text needs it.
    void DrawCellFace(TCanvas &Canvas, TRect &Rect, const TCellLook &Look);

    void CalcMoonData(TDateTime Date, const TDayOffset &Zone);
    void CalcSunData(TDateTime Date, const TDayOffset &Zone);
    // The astronomy of the last UpdateCalendar, computed when it is first read: the setters of
    // a start or of a new place each update the calendar, and only the last update is read.
    void SettleAstroData() const;
    // Value, once what is pending is computed.
    template <class T> const T &Settled(const T &Value) const {
        SettleAstroData();
        return Value;
    }
    void KeepAstroDataOfPlace();
    long double MinDailyIllumination(TDateTime Date) const;
    uint8_t SeasonOf(TDateTime Date) const;
    uint8_t ZodiacSignOf(TDateTime Date) const;
    void CalcSeasonDays();

    int32_t FAutumnStart = 0;
    TCalendarColors *FBackgroundColors = nullptr;
    TGermanState FGermanState = gsBaden_Wuerttemberg;
    TCalendarOptions FCalendarOptions;
    bool FHolidaysByYear = false;
    bool FConvergedEvents = false;
    TDateTime FSelectedDate = 0;
    uint16_t FDayNumber = 0;
    uint16_t FDaysInMonth = 0;
    TCalendarDrawStyle FDrawStyle = cdsColorGrid;
    QString FHolidayName;
    int32_t FHolidayCode = 0;
    int32_t FHolidays[32] = {}; // days 1..31
    float FLongitude = 0;
    float FLatitude = 0;
    bool FMarks[32] = {}; // days 1..31
    int32_t FFirstCellDay = 0;
    long double FMoonDistanceKm = 0;
    uint8_t FPhaseClass = 0;
    TDateTime FMoonRise = 0;
    TDateTime FMoonSet = 0;
    TDateTime FMoonTransit = 0;
    bool FSaturdayAsSunday = false;
    uint8_t FSeason = 0;
    int32_t FSpringStart = 0;
    TDayOfWeek FStartOfWeek = dowSunday;
    int32_t FSummerStart = 0;
    long double FSunDistanceKm = 0;
    TDateTime FSunRise = 0;
    TDateTime FSunSet = 0;
    TDateTime FSunTransit = 0;
    // The day and zone of an update whose astronomy is still to be computed.
    struct TPendingAstro {
        TDateTime Date = 0;
        TDayOffset Zone;
    };
    std::optional<TPendingAstro> FPendingAstro;
    TCalendarColors *FTextColors = nullptr;
    bool Updating = false;
    uint16_t FWeekNumber = 0;
    int32_t FWinterStart = 0;
    uint8_t FZodiacSign = 0;

    // Remembered results of the astronomy library, which depend only on their arguments: the
    // three events in UT of the Moon and of the Sun for the last few UT days and places asked
    // for, and the distances of the last instant. (The daily minima of the illuminated fraction
    // are kept for the process.)
    struct TUniversalEvents {
        bool Valid = false;
        TDateTime When = 0;
        float Latitude = 0;
        float Longitude = 0;
        TDateTime Events[3] = {}; // by TRiseSetEvent
        bool Holds(TDateTime W, float Lat, float Lon) const {
            return Valid && When == W && Latitude == Lat && Longitude == Lon;
        }
    };
    struct TEventDays {
        TUniversalEvents Days[4];
        size_t Next = 0;
    };
    struct TDistance {
        bool Valid = false;
        TDateTime When = 0;
        long double Value = 0;
    };
    const TUniversalEvents &UniversalEvents(bool IsSun, TDateTime When);
    // Rise, set and transit of the selected local day, by TRiseSetEvent.
    void LocalEvents(bool IsSun, TDateTime Date, const TDayOffset &Zone, TDateTime (&Out)[3]);
    TEventDays FMoonDays;
    TEventDays FSunDays;
    // The converged events of the last few local days, zones and places asked for.
    struct TConvergedDay {
        bool Valid = false;
        TDateTime LocalDay = 0;
        TDayOffset Zone;
        float Latitude = 0;
        float Longitude = 0;
        TDateTime Events[3] = {}; // by TRiseSetEvent, local time
        bool Holds(TDateTime Day, const TDayOffset &Z, float Lat, float Lon) const {
            return Valid && LocalDay == Day && Zone.Before == Z.Before && Zone.After == Z.After &&
                   Zone.Change == Z.Change && Latitude == Lat && Longitude == Lon;
        }
    };
    struct TConvergedDays {
        TConvergedDay Days[4];
        size_t Next = 0;
    };
    const TConvergedDay &ConvergedDay(bool IsSun, TDateTime LocalDay, const TDayOffset &Zone);
    TConvergedDays FConvergedMoon;
    TConvergedDays FConvergedSun;
    TDistance FMoonDistance;
    TDistance FSunDistance;
};
