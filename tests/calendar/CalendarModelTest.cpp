/*
 * Tests the calendar's state without user input: defaults, date setters and their events, season
 * starts, day grid, marks, place and colours. The fixture's Clock supplies the current time, so a
 * test sets it before the step that reads it. Record is called after the preparation, so that
 * Events holds only what the tested call raises. Several tests also fix what remains when a step
 * fails, such as a date that has already changed or season starts that stay as they were.
 */
#include "CalendarFixture.h"

#include "calendar/QvUtils.h"

namespace {

using TEvents = std::vector<TEvent>;

TEST_F(CalendarFixture, ConstructionDefaults) {
    EXPECT_EQ(Date(), (TYmd{2000, 6, 15}));
    EXPECT_DOUBLE_EQ(Cal->SelectedDate(), Clock);
    EXPECT_EQ(Cal->ColCount(), 7);
    EXPECT_EQ(Cal->RowCount(), 7);
    EXPECT_EQ(Cal->FixedRows(), 1);
    EXPECT_EQ(Cal->FixedCols(), 0);
    EXPECT_EQ(Cal->width(), 192);
    EXPECT_EQ(Cal->height(), 115);
    // Integer division drops the remainder: 186 / 7 gives columns of 26 and 109 / 7 gives rows of
    // 15.
    EXPECT_EQ(Cal->DefaultColWidth(), (192 - 6) / 7);
    EXPECT_EQ(Cal->DefaultRowHeight(), (115 - 6) / 7);
    EXPECT_EQ(Cal->GermanState(), gsNordrhein_Westfalen);
    EXPECT_FLOAT_EQ(Cal->Latitude(), 51.6f);
    // Longitudes east of Greenwich are negative here, as the values for Bayern and Sachsen further
    // down show too.
    EXPECT_FLOAT_EQ(Cal->Longitude(), -7.5f);
    EXPECT_EQ(Cal->CalendarOptions(), TCalendarOptions::All().Without(coReadOnly));
    // Eight options fill eight bits. Without coReadOnly the value is 255 - 16 = 239, or 0xEF,
    // which puts that option at bit 4.
    EXPECT_EQ(Cal->CalendarOptions().Bits(), 0xEF);
    EXPECT_EQ(Cal->DrawStyle(), cdsColorGrid);
    EXPECT_EQ(Cal->StartOfWeek(), dowSunday);
    EXPECT_FALSE(Cal->SaturdayAsSunday());
    EXPECT_TRUE(Cal->DefaultDrawing());

    const TCalendarColors &Bg = *Cal->BackgroundColors();
    const TCalendarColors &Tx = *Cal->TextColors();
    EXPECT_EQ(Bg.Headers, clBtnFace);
    EXPECT_EQ(Bg.Marked, clAqua);
    EXPECT_EQ(Bg.Selected, clHighlight);
    EXPECT_EQ(Bg.Holiday, clWindow);
    EXPECT_EQ(Bg.Standard, clWindow);
    EXPECT_EQ(Bg.Today, clWindow);
    EXPECT_EQ(Bg.Weekend, clWindow);
    EXPECT_EQ(Tx.Headers, clBtnText);
    EXPECT_EQ(Tx.Holiday, clRed);
    EXPECT_EQ(Tx.Marked, clWindowText);
    EXPECT_EQ(Tx.Selected, clHighlightText);
    EXPECT_EQ(Tx.Standard, clWindowText);
    EXPECT_EQ(Tx.Today, clBlue);
    EXPECT_EQ(Tx.Weekend, clMaroon);

    // The selected day's data are there from the start.
    EXPECT_EQ(Cal->DayNumber(), 167);
    EXPECT_EQ(Cal->WeekNumber(), 24);
    EXPECT_EQ(Cal->DaysInMonth(), 30);
    EXPECT_EQ(Cal->Col(), ColOf(15));
    EXPECT_EQ(Cal->Row(), RowOf(15));
    EXPECT_NE(Cal->SunRise(), 0);
}

// The numbers matter beyond this test: loops over the states count from 0 to gsNone, and an
// option's ordinal is its bit. 0x42 is 64 + 2, so the two options named there sit at 1 and 6. With
// ordinals up to 7 the set just fits its single byte.
TEST_F(CalendarFixture, EnumerationsKeepTheirOrdinals) {
    EXPECT_EQ(static_cast<int>(cdsButtons), 2);
    EXPECT_EQ(static_cast<int>(coUseCurrentDate), 7);
    EXPECT_EQ(static_cast<int>(dowSaturday), 6);
    EXPECT_EQ(static_cast<int>(gsThueringen), 15);
    EXPECT_EQ(static_cast<int>(gsNone), 16);
    EXPECT_EQ(TCalendarOptions({coCalcAstroData, coShowMarks}).Bits(), 0x42);
    static_assert(sizeof(TCalendarOptions) == 1);
}

// Index selects the part to set: 1 is the year, 2 the month, 3 the day.
struct TSetterCase {
    const char *Name;
    TYmd From;
    int Index;
    int Value;
    TEvents Expected;
    TYmd Final;
};

TEST_F(CalendarFixture, DatePartSettersNotifyInOrder) {
    const TYmd J15{2000, 6, 15};
    // The rows show how far a call gets. A value of 0 or less raises nothing. An unchanged value,
    // day 31 in June, month 13 or an unknown index stops after "Before". A value that passes but
    // gives no valid date, such as month 4 on 31 January, still raises the full list, with the old
    // date in each event.
    const TSetterCase Cases[] = {
        {"day changes", J15, 3, 20, {{"Before", J15}, {"Change", {2000, 6, 20}}}, {2000, 6, 20}},
        {"month changes",
         J15,
         2,
         7,
         {{"Before", J15}, {"Change", {2000, 7, 15}}, {"Month", {2000, 7, 15}}},
         {2000, 7, 15}},
        {"year changes",
         J15,
         1,
         2001,
         {{"Before", J15},
          {"Change", {2001, 6, 15}},
          {"Month", {2001, 6, 15}},
          {"Year", {2001, 6, 15}}},
         {2001, 6, 15}},
        {"day unchanged", J15, 3, 15, {{"Before", J15}}, J15},
        {"month unchanged", J15, 2, 6, {{"Before", J15}}, J15},
        {"year unchanged", J15, 1, 2000, {{"Before", J15}}, J15},
        {"day zero", J15, 3, 0, {}, J15},
        {"negative month", J15, 2, -3, {}, J15},
        {"day beyond the month", J15, 3, 31, {{"Before", J15}}, J15},
        {"month 13", J15, 2, 13, {{"Before", J15}}, J15},
        {"unknown index", J15, 4, 3, {{"Before", J15}}, J15},
        {"31 January to April keeps the date",
         {2001, 1, 31},
         2,
         4,
         {{"Before", {2001, 1, 31}}, {"Change", {2001, 1, 31}}, {"Month", {2001, 1, 31}}},
         {2001, 1, 31}},
        {"29 February to 2001 keeps the date",
         {2000, 2, 29},
         1,
         2001,
         {{"Before", {2000, 2, 29}},
          {"Change", {2000, 2, 29}},
          {"Month", {2000, 2, 29}},
          {"Year", {2000, 2, 29}}},
         {2000, 2, 29}},
        {"a year beyond the calendar keeps the date",
         J15,
         1,
         10000,
         {{"Before", J15}, {"Change", J15}, {"Month", J15}, {"Year", J15}},
         J15},
    };
    for (const TSetterCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        Recreate();
        Select(C.From.Y, C.From.M, C.From.D);
        Record();
        Cal->SetDatePart(C.Index, C.Value);
        EXPECT_EQ(Events, C.Expected);
        EXPECT_EQ(Date(), C.Final);
    }
}

TEST_F(CalendarFixture, GetDatePartAnswersMinusOneForUnknownIndexes) {
    EXPECT_EQ(Cal->GetDatePart(1), 2000);
    // Unknown indexes are answered with a value and not with an exception.
    EXPECT_EQ(Cal->GetDatePart(0), -1);
    EXPECT_EQ(Cal->GetDatePart(4), -1);
}

TEST_F(CalendarFixture, AcceptedChangeTakesTheCurrentTimeOfDayAndClearsUseCurrentDate) {
    // The fraction 0.25 is 6 o'clock. SetDay supplies only the day, so the time in the result must
    // come from the clock at the moment of the change.
    Clock = EncodeDate(2000, 6, 15) + 0.25;
    ASSERT_TRUE(Cal->CalendarOptions().Contains(coUseCurrentDate));
    Cal->SetDay(3);
    EXPECT_DOUBLE_EQ(Cal->SelectedDate(), EncodeDate(2000, 6, 3) + 0.25);
    // A date picked by hand is no longer the current one, so the accepted change has to clear the
    // option.
    EXPECT_FALSE(Cal->CalendarOptions().Contains(coUseCurrentDate));
    // The data of the new day are already there when OnChange runs.
    int DayNumberSeen = 0;
    // Read inside the handler, since a check after SetMonth could not tell whether the number was
    // computed before or after the event. For 3 July 2000 it is 182 + 3 = 185.
    Cal->OnChange = [&](QObject *) { DayNumberSeen = Cal->DayNumber(); };
    Cal->SetMonth(7);
    EXPECT_EQ(DayNumberSeen, DayOfYear(EncodeDate(2000, 7, 3)));
}

TEST_F(CalendarFixture, SwitchingUseCurrentDateOnSelectsNowWithoutEvents) {
    Select(2001, 3, 10);
    // The option must be off at this point, or setting it below would change nothing and the test
    // would prove nothing.
    ASSERT_FALSE(Cal->CalendarOptions().Contains(coUseCurrentDate));
    Clock = EncodeDate(2000, 6, 15) + 0.75;
    Record();
    Cal->SetCalendarOptions(Cal->CalendarOptions().With(coUseCurrentDate));
    EXPECT_TRUE(Events.empty());
    EXPECT_DOUBLE_EQ(Cal->SelectedDate(), Clock);
    EXPECT_EQ(Cal->Col(), ColOf(15));
    EXPECT_EQ(Cal->Row(), RowOf(15));
    EXPECT_EQ(Cal->DaysInMonth(), 30);
}

TEST_F(CalendarFixture, YearOutsideTheSeasonRangeFailsAfterChangeAndMonthStep) {
    // Saved before the failing call: the season starts of 2000 must survive it, although the date
    // itself has moved to 3500.
    const int32_t Winter = Cal->WinterStart(), Spring = Cal->SpringStart();
    const int32_t Summer = Cal->SummerStart(), Autumn = Cal->AutumnStart();
    Record();
    // The exception comes after "Change" and "Month" and before "Year", so a caller that catches
    // it finds the new date in place. A key press in the input tests meets the same limit without
    // an error message.
    EXPECT_THROW(Cal->SetYear(3500), E_OutOfAlgorithRange);
    const TYmd New{3500, 6, 15};
    EXPECT_EQ(Events, (TEvents{{"Before", {2000, 6, 15}}, {"Change", New}, {"Month", New}}));
    EXPECT_EQ(Date(), New);
    EXPECT_EQ(Cal->WinterStart(), Winter);
    EXPECT_EQ(Cal->SpringStart(), Spring);
    EXPECT_EQ(Cal->SummerStart(), Summer);
    EXPECT_EQ(Cal->AutumnStart(), Autumn);
}

// Today outside the years of the season algorithm: the calendar is made on that day, and its
// season days are those it held before (none: 0), as for the years before 1583, whose events
// all fall before the earliest date of the day count.
struct TStartCase {
    TYmd Today;
    bool SeasonsKnown;
};

TEST_F(CalendarFixture, ConstructionOnAnyDayOfTheCalendar) {
    // The years 1583 and 3000 lie inside the range of the season algorithm, and 31 December 3000
    // and 1 January 3001 mark its upper edge from both sides.
    const TStartCase Cases[] = {
        {{1500, 1, 1}, false}, {{1583, 6, 1}, true},  {{3000, 12, 31}, true},
        {{3001, 6, 1}, false}, {{3001, 1, 1}, false}, {{9999, 12, 31}, false},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Today);
        Clock = EncodeDate(C.Today.Y, C.Today.M, C.Today.D) + 0.5;
        // Recreate builds the calendar on the day of Clock, so Clock has to be set first.
        ASSERT_NO_THROW(Recreate());
        EXPECT_EQ(Date(), C.Today);
        EXPECT_EQ(Cal->DayNumber(), DayOfYear(Clock));
        EXPECT_EQ(Cal->Col(), ColOf(C.Today.D));
        EXPECT_EQ(Cal->Row(), RowOf(C.Today.D));
        const int32_t Days[] = {Cal->WinterStart(), Cal->SpringStart(), Cal->SummerStart(),
                                Cal->AutumnStart()};
        if (C.SeasonsKnown) {
            for (int32_t Day : Days) {
                int Y = 0, M = 0, D = 0;
                DecodeDate(Day, Y, M, D);
                EXPECT_EQ(Y, C.Today.Y);
            }
        } else {
            // Comparing whole vectors checks the four starts in one step and prints all of them on
            // failure.
            EXPECT_EQ(std::vector<int32_t>(std::begin(Days), std::end(Days)),
                      std::vector<int32_t>(4, 0));
            EXPECT_EQ(Cal->Season(), 0);
        }
        // The day's data were computed: the Sun rises at the reference place on every day.
        EXPECT_NE(Cal->SunRise(), 0);
    }
    // From such a day the calendar moves on as usual: within its year, and into a year of the
    // algorithm, which brings the season days back.
    Clock = EncodeDate(3001, 6, 1) + 0.5;
    Recreate();
    // The year stays 3001, so this change must not fail on the season range, unlike a step into
    // such a year.
    EXPECT_NO_THROW(Cal->SetMonth(7));
    EXPECT_EQ(Date(), (TYmd{3001, 7, 1}));
    EXPECT_NO_THROW(Cal->SetYear(2000));
    EXPECT_EQ(Cal->SpringStart(), static_cast<int32_t>(EncodeDate(2000, 3, 20)));
}

