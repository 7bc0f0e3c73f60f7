// Rise, transit and set of the Sun and the Moon within a local calendar day: the events that
// RiseTransitSet finds for the universal-time days overlapping the local day, each kept only when
// it lies inside its own UT day (for a UT day without the event, the one-step estimate lands in
// a neighbouring day and is dropped) and inside the local day.
#pragma once

#include "astro/TimeFunc.h"

#include <cmath>
#include <limits>

// A zone's offset over one local day, in hours east of Greenwich: Before until the UT instant
// Change, After from it on. A zone without a change that day has Before == After.
struct TDayOffset {
    long double Before = 0;
    long double After = 0;
    TDateTime Change = std::numeric_limits<double>::infinity();

    static TDayOffset Fixed(long double Hours) { return {Hours, Hours}; }
    long double At(TDateTime UT) const { return UT < Change ? Before : After; }
};

// The local time of EventUT, the event that RiseTransitSet returned for the UT day that begins
// at UTDay; NoEvent when the event lies outside that UT day or its local date is not LocalDay.
TDateTime LocalEventOf(TDateTime EventUT, TDateTime UTDay, TDateTime LocalDay,
                       const TDayOffset &Zone);

// The first and the last UT day (0h UT, whole days) whose events can fall in LocalDay.
void UTDaysOfLocalDay(TDateTime LocalDay, const TDayOffset &Zone, TDateTime &First,
                      TDateTime &Last);

// The instant handed to RiseTransitSet for the UT day UTDay of the local day of Date: Date
// itself for the UT day of the same date, else that UT day at the time of day of Date.
inline TDateTime WhenOfUTDay(TDateTime Date, TDateTime UTDay) {
    const TDateTime LocalDay = std::floor(Date);
    return UTDay == LocalDay ? Date : UTDay + (Date - LocalDay);
}

// The event (evRise, evSet, evTransit) of the Sun or the Moon within the local calendar day of
// Date, as local time; NoEvent when the body has no such event that day (should it have two, the
// first), 0 for an event code outside 0..2. The time of day of Date is the time of day of every
// UT day's When (for the Moon it moves the standard altitude through the parallax).
TDateTime LocalDayEvent(bool IsSun, int Event, long double Longitude, long double Latitude,
                        TDateTime Date, const TDayOffset &Zone);
inline TDateTime LocalDayEvent(bool IsSun, int Event, long double Longitude, long double Latitude,
                               TDateTime Date, long double ZoneHours) {
    return LocalDayEvent(IsSun, Event, Longitude, Latitude, Date, TDayOffset::Fixed(ZoneHours));
}
