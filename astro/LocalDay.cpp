// Events of a local calendar day from the events of the UT days it overlaps.
#include "astro/LocalDay.h"

#include <cmath>

namespace {
constexpr long double OneHour = 1.0L / 24;

// UT plus the offset in force at that instant; an offset of exactly 0 adds nothing.
TDateTime ToLocal(TDateTime UT, const TDayOffset &Zone) {
    const long double Hours = Zone.At(UT);
    const long double Z = Hours == 0 ? 0.0L : Hours * OneHour;
    return static_cast<TDateTime>(Z + UT);
}
} // namespace

TDateTime LocalEventOf(TDateTime EventUT, TDateTime UTDay, TDateTime LocalDay,
                       const TDayOffset &Zone) {
    if (IsNoEvent(EventUT) || std::floor(EventUT) != UTDay)
        return NoEvent;
    const TDateTime Local = ToLocal(EventUT, Zone);
    return std::floor(Local) == LocalDay ? Local : NoEvent;
}

void UTDaysOfLocalDay(TDateTime LocalDay, const TDayOffset &Zone, TDateTime &First,
                      TDateTime &Last) {
    // Local midnight and the next one in UT; the day ends just before the second.
    const long double Start = LocalDay - Zone.Before * OneHour;
    const long double End = LocalDay + 1 - Zone.After * OneHour;
    First = static_cast<TDateTime>(std::floor(Start));
    Last = static_cast<TDateTime>(std::ceil(End) - 1);
    if (Last < First)
        Last = First;
}

TDateTime LocalDayEvent(bool IsSun, int Event, long double Longitude, long double Latitude,
                        TDateTime Date, const TDayOffset &Zone) {
    if (Event != evRise && Event != evSet && Event != evTransit)
        return 0;
    const TDateTime LocalDay = std::floor(Date);
    TDateTime First = 0, Last = 0;
    UTDaysOfLocalDay(LocalDay, Zone, First, Last);
    for (TDateTime Day = First; Day <= Last; ++Day) {
        const TDateTime When = WhenOfUTDay(Date, Day);
        const TDateTime Found = LocalEventOf(
            RiseTransitSet(IsSun, Event, Longitude, Latitude, When), Day, LocalDay, Zone);
        if (!IsNoEvent(Found))
            return Found;
    }
    return NoEvent;
}