// FirstCellDay is the day number that the top left cell would have, 1 or lower. With weeks from
// Sunday, 1 February 2000 lies in column 2, so the value is 1 - 2 = -1. Day 29 is then 30 cells
// further on: 30 mod 7 = 2 is its column, and 30 / 7 + 1 = 5 its row, as row 0 holds the headers.
struct TGridCase {
    TDayOfWeek Start;
    int Y, M;
    int FirstCellDay;
    int Day, Col, Row; // where that day lies
};

TEST_F(CalendarFixture, DayGridPlacesTheMonthByItsFirstWeekday) {
    const TGridCase Cases[] = {
        {dowSunday, 2000, 2, -1, 1, 2, 1},  // 1 February 2000 was a Tuesday
        {dowSunday, 2000, 2, -1, 29, 2, 5}, //
        {dowMonday, 2000, 10, -5, 1, 6, 1}, // 1 October 2000 was a Sunday
        {dowMonday, 2000, 5, 1, 1, 0, 1},   // 1 May 2000 was a Monday
        {dowSunday, 2000, 7, -5, 31, 1, 6}, // day 1 in column 6: day 31 in row 6, column 1
        {dowSaturday, 2000, 7, 1, 31, 2, 5},
    };
    for (const TGridCase &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Y << '-' << C.M << " start " << int(C.Start));
        Cal->SetStartOfWeek(C.Start);
        Select(C.Y, C.M, C.Day);
        EXPECT_EQ(Cal->FirstCellDay(), C.FirstCellDay);
        EXPECT_EQ(Cal->Col(), C.Col);
        EXPECT_EQ(Cal->Row(), C.Row);
    }
}

