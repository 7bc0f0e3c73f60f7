// How the Moon's disc stands in the sky: the position angle of its bright limb and the
// parallactic angle (Meeus, Astronomical Algorithms, chapters 48 and 14). Degrees; longitudes
// west positive; instants as TDateTime in UT.
#pragma once

#include "astro/TimeFunc.h"

// Position angle of the midpoint of the Moon's bright limb, counted from the north point of the
// disc through east, in [0, 360) (48.5): about 270 while the Moon waxes, 90 while it wanes.
// Sun and Moon hold right ascension and declination.
long double BrightLimbAngle(const TAstroPosition &Sun, const TAstroPosition &Moon);
// The same from the apparent geocentric places of the Sun and the Moon at When.
long double MoonBrightLimbAngle(TDateTime When);

// Parallactic angle q, the position angle of the zenith seen from a body, in (-180, 180] (14.1):
// negative east of the meridian, positive west of it, 0 or 180 on it. Latitude of the observer,
// the body's declination and its local hour angle.
long double ParallacticAngle(long double Latitude, long double Declination, long double HourAngle);
// The Moon's parallactic angle for an observer at height 0, from its topocentric place.
long double MoonParallacticAngle(long double Longitude, long double Latitude, TDateTime When);

// Angle of the Moon's bright limb counted from the zenith through the east horizon side
// (counterclockwise for an observer facing the Moon), in [0, 360): 90 puts the lit side on the
// left, 270 on the right.
long double MoonBrightLimbFromZenith(long double Longitude, long double Latitude, TDateTime When);
