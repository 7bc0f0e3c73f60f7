// The operating system's time zone, through Qt: its name and its offsets over a local day.
#pragma once

#include "core/DateTime.h"

#include <QString>
#include <limits>

class QTimeZone;

// A zone's offset over one local day, in hours east of Greenwich: Before until the UT instant
// Change, After from it on; Before == After and Change infinite when it does not change.
struct TZoneDay {
    double Before = 0;
    double After = 0;
    TDateTime Change = std::numeric_limits<double>::infinity();
};

// The IANA name of the system's zone ("Europe/Stockholm"); "System" when it has none.
QString SystemTimeZoneName();

// The offsets of the system's zone over the local calendar day Day (a whole-day TDateTime):
// Before and After are the hours that local midnight at the start and at the end of the day
// stand east of its universal time, and Change the UT instant of a change of offset within the
// day (summer time), if any.
TZoneDay SystemZoneDay(TDateTime Day);
// The same for any zone.
TZoneDay ZoneDay(const QTimeZone &Zone, TDateTime Day);

// The system zone's offset at the UT instant, hours east of Greenwich.
double SystemZoneOffsetAt(TDateTime UT);
