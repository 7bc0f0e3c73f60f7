/*
 * Computes how the Moon's lit side is turned, in degrees, as seen from north or from the
 * observer's zenith. The bright limb's position angle comes from the Sun's and Moon's coordinates,
 * the parallactic angle from the observer's place and the hour angle, and the last function
 * subtracts the second from the first.
 */
#include "astro/Orientation.h"

long double BrightLimbAngle(const TAstroPosition &Sun, const TAstroPosition &Moon) {
    const long double Alpha0 = Sun.RightAscension;
    const long double Delta0 = Sun.Declination;
    const long double Alpha = Moon.RightAscension;
    const long double Delta = Moon.Declination;
    // (48.5)
    const long double Y = CosDeg(Delta0) * SinDeg(Alpha0 - Alpha);
    const long double X =
        SinDeg(Delta0) * CosDeg(Delta) - CosDeg(Delta0) * SinDeg(Delta) * CosDeg(Alpha0 - Alpha);
    // With both declinations 0 and the Sun 90 degrees greater in right ascension, Y is 1 and X is
    // 0, so the angle is 90.
    return NormalizeAngle(ArcTan2Deg(Y, X));
}

long double MoonBrightLimbAngle(TDateTime When) {
    TAstroPosition Sun, Moon;
    SunPosition(Sun, When);
    MoonPosition(Moon, When);
    return BrightLimbAngle(Sun, Moon);
}

long double ParallacticAngle(long double Latitude, long double Declination, long double HourAngle) {
    // (14.1)
    const long double Y = SinDeg(HourAngle);
    const long double X =
        TanDeg(Latitude) * CosDeg(Declination) - SinDeg(Declination) * CosDeg(HourAngle);
    const long double Q = ArcTan2Deg(Y, X); // in (-90, 270)
    // Folds the upper part of the range to negative values, so 200 becomes -160 while 180 stays.
    return Q > 180 ? Q - 360 : Q;
}

long double MoonParallacticAngle(long double Longitude, long double Latitude, TDateTime When) {
    TAstroPosition Moon;
    MoonPosition(Moon, When);
    // Works on the position MoonPosition has just filled in, so it must follow that call and
    // precede any use of the coordinates.
    MoonTopocentric(Moon, 0, Longitude, Latitude, When);
    // Local hour angle: Greenwich sidereal time less the west longitude and the right ascension.
    const long double H = SiderealTime(When) - Longitude - Moon.RightAscension;
    return ParallacticAngle(Latitude, Moon.Declination, H);
}

long double MoonBrightLimbFromZenith(long double Longitude, long double Latitude, TDateTime When) {
    // The position angle counts from the north point; less q it counts from the zenith.
    return NormalizeAngle(MoonBrightLimbAngle(When) -
                          MoonParallacticAngle(Longitude, Latitude, When));
}
