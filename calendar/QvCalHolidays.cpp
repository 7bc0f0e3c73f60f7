// TQvCalendar: the German public holidays and other named days, Easter, and the German state with
// its reference place.
#include "calendar/QvCal.h"

#include "calendar/QvUtils.h"

#include <initializer_list>

namespace {

// Names of the public holidays, codes 1..17 (index 0 unused).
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
};

// Names of the other named days, codes -1..-26 (index 0 unused).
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
};

// Reference places of the states gsBaden_Wuerttemberg .. gsThueringen, in degrees (longitude
// east negative).
constexpr long double StateLatitudes[16] = {48.6L, 48.8L, 52.5L, 52.5L, 53.1L, 53.5L, 50.5L, 53.7L,
                                            53.1L, 51.6L, 50.2L, 49.2L, 51.0L, 52.0L, 54.3L, 51.0L};
constexpr long double StateLongitudes[16] = {-9.0L,  -11.5L, -13.4L, -13.4L, -8.8L, -10.0L,
                                             -8.7L,  -12.2L, -8.8L,  -7.5L,  -7.3L, -7.0L,
                                             -14.0L, -11.7L, -10.2L, -11.0L};

bool In(TGermanState State, std::initializer_list<int> States) {
    for (int S : States)
        if (S == State)
            return true;
    return false;
}

// Weekday numbers of DayOfWeek.
constexpr int Sunday = 1;
constexpr int Monday = 2;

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
    // Days are compared by their day of the year; the last matching test decides.
    int32_t Result = 0;
    const int S = DayOfYear(Date);
    auto Test = [&](TDateTime Day, int32_t Code) {
        if (DayOfYear(Day) == S)
            Result = Code;
    };
    auto On = [&](int Month, int Day, int32_t Code) { Test(EncodeDate(Y, Month, Day), Code); };

    // The season days of the selected year, whatever the year of Date.
    Test(FSpringStart, -21);
    Test(FSummerStart, -22);
    Test(FAutumnStart, -23);
    Test(FWinterStart, -24);
    if (Y < 1900)
        return Result;

    const TDateTime E = EasterSunday(Y);
    const TDateTime C = EncodeDate(Y, 12, 25);
    TDateTime R = E - 45; // Rosenmontag: the Monday before Ash Wednesday
    while (DayOfWeek(R) != Monday)
        R -= 1;
    const TDateTime April30 = EncodeDate(Y, 4, 30);
    TDateTime M = April30 - (DayOfWeek(April30) - 1) + 14; // second Sunday of May
    if (E + 49 == M)
        M -= 7;
    TDateTime K = EncodeDate(Y, 9, 29); // Erntedankfest
    while (DayOfWeek(K) != Sunday)
        K += 1;
    TDateTime A = EncodeDate(Y, 12, 24); // the fourth Sunday of Advent
    while (DayOfWeek(A) != Sunday)
        A -= 1;

    On(2, 2, -1);
    On(2, 14, -2);
    Test(R - 4, -3);
    Test(R, -4);
    Test(R + 1, -5);
    Test(R + 2, -6);
    On(3, 25, -7);
    Test(E - 7, -8);
    Test(E - 3, -9);
    Test(M, -10);
    On(6, 29, -11);
    On(9, 8, -12);
    Test(K, -13);
    On(12, 8, -14);
    On(12, 31, -15);
    Test(A - 21, -16);
    Test(A - 14, -17);
    Test(A - 7, -18);
    Test(A, -19);
    On(12, 24, -20);
    Test(A - 28, -25);
    Test(A - 35, -26);

    if (S == 1)
        Result = 1;
    On(5, 1, 2);
    On(10, 3, 3);
    if (In(State, {0, 1, 9, 10, 11}))
        On(11, 1, 4);
    Test(C, 5);
    Test(C + 1, 6);
    Test(E - 2, 7);
    Test(E, 8);
    Test(E + 1, 9);
    Test(E + 39, 10);
    Test(E + 49, 11);
    Test(E + 50, 12);
    if (In(State, {0, 1, 6, 9, 10, 11, 15}))
        Test(E + 60, 13);
    if (S == 6 && In(State, {0, 1, 13}))
        Result = 14;
    if (In(State, {1, 11}))
        On(8, 15, 15);
    if (In(State, {3, 7, 12, 13, 15}))
        On(10, 31, 16);
    if (In(State, {12}))
        Test(A - 32, 17);
    return Result;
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
