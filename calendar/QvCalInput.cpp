// TQvCalendar: the selection test, the click step, the cursor keys at the month's edges and the
// days' tooltips.
#include "calendar/QvCal.h"

#include <QHelpEvent>
#include <QToolTip>
#include <exception>

bool TQvCalendar::CanSelectCell(int ACol, int ARow) {
    if (!Updating && FCalendarOptions.Contains(coReadOnly))
        return false;
    if (CellText(ACol, ARow).isEmpty())
        return false;
    return TCustomGrid::CanSelectCell(ACol, ARow);
}

void TQvCalendar::Click() {
    // The owner's OnClick still sees the day selected before the click.
    TCustomGrid::Click();
    const QString S = CellText(Col(), Row());
    if (S.isEmpty())
        return;
    try {
        SetDay(S.toInt());
    } catch (const std::exception &) {
        // Swallows any error of applying the clicked day: the day is a cell of the shown month,
        // so in practice an error of the owner's OnBeforeChange or OnChange, which SetDay runs.
        // The owner's OnClick has already run and the click has no caller to report to: the
        // click ends without an error box, with the date as far as it got.
    }
}

void TQvCalendar::KeyDown(uint16_t &Key, TShiftState Shift) {
    // Left and Right wrap between week rows and leave the month at its first and last day; Up
    // from the first week row and Down from the sixth step into the neighbouring month.
    if (Key == VK_LEFT) {
        if (Day() == 1) {
            ChangeMonth(-1);
            SetDay(DaysThisMonth());
            Key = 0;
        } else if (Col() == 0 && Row() >= 2 && Row() <= 6) {
            SetDay(Day() - 1);
            Key = 0;
        }
    }
    if (Key == VK_RIGHT) {
        if (Day() == DaysThisMonth()) {
            SetDay(1);
            ChangeMonth(+1);
            Key = 0;
        } else if (Col() == 6 && Row() >= 1 && Row() <= 5) {
            SetDay(Day() + 1);
            Key = 0;
        }
    }
    if (Key == VK_UP && Row() == 1) {
        ChangeMonth(-1);
        SetDay(DaysThisMonth());
        Key = 0;
    }
    if (Key == VK_DOWN && Row() == 6) {
        ChangeMonth(+1);
        SetDay(1);
        Key = 0;
    }
    TCustomGrid::KeyDown(Key, Shift);
}

int TQvCalendar::CellDay(int ACol, int ARow) const {
    if (ARow < 1)
        return 0;
    const int N = ACol + FFirstCellDay + 7 * (ARow - 1);
    return N >= 1 && N <= DaysThisMonth() ? N : 0;
}

bool TQvCalendar::event(QEvent *Event) {
    if (Event->type() != QEvent::ToolTip)
        return TCustomGrid::event(Event);
    // A day's tooltip names its holiday or named day; other cells have none.
    const auto *Help = static_cast<QHelpEvent *>(Event);
    int C = 0, R = 0;
    QString Name;
    if (MouseToCell(Help->pos().x(), Help->pos().y(), C, R) && CellDay(C, R) > 0)
        Name = DayHolidayName(CellDay(C, R));
    if (Name.isEmpty()) {
        QToolTip::hideText();
        Event->ignore();
        return true;
    }
    const TRect Cell = CellRect(C, R);
    QToolTip::showText(Help->globalPos(), Name, this,
                       QRect(Cell.Left, Cell.Top, Cell.Width(), Cell.Height()));
    return true;
}
