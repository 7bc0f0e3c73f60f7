// The operating system's time zone, through Qt: its name and its offsets over a local day.
#pragma once

#include "astro/LocalDay.h"

#include <QString>

class QTimeZone;

// The IANA name of the system's zone ("Europe/Stockholm"); "System" when it has none.
QString SystemTimeZoneName();

// The offsets of the system's zone over the local calendar day Day (a whole-day TDateTime):
// Before and After are the hours that local midnight at the start and at the end of the day
// stand east of its universal time, and Change the UT instant of a change of offset within the
// day (summer time), if any.
TDayOffset SystemZoneDay(TDateTime Day);
// The same for any zone.
TDayOffset ZoneDay(const QTimeZone &Zone, TDateTime Day);