TEST_F(CalendarFixture, StartOfWeekRecomputesWithoutEvents) {
    Select(2000, 2, 10);
    Record();
    Cal->SetStartOfWeek(dowMonday);
    // 1 February 2000 was a Tuesday, in column 1 of a week from Monday, which gives 1 - 1 = 0. Day
    // 10 is 10 cells on, in column 3.
    EXPECT_EQ(Cal->FirstCellDay(), 0);
    EXPECT_EQ(Cal->Col(), 3);
    EXPECT_TRUE(Events.empty());
}

TEST_F(CalendarFixture, MarksBelongToDayNumbers) {
    // Switched off first, so that the mark on day 12 outlives the step to July.
    Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coAutoDeleteMarks));
    Record();
    Cal->SetMark(12, true);
    EXPECT_TRUE(Events.empty());
    Cal->SetMonth(7);
    EXPECT_TRUE(Cal->Marks(12));
    EXPECT_FALSE(Cal->Marks(13));

    Cal->SetCalendarOptions(Cal->CalendarOptions().With(coAutoDeleteMarks));
    Cal->SetDay(20); // no month step: the marks stay
    EXPECT_TRUE(Cal->Marks(12));
    Cal->SetMonth(8);
    EXPECT_FALSE(Cal->Marks(12));

    Cal->SetMark(31, true);
    EXPECT_TRUE(Cal->Marks(31));
    // 0 and 32 lie outside the day numbers 1 to 31; setting them has no effect and reading them
    // gives false.
    Cal->SetMark(0, true);
    Cal->SetMark(32, true);
    EXPECT_FALSE(Cal->Marks(0));
    EXPECT_FALSE(Cal->Marks(32));
}

