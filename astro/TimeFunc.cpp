// Angles in degrees and Julian Day.
#include "astro/TimeFunc.h"

#include "astro/Constants.h"
#include "astro/MyMath.h"

#include <cmath>
#include <cstdint>
#include <limits>

using astro::OneOver180;
using astro::OneOverPi;
using astro::Pi;

// X / 360 rounded to the nearest integer with ties to even (the default rounding mode), then
// X - 360 K in 32-bit integer arithmetic, then into [0, 360). rint rounds as nearbyint does in
// the current rounding mode, without saving and restoring the floating-point environment.
long double NormalizeAngle(long double X) {
    const long double Turns = std::rint(X / 360);
    // 360 K has to fit a signed 32-bit integer; beyond that (and for infinities and NaN) the
    // reduction goes through fmod so that it neither overflows nor loops.
    if (!(std::fabs(Turns) <= INT32_MAX / 360)) {
        if (!std::isfinite(X))
            return std::numeric_limits<long double>::quiet_NaN();
        long double Y = std::fmod(X, 360.0L);
        if (Y < 0)
            Y += 360;
        return Y;
    }
    // 360 K fits 32 bits here, so the product is exact in extended precision too, and the value
    // equals the integer one without a conversion to int (which would switch the x87 rounding
    // mode twice).
    long double Y = X - 360 * Turns;
    while (Y < 0)
        Y += 360;
    return Y;
}

namespace {

// An angle in degrees split into its nearest quarter turn and the rest: X = 90 Quadrant + Rest,
// Quadrant in 0..3 and Rest in [-45, 45]. The subtraction is exact, so sinl and cosl are only
// ever given arguments within pi/4 and never run their own argument reduction.
struct TQuarterTurns {
    int Quadrant = 0;
    long double Radians = 0; // Rest in radians
};

TQuarterTurns SplitQuarterTurns(long double Degrees) {
    // Degrees is in [0, 360) from NormalizeAngle (or NaN).
    TQuarterTurns Q;
    long double Rest = Degrees;
    if (Degrees > 315) {
        Rest = Degrees - 360;
    } else if (Degrees > 225) {
        Q.Quadrant = 3;
        Rest = Degrees - 270;
    } else if (Degrees > 135) {
        Q.Quadrant = 2;
        Rest = Degrees - 180;
    } else if (Degrees > 45) {
        Q.Quadrant = 1;
        Rest = Degrees - 90;
    }
    Q.Radians = Rest * Pi * OneOver180;
    return Q;
}

} // namespace

long double SinDeg(long double X) {
    const TQuarterTurns Q = SplitQuarterTurns(NormalizeAngle(X));
    switch (Q.Quadrant) {
    case 1:
        return std::cos(Q.Radians);
    case 2:
        return -std::sin(Q.Radians);
    case 3:
        return -std::cos(Q.Radians);
    default:
        return std::sin(Q.Radians);
    }
}
long double CosDeg(long double X) {
    const TQuarterTurns Q = SplitQuarterTurns(NormalizeAngle(X));
    switch (Q.Quadrant) {
    case 1:
        return -std::sin(Q.Radians);
    case 2:
        return -std::cos(Q.Radians);
    case 3:
        return std::sin(Q.Radians);
    default:
        return std::cos(Q.Radians);
    }
}
long double TanDeg(long double X) {
    return Tan(NormalizeAngle(X) * Pi * OneOver180);
}

void astro::SinCosDeg(long double X, long double &Sin, long double &Cos) {
    const TQuarterTurns Q = SplitQuarterTurns(NormalizeAngle(X));
    long double S = 0, C = 0;
#if defined(__GLIBC__)
    // glibc's sincosl runs the same kernels as sinl and cosl.
    sincosl(Q.Radians, &S, &C);
#else
    S = std::sin(Q.Radians);
    C = std::cos(Q.Radians);
#endif
    switch (Q.Quadrant) {
    case 1:
        Sin = C;
        Cos = -S;
        break;
    case 2:
        Sin = -S;
        Cos = -C;
        break;
    case 3:
        Sin = -C;
        Cos = S;
        break;
    default:
        Sin = S;
        Cos = C;
        break;
    }
}
long double ArcTan2Deg(long double Y, long double X) {
    return ArcTan2(Y, X) * 180 * OneOverPi;
}
long double ArcSinDeg(long double X) {
    return ArcSin(X) * 180 * OneOverPi;
}
long double ArcCosDeg(long double X) {
    return ArcCos(X) * 180 * OneOverPi;
}
long double ArcTanDeg(long double X) {
    return std::atan(X) * 180 * OneOverPi;
}

namespace {

// EncodeDate(1582, 10, 15), 00:00 of the first day of the Gregorian calendar.
constexpr TDateTime GregorianStart = -115858;
// 2451544.5 - EncodeDate(2000, 1, 1): the Julian Day of 1899-12-30 00:00.
constexpr long double JulianDayOffset = 2451544.5L - 36526;

} // namespace

// Julian Day (Meeus ch. 7) as a plain offset from TDateTime, defined from 1582-10-15 on.
long double DateTimeToJD(TDateTime D) {
    if (D >= GregorianStart)
        return D + JulianDayOffset;
    return 0;
}

TDateTime JDToDateTime(long double JD) {
    if (JD >= GregorianStart + JulianDayOffset)
        return static_cast<double>(JD - JulianDayOffset);
    return 0;
}
