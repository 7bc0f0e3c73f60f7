// The holidays by year: the law of each year and state from 1990 on, against hand-picked days
// and against the public holidays of the npm package date-holidays, frozen in
// tests/calendar/data/date_holidays_de.csv.
#include "CalendarFixture.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// Each row is asked twice for the same state and date, and the two codes show what the switch
// changes. A code above 0 is a public holiday, one below 0 a named day, and 0 is neither. Easter
// Sunday 2024 in Bayern, for instance, is -27 with the rules by year and 8 without them.
struct TByYearCase {
    const char *Why;
    TGermanState State;
    int Y, M, D;
    int Code;    // with HolidaysByYear
    int Without; // with the one set of rules for every year
};

TEST_F(CalendarFixture, HolidaysFollowTheLawOfTheirYear) {
    // Several laws are pinned on both sides of the year they change: Frauentag in
    // Mecklenburg-Vorpommern gives 0 in 2022 and 18 in 2023. The rows for 1989 guard the lower
    // edge, where the switch must make no difference. A new law needs such a pair of rows, or a
    // start that is one year off goes unnoticed.
    const TByYearCase Cases[] = {
        {"Reformationstag in Hamburg since 2018", gsHamburg, 2024, 10, 31, 16, 0},
        {"Reformationstag in Bremen since 2018", gsBremen, 2018, 10, 31, 16, 0},
        {"no Reformationstag in Niedersachsen before 2018", gsNiedersachsen, 2016, 10, 31, 0, 0},
        {"Reformationstag once everywhere in 2017", gsNordrhein_Westfalen, 2017, 10, 31, 16, 0},
        {"Reformationstag 2017 without a state", gsNone, 2017, 10, 31, 16, 0},
        {"no Reformationstag in NRW after 2017", gsNordrhein_Westfalen, 2018, 10, 31, 0, 0},
        {"Reformationstag in Thueringen from 1990", gsThueringen, 1990, 10, 31, 16, 16},
        {"Buss- und Bettag everywhere until 1994", gsBayern, 1994, 11, 16, 17, 0},
        {"Buss- und Bettag without a state until 1994", gsNone, 1990, 11, 21, 17, 0},
        {"Buss- und Bettag abolished in 1995", gsBayern, 1995, 11, 22, 0, 0},
        {"Buss- und Bettag kept in Sachsen", gsSachsen, 1995, 11, 22, 17, 17},
        {"Frauentag in Berlin since 2019", gsBerlin, 2019, 3, 8, 18, 0},
        {"no Frauentag in Berlin in 2018", gsBerlin, 2018, 3, 8, 0, 0},
        {"no Frauentag in Mecklenburg-Vorpommern in 2022", gsMecklenburg_Vorpommern, 2022, 3, 8, 0,
         0},
        {"Frauentag in Mecklenburg-Vorpommern since 2023", gsMecklenburg_Vorpommern, 2023, 3, 8, 18,
         0},
        {"no Frauentag in Brandenburg", gsBrandenburg, 2023, 3, 8, 0, 0},
        {"Weltkindertag in Thueringen since 2019", gsThueringen, 2019, 9, 20, 19, 0},
        {"no Weltkindertag in Thueringen in 2018", gsThueringen, 2018, 9, 20, 0, 0},
        {"no Weltkindertag in Sachsen", gsSachsen, 2019, 9, 20, 0, 0},
        {"8 May 2020 in Berlin", gsBerlin, 2020, 5, 8, 20, 0},
        {"8 May 2025 in Berlin", gsBerlin, 2025, 5, 8, 20, 0},
        {"no 8 May 2021 in Berlin", gsBerlin, 2021, 5, 8, 0, 0},
        {"no 8 May 2020 in Brandenburg", gsBrandenburg, 2020, 5, 8, 0, 0},
        {"17 June 2028 in Berlin", gsBerlin, 2028, 6, 17, 21, 0},
        {"17 June 1990 in the old Federal Republic", gsBayern, 1990, 6, 17, 3, 0},
        {"17 June 1990 in West Berlin", gsBerlin, 1990, 6, 17, 3, 0},
        {"17 June 1990 without a state", gsNone, 1990, 6, 17, 3, 0},
        {"no 17 June 1990 in the new states", gsSachsen, 1990, 6, 17, 0, 0},
        {"no 17 June after 1990", gsBayern, 1991, 6, 17, 0, 0},
        {"Easter Sunday a public holiday in Brandenburg", gsBrandenburg, 2024, 3, 31, 8, 8},
        {"Easter Sunday a named day in Bayern", gsBayern, 2024, 3, 31, -27, 8},
        {"Easter Sunday a named day without a state", gsNone, 2024, 3, 31, -27, 8},
        {"Pentecost Sunday a public holiday in Brandenburg", gsBrandenburg, 2024, 5, 19, 11, 11},
        {"Pentecost Sunday a named day in Hessen", gsHessen, 2024, 5, 19, -28, 11},
        {"Fronleichnam in Bayern", gsBayern, 2024, 5, 30, 13, 13},
        {"Fronleichnam a named day in Thueringen", gsThueringen, 2024, 5, 30, -29, 13},
        {"Fronleichnam a named day in Sachsen", gsSachsen, 2024, 5, 30, -29, 0},
        {"no Fronleichnam in Berlin", gsBerlin, 2024, 5, 30, 0, 0},
        {"Mariae Himmelfahrt in Bayern", gsBayern, 2024, 8, 15, 15, 15},
        {"Easter Sunday in 1989 as in every year", gsBayern, 1989, 3, 26, 8, 8},
        {"no Buss- und Bettag in Bayern before 1990", gsBayern, 1989, 11, 22, 0, 0},
        {"no 17 June before 1990", gsBayern, 1989, 6, 17, 0, 0},
        {"named days stay", gsHamburg, 2024, 12, 24, -20, -20},
        {"Karfreitag everywhere", gsNone, 2024, 3, 29, 7, 7},
    };
    for (const TByYearCase &C : Cases) {
        SCOPED_TRACE(C.Why);
        // The season starts belong to the selected year, so the year of the case is selected
        // before its date is asked. The day asked need not be the selected one, as HolidayCodeOf
        // takes the date as an argument.
        Select(C.Y, 1, 1);
        const TDateTime Date = EncodeDate(C.Y, C.M, C.D);
        // The same calendar answers both questions, so nothing but the switch can cause a
        // difference.
        Cal->SetHolidaysByYear(true);
        EXPECT_EQ(Cal->HolidayCodeOf(C.State, Date), C.Code);
        Cal->SetHolidaysByYear(false);
        EXPECT_EQ(Cal->HolidayCodeOf(C.State, Date), C.Without);
    }
}

