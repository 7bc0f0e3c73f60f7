#include "calendar/QvCalAccessible.h"
#include "calendar/QvCal.h"

#include <QDate>
#include <QLocale>

namespace {
QAccessibleInterface *CalendarFactory(const QString &ClassName, QObject *Object) {
    // The calendar has no meta-object of its own, so Qt asks for it under its nearest one; answer
    // for the most derived class name only, the first one Qt asks for.
    if (!Object || ClassName != QLatin1String(Object->metaObject()->className()))
        return nullptr;
    if (auto *Calendar = dynamic_cast<TQvCalendar *>(Object))
        return new TQvCalendarAccessible(Calendar);
    return nullptr;
}
} // namespace

TQvCalendarAccessible::TQvCalendarAccessible(TQvCalendar *Calendar) : TGridAccessible(Calendar) {}

const TQvCalendar *TQvCalendarAccessible::Calendar() const {
    return static_cast<const TQvCalendar *>(Grid());
}

QString TQvCalendarAccessible::CellName(int ACol, int ARow) const {
    const QLocale Locale;
    if (ARow == 0) {
        // QLocale numbers the weekdays 1 = Monday .. 7 = Sunday; the calendar 0 = Sunday.
        const int Weekday = (Calendar()->StartOfWeek() + ACol) % 7;
        return Locale.dayName(Weekday == 0 ? 7 : Weekday, QLocale::LongFormat);
    }
    const int N = Calendar()->CellDay(ACol, ARow);
    if (N == 0)
        return QString();
    return Locale.toString(QDate(Calendar()->Year(), Calendar()->Month(), N), QLocale::LongFormat);
}

QString TQvCalendarAccessible::CellDescription(int ACol, int ARow) const {
    const int N = Calendar()->CellDay(ACol, ARow);
    return N == 0 ? QString() : Calendar()->DayHolidayName(N);
}

bool TQvCalendarAccessible::CellSelected(int ACol, int ARow) const {
    const int N = Calendar()->CellDay(ACol, ARow);
    return N != 0 && N == Calendar()->Day();
}

void InstallCalendarAccessibility() {
    static const bool Installed = [] {
        QAccessible::installFactory(&CalendarFactory);
        return true;
    }();
    (void)Installed;
}

void NotifyCalendarSelection(TQvCalendar *Calendar) {
    if (!QAccessible::isActive())
        return;
    if (auto *Table =
            dynamic_cast<TGridAccessible *>(QAccessible::queryAccessibleInterface(Calendar)))
        Table->NotifySelection();
}
