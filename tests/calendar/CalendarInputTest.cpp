/*
 * Sends key presses and mouse clicks to a shown calendar and compares the events its owner
 * receives, in order and with the date selected at each of them. Run plays one table row on a
 * fresh calendar and then checks the final date, the current cell and that no message appeared.
 * MonthStep and Concat build the expected lists for moves that leave the month, since these pass
 * through an intermediate date with events of its own.
 */
#include "CalendarFixture.h"

#include <functional>

namespace {

using TEvents = std::vector<TEvent>;

// A user action on the shown calendar.
struct TAction {
    // Kind decides how A and B are read. B is used by ClickCell only and stays 0 otherwise.
    enum { Key, ClickDay, ClickCell } Kind;
    int A = 0, B = 0; // the Qt key, the day, or column and row
};
TAction Key(int QtKey) {
    return {TAction::Key, QtKey};
}
TAction ClickDay(int Day) {
    return {TAction::ClickDay, Day};
}
TAction ClickCell(int Col, int Row) {
    return {TAction::ClickCell, Col, Row};
}

// Expected pairs each event name with the date at that moment, so "Before" still shows the old
// date and "Change" the new one. From is selected before recording starts.
struct TInputCase {
    const char *Name;
    TDayOfWeek Start;
    bool ReadOnly;
    TYmd From;
    TAction Action;
    TEvents Expected;
    TYmd Final;
};

class CalendarInput : public CalendarFixture {
protected:
    void Run(const TInputCase &C) {
        SCOPED_TRACE(C.Name);
        // A fresh calendar for each row keeps options and selection of the row before out of this
        // one.
        Recreate();
        Show();
        Cal->SetStartOfWeek(C.Start);
        Select(C.From.Y, C.From.M, C.From.D);
        // Set only after the start date is selected, so that it governs the action and not the
        // preparation.
        if (C.ReadOnly)
            Cal->SetCalendarOptions(Cal->CalendarOptions().With(coReadOnly));
        // Recording starts last; events raised by the preparation would otherwise end up in the
        // list.
        Record();
        switch (C.Action.Kind) {
        case TAction::Key:
            QTest::keyClick(Cal.get(), static_cast<Qt::Key>(C.Action.A));
            break;
        case TAction::ClickDay:
            QTest::mouseClick(Cal.get(), Qt::LeftButton, Qt::NoModifier, CentreOfDay(C.Action.A));
            break;
        case TAction::ClickCell:
            // Addresses a cell and not a day, which makes it possible to hit empty cells and the
            // header in row 0.
            QTest::mouseClick(Cal.get(), Qt::LeftButton, Qt::NoModifier,
                              CentreOf(C.Action.A, C.Action.B));
            break;
        }
        EXPECT_EQ(Events, C.Expected);
        EXPECT_EQ(Date(), C.Final);
        // The current cell is the selected day's cell again.
        EXPECT_EQ(Cal->Col(), ColOf(C.Final.D));
        EXPECT_EQ(Cal->Row(), RowOf(C.Final.D));
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    }
};

// The month step of ChangeMonth as the owner sees it: from D to the intermediate date I.
TEvents MonthStep(TYmd D, TYmd I, bool YearChanges = false) {
    // "Before" comes twice with the old date, and the year event falls between two month events.
    // From 1 December 2000 to 1 January 2001 the list is Before, Before, Change, Month, Year,
    // Month.
    TEvents E{{"Before", D}, {"Before", D}, {"Change", I}, {"Month", I}};
    if (YearChanges)
        E.push_back({"Year", I});
    E.push_back({"Month", I});
    return E;
}
TEvents Concat(TEvents A, const TEvents &B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

TEST_F(CalendarInput, EventOrderPerUserAction) {
    const TYmd J15{2000, 6, 15}, J10{2000, 6, 10}, J11{2000, 6, 11};
    // The rows show two kinds of key moves. A move the grid makes itself raises "Click" first and
    // is refused when read-only; a wrap to another row or a step to another month starts with
    // "Before", has no "Click" and works even when read-only. Steps into another month can take
    // two moves: down from 30 April 2000 first reaches 30 May, then 1 May. Right on 31 December
    // goes to 1 December before the month changes.
    const TInputCase Cases[] = {
        {"click on another day",
         dowSunday,
         false,
         J15,
         ClickDay(20),
         {{"Click", J15}, {"Before", J15}, {"Change", {2000, 6, 20}}},
         {2000, 6, 20}},
        {"click on the selected day",
         dowSunday,
         false,
         J15,
         ClickDay(15),
         {{"Click", J15}, {"Before", J15}},
         J15},
        // June 2000 begins on a Thursday: the first cells of row 1 are empty.
        {"click on an empty cell",
         dowSunday,
         false,
         J15,
         ClickCell(1, 1),
         {{"Click", J15}, {"Before", J15}},
         J15},
        {"click on the header", dowSunday, false, J15, ClickCell(2, 0), {}, J15},
        {"cursor key inside the month",
         dowSunday,
         false,
         J15,
         Key(Qt::Key_Right),
         {{"Click", J15}, {"Before", J15}, {"Change", {2000, 6, 16}}},
         {2000, 6, 16}},
        {"down inside the month",
         dowSunday,
         false,
         J15,
         Key(Qt::Key_Down),
         {{"Click", J15}, {"Before", J15}, {"Change", {2000, 6, 22}}},
         {2000, 6, 22}},
        {"up onto an empty cell before day 1",
         dowSunday,
         false,
         {2000, 6, 7},
         Key(Qt::Key_Up),
         {{"Click", {2000, 6, 7}}, {"Before", {2000, 6, 7}}},
         {2000, 6, 7}},
        // April 2000: day 24 is in row 5, the cell below it would be day 31.
        {"down onto an empty cell after the last day",
         dowSunday,
         false,
         {2000, 4, 24},
         Key(Qt::Key_Down),
         {{"Click", {2000, 4, 24}}, {"Before", {2000, 4, 24}}},
         {2000, 4, 24}},
        {"right on a Saturday wraps to the next row",
         dowSunday,
         false,
         J10,
         Key(Qt::Key_Right),
         {{"Before", J10}, {"Change", J11}},
         J11},
        {"left on a Sunday wraps to the row before",
         dowSunday,
         false,
         J11,
         Key(Qt::Key_Left),
         {{"Before", J11}, {"Change", J10}},
         J10},
        {"left on day 1 goes to the last day of the month before",
         dowSunday,
         false,
         {2001, 3, 1},
         Key(Qt::Key_Left),
         Concat(MonthStep({2001, 3, 1}, {2001, 2, 1}),
                {{"Before", {2001, 2, 1}}, {"Change", {2001, 2, 28}}}),
         {2001, 2, 28}},
        {"right on the last day goes to the first of the next year",
         dowSunday,
         false,
         {2000, 12, 31},
         Key(Qt::Key_Right),
         Concat({{"Before", {2000, 12, 31}}, {"Change", {2000, 12, 1}}},
                MonthStep({2000, 12, 1}, {2001, 1, 1}, true)),
         {2001, 1, 1}},
        {"up in row 1 goes to the last day of the month before",
         dowSunday,
         false,
         {2000, 6, 3},
         Key(Qt::Key_Up),
         Concat(MonthStep({2000, 6, 3}, {2000, 5, 3}),
                {{"Before", {2000, 5, 3}}, {"Change", {2000, 5, 31}}}),
         {2000, 5, 31}},
        // With weeks from Tuesday, 31 January 2001 lies in row 6; February has no 31st.
        {"down in row 6 clamps the day, then goes to day 1",
         dowTuesday,
         false,
         {2001, 1, 31},
         Key(Qt::Key_Down),
         Concat(MonthStep({2001, 1, 31}, {2001, 2, 28}),
                {{"Before", {2001, 2, 28}}, {"Change", {2001, 2, 1}}}),
         {2001, 2, 1}},
        {"down in row 6 into the next year",
         dowSunday,
         false,
         {2000, 12, 31},
         Key(Qt::Key_Down),
         Concat(MonthStep({2000, 12, 31}, {2001, 1, 31}, true),
                {{"Before", {2001, 1, 31}}, {"Change", {2001, 1, 1}}}),
         {2001, 1, 1}},
        {"read-only: a click on another day is refused",
         dowSunday,
         true,
         J15,
         ClickDay(20),
         {{"Click", J15}, {"Before", J15}},
         J15},
        {"read-only: the grid's own key move is refused",
         dowSunday,
         true,
         J15,
         Key(Qt::Key_Right),
         {{"Click", J15}, {"Before", J15}},
         J15},
        {"read-only: down in row 6 still moves to the next month",
         dowSunday,
         true,
         {2000, 4, 30},
         Key(Qt::Key_Down),
         Concat(MonthStep({2000, 4, 30}, {2000, 5, 30}),
                {{"Before", {2000, 5, 30}}, {"Change", {2000, 5, 1}}}),
         {2000, 5, 1}},
        {"read-only: right in column 6 still wraps",
         dowSunday,
         true,
         J10,
         Key(Qt::Key_Right),
         {{"Before", J10}, {"Change", J11}},
         J11},
    };
    for (const TInputCase &C : Cases)
        Run(C);
}

TEST_F(CalendarInput, ClickHandlerSeesThePreviousDay) {
    Show();
    int SeenDay = 0;
    // The handler runs before the selection moves, so it sees the fixture's day 15 although the
    // click ends on 27.
    Cal->OnClick = [&](QObject *) { SeenDay = Cal->Day(); };
    QTest::mouseClick(Cal.get(), Qt::LeftButton, Qt::NoModifier, CentreOfDay(27));
    EXPECT_EQ(SeenDay, 15);
    EXPECT_EQ(Cal->Day(), 27);
}

TEST_F(CalendarInput, PressWithoutReleaseOnTheControlRaisesNoClick) {
    Show();
    Record();
    QTest::mousePress(Cal.get(), Qt::LeftButton, Qt::NoModifier, CentreOfDay(20));
    // The point lies outside the widget. As the list stays empty, the press alone has not selected
    // day 20 either.
    QTest::mouseRelease(Cal.get(), Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    EXPECT_TRUE(Events.empty());
}

TEST_F(CalendarInput, MonthStepBeyondTheSeasonRangeIsSwallowed) {
    // From 31 December 3000 the year step into 3001 fails inside the month step: it ends there,
    // without the year event and without the trailing month step, and shows no error.
    Show();
    Select(3000, 12, 31);
    Record();
    QTest::keyClick(Cal.get(), Qt::Key_Right);
    const TYmd D1{3000, 12, 1}, N{3001, 1, 1};
    // The first two events are the move to 1 December. The month step then delivers only four of
    // the six events that the same key gives on 31 December 2000.
    EXPECT_EQ(Events, (TEvents{{"Before", {3000, 12, 31}},
                               {"Change", D1},
                               {"Before", D1},
                               {"Before", D1},
                               {"Change", N},
                               {"Month", N}}));
    // The date is not rolled back: the calendar stays on 1 January 3001.
    EXPECT_EQ(Date(), N);
    EXPECT_TRUE(Messages.isEmpty());
}

} // namespace
