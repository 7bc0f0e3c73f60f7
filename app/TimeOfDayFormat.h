// The format of a time of day with hours, minutes and seconds in a locale's own form: its long
// time format without the time zone.
#pragma once

#include <QLocale>
#include <QString>

// The locale's long time format with the zone taken out together with the brackets, commas and
// spaces that only set the zone apart. A day period that Qt cannot show ('B') becomes AM/PM. A
// format that would lack hours, minutes or seconds gives way to the short format with seconds.
QString TimeOfDayFormat(const QLocale &Locale);
// The same from the two formats themselves.
QString TimeOfDayFormat(const QString &LongFormat, const QString &ShortFormat);
