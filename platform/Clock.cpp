/*
 * Answers from a replaceable function when one is set, else from the system's local time.
 */
#include "platform/Clock.h"

#include <QDateTime>

namespace {
std::function<TDateTime()> &ClockOverride() {
    static std::function<TDateTime()> Clock;
    return Clock;
}
} // namespace

TDateTime Now() {
    if (ClockOverride())
        return ClockOverride()();
    const QDateTime Local = QDateTime::currentDateTime();
    // Whole days since 30 December 1899, plus the day's fraction: 18:00 adds 0.75.
    const qint64 Days = QDate(1899, 12, 30).daysTo(Local.date());
    return static_cast<double>(Days) + Local.time().msecsSinceStartOfDay() / 86400000.0;
}

void SetClock(std::function<TDateTime()> Clock) {
    ClockOverride() = std::move(Clock);
}
