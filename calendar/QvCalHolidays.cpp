// TQvCalendar: the German public holidays and other named days, Easter, and the German state with
// its reference place.
#include "calendar/QvCal.h"

#include "calendar/QvUtils.h"

#include <initializer_list>

namespace {

// Names of the public holidays, codes 1..PublicHolidayCount (index 0 unused).
constexpr const char *PublicHolidayNames[PublicHolidayCount + 1] = {
    "",
    "Neujahr",
    "Maifeiertag",
    "Tag der deutschen Einheit",
    "Allerheiligen",
    "1. Weihnachtstag",
    "2. Weihnachtstag",
    "Karfreitag",
    "Ostersonntag",
    "Ostermontag",
    "Christi Himmelfahrt",
    "Pfingstsonntag",
    "Pfingstmontag",
    "Fronleichnam",
    "Heilige 3 Könige",
    "Mariä Himmelfahrt",
    "Reformationstag",
    "Buß- und Bettag",
    "Internationaler Frauentag",
    "Weltkindertag",
    "Tag der Befreiung",
    "Jahrestag 17. Juni 1953",
};

// Names of the other named days, codes -1..-OtherDayCount (index 0 unused).
constexpr const char *OtherDayNames[OtherDayCount + 1] = {
    "",
    "Mariä Lichtmeß",
    "Valentinstag",
    "Weiberfastnacht",
    "Rosenmontag",
    "Fastnacht",
    "Aschermittwoch",
    "Mariä Verkündigung",
    "Palmsonntag",
    "Gründonnerstag",
    "Muttertag",
    "Peter und Paul",
    "Mariä Geburt",
    "Erntedankfest",
    "Mariä Empfängnis",
    "Silvester",
    "1. Advent",
    "2. Advent",
    "3. Advent",
    "4. Advent",
    "Heiligabend",
    "Frühlingsanfang",
    "Sommmeranfang",
    "Herbstanfang",
    "Winteranfang",
    "Totensonntag",
    "Volkstrauertag",
    "Ostersonntag",
    "Pfingstsonntag",
    "Fronleichnam",
};

// Reference places of the states gsBaden_Wuerttemberg .. gsThueringen, in degrees (longitude
// east negative).
constexpr long double StateLatitudes[16] = {48.6L, 48.8L, 52.5L, 52.5L, 53.1L, 53.5L, 50.5L, 53.7L,
                                            53.1L, 51.6L, 50.2L, 49.2L, 51.0L, 52.0L, 54.3L, 51.0L};
constexpr long double StateLongitudes[16] = {-9.0L,  -11.5L, -13.4L, -13.4L, -8.8L, -10.0L,
                                             -8.7L,  -12.2L, -8.8L,  -7.5L,  -7.3L, -7.0L,
                                             -14.0L, -11.7L, -10.2L, -11.0L};

// Weekday numbers of DayOfWeek.
constexpr int Sunday = 1;
constexpr int Monday = 2;

// A set of states, gsNone included, one bit per TGermanState.
using TStates = uint32_t;

constexpr TStates StatesOf(std::initializer_list<TGermanState> States) {
    TStates Result = 0;
    for (TGermanState S : States)
        Result |= 1u << S;
    return Result;
}

// Every state and no state: the days of the whole country.
constexpr TStates Everywhere = (1u << (gsNone + 1)) - 1;
constexpr TStates Except(TStates States) {
    return Everywhere & ~States;
}

// The states of the Federal Republic before 3 October 1990, with Berlin, and the country.
constexpr TStates OldFederalStates = StatesOf(
    {gsBaden_Wuerttemberg, gsBayern, gsBerlin, gsBremen, gsHamburg, gsHessen, gsNiedersachsen,
     gsNordrhein_Westfalen, gsRheinland_Pfalz, gsSaarland, gsSchleswig_Holstein, gsNone});

// The day of a rule in its year: a date, or a number of days from one of the year's movable
// days.
enum TAnchor : uint8_t {
    anDate,          // Month, Day
    anEaster,        // Easter Sunday
    anRosenmontag,   // the Monday before Ash Wednesday
    anMuttertag,     // the second Sunday of May, or the first when the second is Pentecost
    anErntedankfest, // the first Sunday on or after 29 September
    anAdvent4        // the last Sunday on or before 24 December
};

struct TDayOfYear {
    TAnchor Anchor;
    int Month;
    int Day; // the day of the month for anDate, else the days from the anchor
};

constexpr TDayOfYear Fixed(int Month, int Day) {
    return {anDate, Month, Day};
}
constexpr TDayOfYear Easter(int Days) {
    return {anEaster, 0, Days};
}
constexpr TDayOfYear Rosenmontag(int Days) {
    return {anRosenmontag, 0, Days};
}
constexpr TDayOfYear Advent4(int Days) {
    return {anAdvent4, 0, Days};
}
constexpr TDayOfYear Muttertag{anMuttertag, 0, 0};
constexpr TDayOfYear Erntedankfest{anErntedankfest, 0, 0};

// The years in which a rule is in force.
struct TYears {
    int First;
    int Last;
};
constexpr TYears Always{0, 9999};
constexpr TYears From(int Year) {
    return {Year, 9999};
}
constexpr TYears Until(int Year) {
    return {0, Year};
}
constexpr TYears In(int Year) {
    return {Year, Year};
}

// A day, its code, and where and when it has that code.
struct THolidayRule {
    TDayOfYear Day;
    int32_t Code;
    TStates States = Everywhere;
    TYears Years = Always;
};

// The named days, the same in every state and year.
constexpr THolidayRule NamedDays[] = {
    {Fixed(2, 2), hcMariaeLichtmess},      {Fixed(2, 14), hcValentinstag},
    {Rosenmontag(-4), hcWeiberfastnacht},  {Rosenmontag(0), hcRosenmontag},
    {Rosenmontag(1), hcFastnacht},         {Rosenmontag(2), hcAschermittwoch},
    {Fixed(3, 25), hcMariaeVerkuendigung}, {Easter(-7), hcPalmsonntag},
    {Easter(-3), hcGruendonnerstag},       {Muttertag, hcMuttertag},
    {Fixed(6, 29), hcPeterUndPaul},        {Fixed(9, 8), hcMariaeGeburt},
    {Erntedankfest, hcErntedankfest},      {Fixed(12, 8), hcMariaeEmpfaengnis},
    {Fixed(12, 31), hcSilvester},          {Advent4(-21), hcErsterAdvent},
    {Advent4(-14), hcZweiterAdvent},       {Advent4(-7), hcDritterAdvent},
    {Advent4(0), hcVierterAdvent},         {Fixed(12, 24), hcHeiligabend},
    {Advent4(-28), hcTotensonntag},        {Advent4(-35), hcVolkstrauertag},
};

constexpr TStates AllerheiligenStates = StatesOf(
    {gsBaden_Wuerttemberg, gsBayern, gsNordrhein_Westfalen, gsRheinland_Pfalz, gsSaarland});
constexpr TStates FronleichnamStates =
    StatesOf({gsBaden_Wuerttemberg, gsBayern, gsHessen, gsNordrhein_Westfalen, gsRheinland_Pfalz,
              gsSaarland});
constexpr TStates HeiligeDreiKoenigeStates =
    StatesOf({gsBaden_Wuerttemberg, gsBayern, gsSachsen_Anhalt});
constexpr TStates MariaeHimmelfahrtStates = StatesOf({gsBayern, gsSaarland});
constexpr TStates ReformationstagStates =
    StatesOf({gsBrandenburg, gsMecklenburg_Vorpommern, gsSachsen, gsSachsen_Anhalt, gsThueringen});

// The public holidays as one set of rules for every year.
constexpr THolidayRule PublicHolidays[] = {
    {Fixed(1, 1), hcNeujahr},
    {Fixed(5, 1), hcMaifeiertag},
    {Fixed(10, 3), hcTagDerDeutschenEinheit},
    {Fixed(11, 1), hcAllerheiligen, AllerheiligenStates},
    {Fixed(12, 25), hcErsterWeihnachtstag},
    {Fixed(12, 26), hcZweiterWeihnachtstag},
    {Easter(-2), hcKarfreitag},
    {Easter(0), hcOstersonntag},
    {Easter(1), hcOstermontag},
    {Easter(39), hcChristiHimmelfahrt},
    {Easter(49), hcPfingstsonntag},
    {Easter(50), hcPfingstmontag},
    {Easter(60), hcFronleichnam, FronleichnamStates | StatesOf({gsThueringen})},
    {Fixed(1, 6), hcHeiligeDreiKoenige, HeiligeDreiKoenigeStates},
    {Fixed(8, 15), hcMariaeHimmelfahrt, MariaeHimmelfahrtStates},
    {Fixed(10, 31), hcReformationstag, ReformationstagStates},
    {Advent4(-32), hcBussUndBettag, StatesOf({gsSachsen})},
};

// The public holidays as the law of each year has them, from 1990 on.
constexpr int FirstYearByYear = 1990;
constexpr THolidayRule PublicHolidaysByYear[] = {
    // Easter Sunday and Pentecost Sunday are public holidays by law in Brandenburg only, and
    // Fronleichnam in Sachsen and Thueringen in a few municipalities only; elsewhere they keep
    // their names as named days.
    {Easter(0), hcOstersonntagNamed, Except(StatesOf({gsBrandenburg}))},
    {Easter(49), hcPfingstsonntagNamed, Except(StatesOf({gsBrandenburg}))},
    {Easter(60), hcFronleichnamNamed, StatesOf({gsSachsen, gsThueringen})},

    {Fixed(1, 1), hcNeujahr},
    {Fixed(5, 1), hcMaifeiertag},
    // Until 1990 the day of German unity was 17 June, in the old Federal Republic.
    {Fixed(6, 17), hcTagDerDeutschenEinheit, OldFederalStates, Until(1990)},
    {Fixed(10, 3), hcTagDerDeutschenEinheit},
    {Fixed(11, 1), hcAllerheiligen, AllerheiligenStates},
    {Fixed(12, 25), hcErsterWeihnachtstag},
    {Fixed(12, 26), hcZweiterWeihnachtstag},
    {Easter(-2), hcKarfreitag},
    {Easter(0), hcOstersonntag, StatesOf({gsBrandenburg})},
    {Easter(1), hcOstermontag},
    {Easter(39), hcChristiHimmelfahrt},
    {Easter(49), hcPfingstsonntag, StatesOf({gsBrandenburg})},
    {Easter(50), hcPfingstmontag},
    {Easter(60), hcFronleichnam, FronleichnamStates},
    {Fixed(1, 6), hcHeiligeDreiKoenige, HeiligeDreiKoenigeStates},
    {Fixed(8, 15), hcMariaeHimmelfahrt, MariaeHimmelfahrtStates},
    {Fixed(10, 31), hcReformationstag, ReformationstagStates},
    {Fixed(10, 31), hcReformationstag,
     StatesOf({gsBremen, gsHamburg, gsNiedersachsen, gsSchleswig_Holstein}), From(2018)},
    // The 500th year of the Reformation, once in the whole country.
    {Fixed(10, 31), hcReformationstag, Everywhere, In(2017)},
    // Abolished from 1995 on everywhere but in Sachsen, to pay for the care insurance.
    {Advent4(-32), hcBussUndBettag, Everywhere, Until(1994)},
    {Advent4(-32), hcBussUndBettag, StatesOf({gsSachsen})},
    {Fixed(3, 8), hcFrauentag, StatesOf({gsBerlin}), From(2019)},
    {Fixed(3, 8), hcFrauentag, StatesOf({gsMecklenburg_Vorpommern}), From(2023)},
    {Fixed(9, 20), hcWeltkindertag, StatesOf({gsThueringen}), From(2019)},
    // Anniversaries in Berlin: the end of the war in Europe (75th, 80th) and the rising of
    // 17 June 1953 (75th).
    {Fixed(5, 8), hcTagDerBefreiung, StatesOf({gsBerlin}), In(2020)},
    {Fixed(5, 8), hcTagDerBefreiung, StatesOf({gsBerlin}), In(2025)},
    {Fixed(6, 17), hcVolksaufstand, StatesOf({gsBerlin}), In(2028)},
};

// The movable days of a year, from which the rules' days are counted.
class TYearDays {
public:
    explicit TYearDays(int Y) : FYear(Y), FEaster(TQvCalendar::EasterSunday(Y)) {
        FRosenmontag = FEaster - 45; // the Monday before Ash Wednesday
        while (DayOfWeek(FRosenmontag) != Monday)
            FRosenmontag -= 1;
        const TDateTime April30 = EncodeDate(Y, 4, 30);
        FMuttertag = April30 - (DayOfWeek(April30) - 1) + 14; // the second Sunday of May
        if (FEaster + 49 == FMuttertag)
            FMuttertag -= 7;
        FErntedankfest = EncodeDate(Y, 9, 29);
        while (DayOfWeek(FErntedankfest) != Sunday)
            FErntedankfest += 1;
        FAdvent4 = EncodeDate(Y, 12, 24);
        while (DayOfWeek(FAdvent4) != Sunday)
            FAdvent4 -= 1;
    }