// Before 1990 the holidays by year are the one set of rules, day by day.
TEST_F(CalendarFixture, BeforeNineteenNinetyTheRulesByYearChangeNothing) {
    // 1989 is the last year in which both settings must agree on every day. The three years have
    // 365 days each, which makes 3 x 365 x 17 = 18,615 comparisons.
    for (int Year : {1900, 1950, 1989}) {
        Select(Year, 1, 1);
        // The states have the ordinals 0 to 15 and gsNone has 16, so the inclusive bound also
        // covers the country without a state.
        for (int S = 0; S <= gsNone; ++S) {
            const auto State = static_cast<TGermanState>(S);
            // A date is a day count with the time of day as its fraction. Midnight values are
            // whole numbers, so adding 1 lands exactly on the next day and the inclusive bound
            // reaches 31 December.
            for (TDateTime D = EncodeDate(Year, 1, 1); D <= EncodeDate(Year, 12, 31); D += 1) {
                Cal->SetHolidaysByYear(false);
                const int32_t Without = Cal->HolidayCodeOf(State, D);
                Cal->SetHolidaysByYear(true);
                // ASSERT ends the test at the first day that differs; a broken rule could
                // otherwise report thousands of failures.
                ASSERT_EQ(Cal->HolidayCodeOf(State, D), Without) << Year << ' ' << S << ' ' << D;
            }
        }
    }
}

TEST_F(CalendarFixture, HolidaysByYearApplyToTheSelectedDayAndItsMonth) {
    Cal->SetGermanState(gsHamburg);
    Select(2024, 10, 31);
    EXPECT_FALSE(Cal->HolidaysByYear());
    EXPECT_EQ(Cal->HolidayCode(), 0);
    EXPECT_TRUE(Cal->HolidayName().isEmpty());
    EXPECT_TRUE(Cal->DayHolidayName(31).isEmpty());

    Cal->SetHolidaysByYear(true);
    // The day was selected before the switch was turned, so code 16 shows that the switch reaches
    // the day already selected, without a new Select.
    EXPECT_EQ(Cal->HolidayCode(), 16);
    EXPECT_EQ(Cal->HolidayName(), QStringLiteral("Reformationstag"));
    EXPECT_EQ(Cal->DayHolidayName(31), QStringLiteral("Reformationstag"));
    EXPECT_EQ(Cal->DayHolidayName(3), QStringLiteral("Tag der deutschen Einheit"));
    EXPECT_TRUE(Cal->DayHolidayName(2).isEmpty());
    // Day numbers outside the month, here 32 and 0, give an empty name and no error.
    EXPECT_TRUE(Cal->DayHolidayName(32).isEmpty());
    EXPECT_TRUE(Cal->DayHolidayName(0).isEmpty());
    // Painting writes the codes of the shown month.
    Cal->resize(233, 105);
    // grab renders the widget at once, so the paint code has run before Holidays is read.
    Cal->grab();
    EXPECT_EQ(Cal->Holidays(31), 16);

    Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coCalcHolidays));
    // The rules by year are still on here. Without coCalcHolidays they count for nothing, and even
    // 3 October loses its name.
    EXPECT_TRUE(Cal->DayHolidayName(31).isEmpty());
    EXPECT_TRUE(Cal->DayHolidayName(3).isEmpty());
}

