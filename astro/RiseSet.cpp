// Rising, transit and setting of the Sun and the Moon (Meeus ch. 15), with one correction step.
#include "astro/TimeFunc.h"

#include "astro/Constants.h"

#include <cmath>

using astro::OneOver360;

// Three-point interpolation (3.3); steps over the 0/360 seam of right ascensions.
long double Interpolate3(long double N, long double Y1, long double Y2, long double Y3) {
    // Each difference is unwrapped by itself, so a daily step from 359 to 12 counts as 13 and not
    // -347. Daily changes of the Sun and the Moon stay far below 100 degrees, so a larger
    // difference can only be the seam.
    long double A = Y2 - Y1;
    if (A > 100)
        A = A - 360;
    if (A < -100)
        A = A + 360;
    long double B = Y3 - Y2;
    if (B > 100)
        B = B - 360;
    if (B < -100)
        B = B + 360;
    const long double C = B - A;
    // N = -1, 0 and 1 give back Y1, Y2 and Y3, up to a whole turn. The result is not reduced: 350,
    // 357, 4 at N = 1 gives 364, so a caller has to normalize it.
    return Y2 + N * 0.5L * (N * C + (A + B));
}

// Correction of the day fraction M of an event (ch. 15).
long double RiseSetCorrection(const TRiseSetContext &Ctx, int Kind, long double M) {
    const long double Alpha = Interpolate3(M, Ctx.Pos[0].RightAscension, Ctx.Pos[1].RightAscension,
                                           Ctx.Pos[2].RightAscension);
    const long double Delta =
        Interpolate3(M, Ctx.Pos[0].Declination, Ctx.Pos[1].Declination, Ctx.Pos[2].Declination);
    // Local hour angle in (-180, 180].
    long double H = NormalizeAngle(Ctx.Theta0 + 360.985647L * M - Ctx.Longitude - Alpha);
    // The sign matters for transit: 359 becomes -1, which moves the event 1/360 day later instead
    // of almost a day earlier.
    if (H > 180)
        H = H - 360;
    switch (Kind) {
    case evTransit:
        return -H * OneOver360;
    case evRise:
    case evSet: {
        // Altitude (13.6).
        const long double h = ArcSinDeg(SinDeg(Ctx.Latitude) * SinDeg(Delta) +
                                        CosDeg(Ctx.Latitude) * CosDeg(Delta) * CosDeg(H));
        // One Newton step: the altitude error divided by the rate at which altitude changes per
        // day. SinDeg(H) is negative in the east, so a body already too high at rising gets an
        // earlier time, and at setting a later one.
        return (h - Ctx.H0) / (360 * CosDeg(Delta) * CosDeg(Ctx.Latitude) * SinDeg(H));
    }
    default:
        return 0;
    }
}

namespace {

// Day fraction reduced to [0, 1).
long double Fraction(long double M) {
    // trunc keeps the sign, so -0.25 stays -0.25 and needs the added turn to become 0.75.
    M = M - std::trunc(M);
    if (M < 0)
        M = M + 1;
    return M;
}

void BodyPosition(bool IsSun, TAstroPosition &P, long double Longitude, long double Latitude,
                  TDateTime When) {
    if (IsSun) {
        SunPosition(P, When);
    } else {
        // MoonPosition has to run first, since MoonTopocentric reads its distance, right ascension
        // and declination and overwrites the last two.
        MoonPosition(P, When);
        MoonTopocentric(P, 0, Longitude, Latitude, When);
    }
}

} // namespace

TDateTime RiseTransitSet(bool IsSun, int Event, long double Longitude, long double Latitude,
                         TDateTime When) {
    if (Event != evRise && Event != evSet && Event != evTransit)
        return 0;
    TRiseSetContext Ctx;
    Ctx.Longitude = Longitude;
    Ctx.Latitude = Latitude;
    // Standard altitude: refraction and semidiameter, for the Moon also its parallax.
    if (IsSun) {
        Ctx.H0 = -0.8333L;
    } else {
        TAstroPosition P;
        MoonPosition(P, When);
        MoonTopocentric(P, 0, Longitude, Latitude, When);
        Ctx.H0 = 0.7275L * P.Parallax - 0.566666666666666666663L;
    }
    // 0h UT of the day; floor keeps dates before 1899-12-30 on their own day.
    const TDateTime D0 = std::floor(When);
    Ctx.Theta0 = SiderealTime(D0);
    for (int i = 0; i < 3; ++i)
        BodyPosition(IsSun, Ctx.Pos[i], Longitude, Latitude, D0 + (i - 1));
    // The first estimate holds the body at its 0h place; its motion during the day enters only
    // through RiseSetCorrection. With Alpha2 100, Longitude 15 and Theta0 205, M0 is -90/360,
    // reduced to 0.75, or 18h UT.
    const long double Alpha2 = Ctx.Pos[1].RightAscension;
    const long double Delta2 = Ctx.Pos[1].Declination;

    // Transit (15.2).
    const long double M0 = Fraction((Alpha2 + Longitude - Ctx.Theta0) * OneOver360);
    // The correction is added after the reduction, so an event near midnight can land slightly
    // outside the day.
    if (Event == evTransit)
        return static_cast<double>(D0 + (M0 + RiseSetCorrection(Ctx, evTransit, M0)));

    // Hour angle at rising and setting (15.1); none when the body stays up or down all day.
    const long double CosH0 =
        (SinDeg(Ctx.H0) - SinDeg(Latitude) * SinDeg(Delta2)) / (CosDeg(Latitude) * CosDeg(Delta2));
    // Written as a negation so that NaN also ends here. At latitude 90 the divisor is zero, and
    // the infinity or NaN that results gives NoEvent.
    if (!(CosH0 > -1 && CosH0 < 1))
        return NoEvent;
    const long double H0 = ArcCosDeg(CosH0);
    if (Event == evRise) {
        // Reducing to the same UT day can put rising after setting: a transit at 0.1 with H0 = 90
        // gives rising at 0.85 and setting at 0.35.
        const long double M1 =
            Fraction((Alpha2 + Longitude - Ctx.Theta0) * OneOver360 - H0 * OneOver360);
        return static_cast<double>(D0 + (M1 + RiseSetCorrection(Ctx, evRise, M1)));
    }
    const long double M2 =
        Fraction((Alpha2 + Longitude - Ctx.Theta0) * OneOver360 + H0 * OneOver360);
    return static_cast<double>(D0 + (M2 + RiseSetCorrection(Ctx, evSet, M2)));
}

TDateTime SunRiseUT(long double Longitude, long double Latitude, TDateTime When) {
    return RiseTransitSet(true, evRise, Longitude, Latitude, When);
}
TDateTime SunSetUT(long double Longitude, long double Latitude, TDateTime When) {
    return RiseTransitSet(true, evSet, Longitude, Latitude, When);
}
// Latitude has no effect on this result, and a time is returned even when the Sun stays down all
// day.
TDateTime SunTransitUT(long double Longitude, long double Latitude, TDateTime When) {
    return RiseTransitSet(true, evTransit, Longitude, Latitude, When);
}
TDateTime MoonRiseUT(long double Longitude, long double Latitude, TDateTime When) {
    return RiseTransitSet(false, evRise, Longitude, Latitude, When);
}
TDateTime MoonSetUT(long double Longitude, long double Latitude, TDateTime When) {
    return RiseTransitSet(false, evSet, Longitude, Latitude, When);
}
// Here latitude does matter, through the topocentric right ascension.
TDateTime MoonTransitUT(long double Longitude, long double Latitude, TDateTime When) {
    return RiseTransitSet(false, evTransit, Longitude, Latitude, When);
}