    TDateTime DayOf(const TDayOfYear &D) const {
        switch (D.Anchor) {
        case anDate:
            return EncodeDate(FYear, D.Month, D.Day);
        case anEaster:
            return FEaster + D.Day;
        case anRosenmontag:
            return FRosenmontag + D.Day;
        case anMuttertag:
            return FMuttertag;
        case anErntedankfest:
            return FErntedankfest;
        case anAdvent4:
            return FAdvent4 + D.Day;
        }
        return 0;
    }

private:
    int FYear;
    TDateTime FEaster;
    TDateTime FRosenmontag = 0;
    TDateTime FMuttertag = 0;
    TDateTime FErntedankfest = 0;
    TDateTime FAdvent4 = 0;
};

} // namespace

TDateTime TQvCalendar::EasterSunday(int Year) {
    // Gauss's rule with the constants M = 24 and N = 5 of the years 1900 to 2099.
    const uint16_t Y = static_cast<uint16_t>(Year);
    const int A = Y % 19, B = Y % 4, C = Y % 7;
    const int D = (19 * A + 24) % 30;
    const int E = (2 * B + 4 * C + 6 * D + 5) % 7;
    int Month = 3, Day = 22 + D + E;
    if (Day > 31) {
        Month = 4;
        Day = D + E - 9;
    }
    if (Month == 4 && Day == 26)
        Day = 19;
    else if (Month == 4 && Day == 25 && D == 28 && E == 6 && A > 10)
        Day = 18;
    TDateTime Result = 0;
    if (!TryEncodeDate(Y, Month, Day, Result))
        return 0;
    return Result;
}

