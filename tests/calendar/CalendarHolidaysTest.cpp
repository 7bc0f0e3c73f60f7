/*
 * Compares the calendar's holiday codes and names with hand-picked days, under the one set of
 * rules that applies when the rules by year are off. ExpectYear walks through a whole year and
 * takes each day that isn't listed as 0, so a surplus code fails as well as a missing one. The
 * season starts come from the selected year, which is why the tests select a year before they ask
 * about its days. Easter is checked on its own first, because many of the movable days depend on
 * it.
 */
#include "CalendarFixture.h"

#include <map>
#include <utility>

namespace {

struct TEasterCase {
    int Year, Month, Day;
};

TEST(EasterSunday, GaussRuleWithItsTwoExceptions) {
    // Both exceptions can be followed by hand. For 1954 the rule first gives 22 + 28 + 6 = 56
    // March, which is 25 April; 1954 mod 19 is 16 and thus above 10, so Easter moves a week back.
    // For 1981 it gives 57 March, or 26 April, which is always moved.
    const TEasterCase Cases[] = {
        {2000, 4, 23}, {2008, 3, 23}, {2011, 4, 24}, {2024, 3, 31},
        {1981, 4, 19}, // 26 April becomes 19 April
        {1954, 4, 18}, // 25 April with d = 28, e = 6, a > 10 becomes 18 April
        {2017, 4, 16}, {2019, 4, 21}, {1900, 4, 15}, {2099, 4, 12},
    };
    for (const TEasterCase &C : Cases)
        EXPECT_EQ(TQvCalendar::EasterSunday(C.Year), EncodeDate(C.Year, C.Month, C.Day)) << C.Year;
    // Year 0 gives the plain value 0 and throws nothing.
    EXPECT_EQ(TQvCalendar::EasterSunday(0), 0);
}

using TCodes = std::map<std::pair<int, int>, int>; // (month, day) -> code

// Every day of Year under State, compared with Expected (days not listed have code 0).
void ExpectYear(const TQvCalendar &Cal, TGermanState State, int Year, const TCodes &Expected) {
    const TDateTime First = EncodeDate(Year, 1, 1), Last = EncodeDate(Year, 12, 31);
    for (TDateTime D = First; D <= Last; D += 1) {
        int Y = 0, M = 0, Dy = 0;
        DecodeDate(D, Y, M, Dy);
        const auto It = Expected.find({M, Dy});
        const int Want = It == Expected.end() ? 0 : It->second;
        // The time of day does not matter.
        EXPECT_EQ(Cal.HolidayCodeOf(State, D + 0.7), Want) << Y << '-' << M << '-' << Dy;
    }
}

// Easter fell on 23 April 2000, and the movable days follow from it: Karfreitag 2 days before,
// Christi Himmelfahrt 39 days after on 1 June, Pfingstsonntag 49 days after on 11 June. Codes 16
// and 17 are in the list because the state is Sachsen.
TEST_F(CalendarFixture, HolidaysOf2000InSachsen) {
    Select(2000, 1, 1);
    const TCodes Expected = {
        {{1, 1}, 1},
        {{2, 2}, -1},
        {{2, 14}, -2},
        {{3, 2}, -3},
        {{3, 6}, -4},
        {{3, 7}, -5},
        {{3, 8}, -6},
        {{3, 25}, -7},
        {{4, 16}, -8},
        {{4, 20}, -9},
        {{4, 21}, 7},
        {{4, 23}, 8},
        {{4, 24}, 9},
        {{5, 1}, 2},
        {{5, 14}, -10},
        {{6, 1}, 10},
        {{6, 11}, 11},
        {{6, 12}, 12},
        {{6, 29}, -11},
        {{9, 8}, -12},
        {{10, 1}, -13},
        {{10, 3}, 3},
        {{10, 31}, 16},
        {{11, 19}, -26},
        {{11, 22}, 17},
        {{11, 26}, -25},
        {{12, 3}, -16},
        {{12, 8}, -14},
        {{12, 10}, -17},
        {{12, 17}, -18},
        {{12, 24}, -20},
        {{12, 25}, 5},
        {{12, 26}, 6},
        {{12, 31}, -15},
        // The season starts of the selected year.
        {{3, 20}, -21},
        {{6, 21}, -22},
        {{9, 22}, -23},
        {{12, 21}, -24},
    };
    ExpectYear(*Cal, gsSachsen, 2000, Expected);
}

struct TCodeCase {
    const char *Why;
    TGermanState State;
    int Y, M, D;
    int Code;
};

TEST_F(CalendarFixture, HolidayRulesAndTheirPrecedence) {
    // Where two rules meet on one date, one code wins: on 25 March 2016 Karfreitag (7) beats the
    // named day (-7). In 2008 the second Sunday of May was Pentecost, so Muttertag moves to 4 May.
    // The row for 31 October 2017 expects 0 only because the rules by year are off; with them the
    // code is 16.
    const TCodeCase Cases[] = {
        {"Christi Himmelfahrt on 1 May", gsNone, 2008, 5, 1, 10},
        {"Muttertag moves off Pentecost", gsNone, 2008, 5, 4, -10},
        {"Pfingstsonntag", gsNone, 2008, 5, 11, 11},
        {"Fronleichnam in NRW", gsNordrhein_Westfalen, 2017, 6, 15, 13},
        {"Allerheiligen in NRW", gsNordrhein_Westfalen, 2017, 11, 1, 4},
        {"no Reformationstag in NRW", gsNordrhein_Westfalen, 2017, 10, 31, 0},
        {"no Fronleichnam without a state", gsNone, 2017, 6, 15, 0},
        {"Aschermittwoch on Valentinstag", gsNone, 2018, 2, 14, -6},
        {"Palmsonntag on Mariae Verkuendigung", gsNone, 2018, 3, 25, -8},
        {"Karfreitag on Mariae Verkuendigung", gsNone, 2016, 3, 25, 7},
        {"Heilige 3 Koenige in Bayern", gsBayern, 2001, 1, 6, 14},
        {"Heilige 3 Koenige in Sachsen-Anhalt", gsSachsen_Anhalt, 2001, 1, 6, 14},
        {"no Heilige 3 Koenige in Berlin", gsBerlin, 2001, 1, 6, 0},
        {"Mariae Himmelfahrt in Saarland", gsSaarland, 2001, 8, 15, 15},
        {"no Mariae Himmelfahrt in Hessen", gsHessen, 2001, 8, 15, 0},
        {"Buss- und Bettag only in Sachsen", gsThueringen, 2000, 11, 22, 0},
        {"Muttertag, second Sunday of May", gsNone, 2001, 5, 13, -10},
        {"Erntedankfest on 29 September itself", gsNone, 2002, 9, 29, -13},
    };
    for (const TCodeCase &C : Cases) {
        SCOPED_TRACE(C.Why);
        Select(C.Y, 1, 1);
        EXPECT_EQ(Cal->HolidayCodeOf(C.State, EncodeDate(C.Y, C.M, C.D)), C.Code);
    }
}

TEST_F(CalendarFixture, BeforeThe1900sOnlySeasonStartsHaveCodes) {
    Select(1850, 1, 1);
    // The expected days are read from the calendar itself. The test therefore doesn't fix their
    // dates, only that these four days, and no others, have a code.
    int32_t Days[4] = {Cal->SpringStart(), Cal->SummerStart(), Cal->AutumnStart(),
                       Cal->WinterStart()};
    TCodes Expected;
    // Must stay in the order of Days, as both arrays are read with the same index.
    const int Codes[4] = {-21, -22, -23, -24};
    for (int I = 0; I < 4; ++I) {
        int Y = 0, M = 0, D = 0;
        DecodeDate(Days[I], Y, M, D);
        // The keys of Expected hold no year, so a season start from another year would otherwise
        // pass unnoticed as a day of 1850.
        ASSERT_EQ(Y, 1850);
        Expected[{M, D}] = Codes[I];
    }
    ExpectYear(*Cal, gsBayern, 1850, Expected);
}

TEST_F(CalendarFixture, SelectedDayCarriesItsHolidayName) {
    Cal->SetGermanState(gsSachsen);
    const struct {
        int Y, M, D;
        int Code;
        const char *Name;
    } Cases[] = {
        {2000, 11, 22, 17, "Buß- und Bettag"},         {2000, 4, 20, -9, "Gründonnerstag"},
        {2000, 6, 21, -22, "Sommmeranfang"},           {2000, 2, 2, -1, "Mariä Lichtmeß"},
        {2000, 10, 3, 3, "Tag der deutschen Einheit"}, {2000, 12, 24, -20, "Heiligabend"},
        {2000, 3, 20, -21, "Frühlingsanfang"},         {2000, 6, 20, 0, ""},
    };
    for (const auto &C : Cases) {
        Select(C.Y, C.M, C.D);
        EXPECT_EQ(Cal->HolidayCode(), C.Code) << C.Name;
        EXPECT_EQ(Cal->HolidayName(), QString::fromUtf8(C.Name));
    }
    // QString counts UTF-16 units, not bytes, so an umlaut counts as one character.
    EXPECT_EQ(TQvCalendar::HolidayNameOf(3).size(), 25);
    EXPECT_EQ(TQvCalendar::HolidayNameOf(14), QString::fromUtf8("Heilige 3 Könige"));
    EXPECT_EQ(TQvCalendar::HolidayNameOf(15), QString::fromUtf8("Mariä Himmelfahrt"));
    EXPECT_EQ(TQvCalendar::HolidayNameOf(-14), QString::fromUtf8("Mariä Empfängnis"));
    EXPECT_EQ(TQvCalendar::HolidayNameOf(-7), QString::fromUtf8("Mariä Verkündigung"));
    // One step beyond either end of the codes must give an empty name.
    EXPECT_TRUE(TQvCalendar::HolidayNameOf(PublicHolidayCount + 1).isEmpty());
    EXPECT_TRUE(TQvCalendar::HolidayNameOf(-OtherDayCount - 1).isEmpty());
}

TEST_F(CalendarFixture, WithoutCalcHolidaysNoDayHasACode) {
    Select(2000, 12, 25);
    // Makes sure the day has a code at first, so that the empty name below can be put down to the
    // option.
    ASSERT_EQ(Cal->HolidayCode(), 5);
    Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coCalcHolidays));
    EXPECT_TRUE(Cal->HolidayName().isEmpty());
    // An empty list expects 0 on every day, which includes the season starts.
    ExpectYear(*Cal, gsSachsen, 2000, {});
}

} // namespace