TEST_F(CalendarFixture, GermanStateMovesThePlace) {
    Record();
    Cal->SetGermanState(gsBayern);
    // The date stays the same, yet "Before" and "Change" are raised, because the new place alters
    // the day's data. Setting the same state again raises nothing.
    EXPECT_EQ(Events, (TEvents{{"Before", {2000, 6, 15}}, {"Change", {2000, 6, 15}}}));
    EXPECT_FLOAT_EQ(Cal->Latitude(), 48.8f);
    EXPECT_FLOAT_EQ(Cal->Longitude(), -11.5f);
    Events.clear();
    Cal->SetGermanState(gsBayern);
    EXPECT_TRUE(Events.empty());
    Cal->SetGermanState(gsNone);
    // Without a state both coordinates are -1.
    EXPECT_FLOAT_EQ(Cal->Latitude(), -1);
    EXPECT_FLOAT_EQ(Cal->Longitude(), -1);
    Cal->SetGermanState(gsSachsen);
    EXPECT_FLOAT_EQ(Cal->Latitude(), 51.0f);
    EXPECT_FLOAT_EQ(Cal->Longitude(), -14.0f);
}

TEST_F(CalendarFixture, ColourSetsAreCopiedIntoTheCalendarsOwn) {
    TCalendarColors Mine;
    Mine.Marked = clLime;
    Cal->SetBackgroundColors(&Mine);
    EXPECT_NE(Cal->BackgroundColors(), &Mine);
    EXPECT_EQ(Cal->BackgroundColors()->Marked, clLime);
    // Mine is a local object that can change or end before the calendar does, so the setter has to
    // copy the values and must not keep the pointer.
    Mine.Marked = clRed;
    EXPECT_EQ(Cal->BackgroundColors()->Marked, clLime);
    Mine.Today = clGray;
    Cal->SetTextColors(&Mine);
    EXPECT_EQ(Cal->TextColors()->Today, clGray);
}