int32_t TQvCalendar::HolidayCodeOf(TGermanState State, TDateTime Date) const {
    if (!FCalendarOptions.Contains(coCalcHolidays))
        return 0;
    int Y = 0, Mo = 0, Dy = 0;
    if (!TryDecodeDate(Date, Y, Mo, Dy))
        return 0;
    // Days are compared by their day of the year; the last matching rule decides.
    int32_t Result = hcNone;
    const int S = DayOfYear(Date);
    auto Test = [&](TDateTime Day, int32_t Code) {
        if (DayOfYear(Day) == S)
            Result = Code;
    };

    // The season days of the selected year, whatever the year of Date.
    Test(FSpringStart, hcFruehlingsanfang);
    Test(FSummerStart, hcSommeranfang);
    Test(FAutumnStart, hcHerbstanfang);
    Test(FWinterStart, hcWinteranfang);
    if (Y < 1900)
        return Result;

    const TYearDays Days(Y);
    auto Apply = [&](const auto &Rules) {
        for (const THolidayRule &R : Rules)
            if ((R.States >> State) & 1u && Y >= R.Years.First && Y <= R.Years.Last)
                Test(Days.DayOf(R.Day), R.Code);
    };
    // Every public holiday wins over every named day.
    Apply(NamedDays);
    if (FHolidaysByYear && Y >= FirstYearByYear)
        Apply(PublicHolidaysByYear);
    else
        Apply(PublicHolidays);
    return Result;
}

