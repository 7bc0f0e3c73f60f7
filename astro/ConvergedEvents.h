// Rise, transit and set of the Sun and the Moon within a local calendar day, each converged to
// the second: the instants at which the body's upper limb crosses the standard horizon (34' of
// refraction below the geometric horizon) and its hour angle crosses 0, found from the body's
// place at the instant itself, in dynamical time (universal time plus delta T), topocentric for
// an observer at height 0, with the semidiameter at that instant.
#pragma once

#include "astro/LocalDay.h"

// The events of the local calendar day of LocalDay (from local midnight to the next one in Zone)
// by TRiseSetEvent, as local times; NoEvent for an event that the day does not have (the first
// should the day have two).
void ConvergedLocalDayEvents(bool IsSun, long double Longitude, long double Latitude,
                             TDateTime LocalDay, const TDayOffset &Zone, TDateTime (&Out)[3]);
// The same with delta T given in seconds instead of the library's DeltaT.
void ConvergedLocalDayEvents(bool IsSun, long double Longitude, long double Latitude,
                             TDateTime LocalDay, const TDayOffset &Zone, long double DeltaTSeconds,
                             TDateTime (&Out)[3]);