// A calendar whose month length can fail, to reach the error path of UpdateCalendar.
class TFailingCalendar : public TQvCalendar {
public:
    // Starts as false, so that building and showing the calendar work; the test turns it on just
    // for the one call that has to fail.
    bool Fail = false;
    int DaysThisMonth() const override {
        if (Fail)
            throw Exception("month length unavailable");
        return TQvCalendar::DaysThisMonth();
    }
};

using FailingCalendarFixture = TCalendarFixtureOf<TFailingCalendar>;

TEST_F(FailingCalendarFixture, UpdateCalendarResetsUpdatingOnError) {
    Show();
    // Read-only is what makes a leftover Updating visible, because a refused click on day 20
    // leaves the date at 15 June.
    Cal->SetCalendarOptions(Cal->CalendarOptions().With(coReadOnly));
    Cal->Fail = true;
    EXPECT_THROW(Cal->UpdateCalendar(0), Exception);
    // Switched back before the click, so that the click meets a working month length and the
    // result depends on Updating alone.
    Cal->Fail = false;
    // Were Updating left set, the read-only calendar would let the click through.
    QTest::mouseClick(Cal.get(), Qt::LeftButton, Qt::NoModifier, CentreOfDay(20));
    EXPECT_EQ(Date(), (TYmd{2000, 6, 15}));
    EXPECT_EQ(Cal->Col(), ColOf(15));
}

} // namespace
