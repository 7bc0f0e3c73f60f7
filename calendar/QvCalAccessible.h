// The calendar as a screen reader sees it: a table of 49 cells that say the weekday in full in the
// header row and the whole date in each day cell.
#pragma once

#include "platform/GridAccessible.h"

class TQvCalendar;

class TQvCalendarAccessible : public TGridAccessible {
public:
    explicit TQvCalendarAccessible(TQvCalendar *Calendar);

    QString CellName(int ACol, int ARow) const override;
    // The holiday or named day of the cell's day, as its tooltip says.
    QString CellDescription(int ACol, int ARow) const override;
    // The cell of the selected day.
    bool CellSelected(int ACol, int ARow) const override;

private:
    const TQvCalendar *Calendar() const;
};

// Makes queryAccessibleInterface answer calendars with TQvCalendarAccessible. Safe to call again;
// call it before the first calendar is asked for its interface.
void InstallCalendarAccessibility();
// Tells an active screen reader which day the calendar now has selected.
void NotifyCalendarSelection(TQvCalendar *Calendar);