TEST(HolidayNames, TheDaysOfTheRulesByYearHaveTheirNames) {
    const struct {
        int Code;
        const char *Name;
    } Cases[] = {
        {18, "Internationaler Frauentag"},
        {19, "Weltkindertag"},
        {20, "Tag der Befreiung"},
        {21, "Jahrestag 17. Juni 1953"},
        {-27, "Ostersonntag"},
        {-28, "Pfingstsonntag"},
        {-29, "Fronleichnam"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(TQvCalendar::HolidayNameOf(C.Code), QString::fromUtf8(C.Name)) << C.Code;
    // A named day that stands for a public holiday elsewhere has the holiday's name.
    EXPECT_EQ(TQvCalendar::HolidayNameOf(hcOstersonntagNamed),
              TQvCalendar::HolidayNameOf(hcOstersonntag));
    EXPECT_EQ(TQvCalendar::HolidayNameOf(hcPfingstsonntagNamed),
              TQvCalendar::HolidayNameOf(hcPfingstsonntag));
    EXPECT_EQ(TQvCalendar::HolidayNameOf(hcFronleichnamNamed),
              TQvCalendar::HolidayNameOf(hcFronleichnam));
    // Every name fits the 25 characters of the name tables.
    for (int Code = -OtherDayCount; Code <= PublicHolidayCount; ++Code) {
        // The loop runs from the named days through 0 to the public holidays, both ends included.
        // The limit is tight: "Tag der deutschen Einheit" has exactly 25 characters.
        EXPECT_LE(TQvCalendar::HolidayNameOf(Code).size(), 25) << Code;
        // 0 is the one code that must have no name, so a gap in the numbering, or a count raised
        // without a new name, fails here.
        EXPECT_EQ(TQvCalendar::HolidayNameOf(Code).isEmpty(), Code == 0) << Code;
    }
}

// --- The frozen public holidays of date-holidays ---

// State code of the file ("DE" for the country as a whole) and the calendar's state.
TGermanState StateOfFileCode(const std::string &Code) {
    if (Code == "DE")
        return gsNone;
    TGermanState State = gsNone;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not compile
    // in a function that has a result.
    EXPECT_TRUE(GermanStateOfCode(Code.c_str(), State)) << Code;
    return State;
}

// (state, year) -> the public holidays as MMDD.
using TFrozen = std::map<std::pair<int, int>, std::set<int>>;

// Turns each row into one map entry. A row "DE,2024,0101 0329", for example, becomes the key (16,
// 2024) with the set {101, 329}, since DE maps to gsNone and stoi reads decimal and drops the
// leading zero. If the file can't be opened, the map stays empty and the comparing test stops at
// its first missing row.
TFrozen ReadFrozenHolidays() {
    std::ifstream File(std::string(LUNARO_CALENDAR_TEST_DATA) + "/date_holidays_de.csv");
    EXPECT_TRUE(File.is_open());
    TFrozen Result;
    std::string Line;
    bool Header = true;
    while (std::getline(File, Line)) {
        // Skipped before the header test, so comment lines may stand above the header.
        if (Line.empty() || Line[0] == '#')
            continue;
        // The first line that is left must be the header. It has to be skipped as well, since stoi
        // would throw on the word "year".
        if (Header) {
            EXPECT_EQ(Line, "state,year,days");
            Header = false;
            continue;
        }
        std::stringstream Fields(Line);
        std::string Code, Year, Days;
        std::getline(Fields, Code, ',');
        std::getline(Fields, Year, ',');
        std::getline(Fields, Days);
        // The entry is made even when the row lists no days, which keeps "no holidays" apart from
        // "no row". A second row with the same key would add to the same set.
        std::set<int> &Set = Result[{StateOfFileCode(Code), std::stoi(Year)}];
        std::stringstream Each(Days);
        for (std::string Day; Each >> Day;)
            Set.insert(std::stoi(Day));
    }
    return Result;
}

// Public holidays the calendar keeps where date-holidays has none: each entry takes the days of
// one code (on one date, or on any), in some states and years, out of the comparison. Every such
// day must be missing in date-holidays, so that an entry cannot hide a day that agrees.
struct TKnownDifference {
    int32_t Code;
    int Day;                       // MMDD, or 0 for every day with the code
    std::set<TGermanState> States; // gsNone for the country without a state
    // Both years are included: 1990 to 1994 covers five years.
    int FirstYear, LastYear;
    const char *Why;
};

// Every state and no state but the one.
std::set<TGermanState> AllBut(TGermanState Left) {
    std::set<TGermanState> States;
    for (int S = 0; S <= gsNone; ++S)
        if (S != Left)
            States.insert(static_cast<TGermanState>(S));
    return States;
}

// The day 617 keeps the second entry off 3 October, which has the same code but is known to
// date-holidays and must stay in the comparison. The last entry ends in 2060 like the loop of the
// comparing test, so the two have to be extended together.
const TKnownDifference KnownDifferences[] = {
    {hcBussUndBettag, 0, AllBut(gsSachsen), 1990, 1994,
     "a public holiday in every state until 1994 (abolished from 1995 for the care insurance); "
     "date-holidays has it in Sachsen only, in every year"},
    {hcTagDerDeutschenEinheit,
     617,
     {gsBaden_Wuerttemberg, gsBayern, gsBerlin, gsBremen, gsHamburg, gsHessen, gsNiedersachsen,
      gsNordrhein_Westfalen, gsRheinland_Pfalz, gsSaarland, gsSchleswig_Holstein, gsNone},
     1990,
     1990,
     "17 June 1990, the last day of German unity of the old Federal Republic; date-holidays "
     "starts with 3 October"},
    {hcMariaeHimmelfahrt,
     0,
     {gsBayern},
     1990,
     2060,
     "a public holiday in the predominantly catholic municipalities, most of Bayern; "
     "date-holidays has it for that region only"},
};

// An entry applies only if code, day, state and year all match. Code 3 in Bayern in 1990 is known
// for day 617, but not for 1003.
bool Known(int32_t Code, int Day, TGermanState State, int Year) {
    for (const TKnownDifference &K : KnownDifferences)
        if (K.Code == Code && (K.Day == 0 || K.Day == Day) && K.States.count(State) &&
            Year >= K.FirstYear && Year <= K.LastYear)
            return true;
    return false;
}

// Collects the calendar's public holidays of each state and year and compares them as a set with
// the frozen row, so a day too many fails just like a missing one. With 17 states and 71 years the
// file must supply 1207 rows.
TEST_F(CalendarFixture, PublicHolidaysByYearEqualThoseOfDateHolidays) {
    const TFrozen Frozen = ReadFrozenHolidays();
    Cal->SetHolidaysByYear(true);
    for (int S = 0; S <= gsNone; ++S) {
        const auto State = static_cast<TGermanState>(S);
        for (int Year = 1990; Year <= 2060; ++Year) {
            const auto It = Frozen.find({S, Year});
            // It is dereferenced below, so a missing row has to end the test here.
            ASSERT_NE(It, Frozen.end()) << "no frozen row for state " << S << " in " << Year;
            std::set<int> Ours;
            for (TDateTime D = EncodeDate(Year, 1, 1); D <= EncodeDate(Year, 12, 31); D += 1) {
                const int32_t Code = Cal->HolidayCodeOf(State, D);
                // Named days are not public holidays: Easter Sunday counts in Brandenburg with
                // code 8, but not in Bayern with -27.
                if (Code <= 0)
                    continue;
                int Y = 0, M = 0, Dy = 0;
                DecodeDate(D, Y, M, Dy);
                if (Known(Code, M * 100 + Dy, State, Year)) {
                    EXPECT_EQ(It->second.count(M * 100 + Dy), 0u)
                        << "date-holidays now has " << Year << '-' << M << '-' << Dy << " in state "
                        << S << ": the known difference can go";
                    continue;
                }
                // Only the date is kept, not the code. On 1 May 2008, when Christi Himmelfahrt
                // takes the place of the 1 May holiday, the entry would be 501 under either code.
                Ours.insert(M * 100 + Dy);
            }
            EXPECT_EQ(Ours, It->second) << "state " << S << " in " << Year;
        }
    }
}

} // namespace