void TQvCalendar::SetHolidaysByYear(bool Value) {
    if (Value == FHolidaysByYear)
        return;
    FHolidaysByYear = Value;
    UpdateCalendar(0);
    repaint();
}

QString TQvCalendar::DayHolidayName(int Day) const {
    TDateTime D = 0;
    if (!FCalendarOptions.Contains(coCalcHolidays) || !TryEncodeDate(Year(), Month(), Day, D))
        return QString();
    return HolidayNameOf(HolidayCodeOf(FGermanState, D));
}

QString TQvCalendar::HolidayNameOf(int32_t Code) {
    if (Code > 0 && Code <= PublicHolidayCount)
        return QString::fromUtf8(PublicHolidayNames[Code]);
    if (Code < 0 && -Code <= OtherDayCount)
        return QString::fromUtf8(OtherDayNames[-Code]);
    return QString();
}

void TQvCalendar::SetGermanState(TGermanState Value) {
    if (Value == FGermanState)
        return;
    BeforeChange();
    FGermanState = Value;
    if (Value == gsNone) {
        SetLatitude(-1);
        SetLongitude(-1);
    } else if (Value < gsNone) {
        SetLatitude(static_cast<float>(StateLatitudes[Value]));
        SetLongitude(static_cast<float>(StateLongitudes[Value]));
    }
    UpdateCalendar(0);
    Change();
}
