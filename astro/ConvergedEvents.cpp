// Rise, transit and set within a local day, converged: the altitude of the upper limb and the
// hour angle are sampled every hour over the day from places interpolated between exact ones
// every half day, their roots bracketed and solved, and each root corrected from the exact place
// at its instant until the correction is below a second.
#include "astro/ConvergedEvents.h"

#include "astro/Constants.h"
#include "astro/DeltaT.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double Second = 1.0L / 86400;
constexpr long double OneHour = 1.0L / 24;
constexpr long double Degree = astro::Pi / 180;
// Days of dynamical time between two exact places; four of them interpolate the places between
// the middle two to about an arcsecond for the Moon.
constexpr long double NodeStep = 0.5L;
constexpr int MaxNodes = 12;
constexpr long double EarthRadiusKm = 6378.14L;
constexpr long double MoonRadiusKm = 1737.4L;
constexpr long double SunRadiusKm = 696000.0L;
constexpr long double RefractionDegrees = 34.0L / 60;
constexpr int MaxCorrections = 6;

struct TVector {
    long double X = 0, Y = 0, Z = 0;
};

// The body's geocentric apparent place at the instant TT of dynamical time, as a vector of the
// equator and equinox of date in km.
TVector GeocentricAt(bool IsSun, TDateTime TT) {
    TAstroPosition P;
    if (IsSun)
        SunPosition(P, TT);
    else
        MoonPosition(P, TT);
    const long double Alpha = P.RightAscension * Degree, Delta = P.Declination * Degree;
    return {P.Distance * std::cos(Delta) * std::cos(Alpha),
            P.Distance * std::cos(Delta) * std::sin(Alpha), P.Distance * std::sin(Delta)};
}

// The sky of one observer over one span of universal time.
class TSky {
public:
    TSky(bool IsSun, long double Longitude, long double Latitude, TDateTime FirstUT,
         TDateTime LastUT, long double DeltaTDays)
        : FIsSun(IsSun), FLongitude(Longitude), FDeltaT(DeltaTDays),
          FRadius(IsSun ? SunRadiusKm : MoonRadiusKm) {
        const long double Phi = Latitude * Degree;
        FSinPhi = std::sin(Phi);
        FCosPhi = std::cos(Phi);
        // The observer's geocentric place on the ellipsoid (ch. 11), in km.
        const long double U = std::atan(0.99664719L * std::tan(Phi));
        FRhoSin = 0.99664719L * std::sin(U) * EarthRadiusKm;
        FRhoCos = std::cos(U) * EarthRadiusKm;
        // Apparent sidereal time: the equation of the equinoxes, constant enough over a day.
        long double DeltaPsi = 0, DeltaEpsilon = 0, Epsilon = 0;
        Nutation(static_cast<TDateTime>((FirstUT + LastUT) / 2 + DeltaTDays), DeltaPsi,
                 DeltaEpsilon, Epsilon);
        FEquationOfEquinoxes = DeltaPsi * std::cos(Epsilon * Degree);
        // Exact places on a grid of dynamical time, so that neighbouring days share them.
        FFirstNode = std::floor((FirstUT + DeltaTDays) / NodeStep) - 1;
        const long double LastNode = std::floor((LastUT + DeltaTDays) / NodeStep) + 2;
        FNodeCount = std::min(MaxNodes, static_cast<int>(LastNode - FFirstNode) + 1);
        for (int I = 0; I < FNodeCount; ++I)
            FNodes[I] = GeocentricAt(IsSun, static_cast<TDateTime>((FFirstNode + I) * NodeStep));
    }

    // The geocentric place at UT, interpolated through four exact places (Lagrange).
    TVector Interpolated(TDateTime UT) const {
        const long double T = (UT + FDeltaT) / NodeStep - FFirstNode;
        const int I = std::clamp(static_cast<int>(std::floor(T)), 1, FNodeCount - 3);
        const long double P = T - I;
        const long double W[4] = {-P * (P - 1) * (P - 2) / 6, (P + 1) * (P - 1) * (P - 2) / 2,
                                  -(P + 1) * P * (P - 2) / 2, (P + 1) * P * (P - 1) / 6};
        TVector V;
        for (int K = 0; K < 4; ++K) {
            V.X += W[K] * FNodes[I - 1 + K].X;
            V.Y += W[K] * FNodes[I - 1 + K].Y;
            V.Z += W[K] * FNodes[I - 1 + K].Z;
        }
        return V;
    }

    TVector Exact(TDateTime UT) const {
        return GeocentricAt(FIsSun, static_cast<TDateTime>(UT + FDeltaT));
    }

    // From the geocentric place G at UT: the height of the upper limb above the standard horizon
    // and the local hour angle in (-180, 180], both in degrees, for the topocentric place.
    void Horizon(const TVector &G, TDateTime UT, long double &Height,
                 long double &HourAngle) const {
        const long double Theta =
            (SiderealTime(UT) + FEquationOfEquinoxes - FLongitude) * Degree; // local
        const long double X = G.X - FRhoCos * std::cos(Theta);
        const long double Y = G.Y - FRhoCos * std::sin(Theta);
        const long double Z = G.Z - FRhoSin;
        const long double Distance = std::sqrt(X * X + Y * Y + Z * Z);
        const long double SinDelta = Z / Distance;
        const long double CosDelta = std::sqrt(X * X + Y * Y) / Distance;
        const long double H = Theta - std::atan2(Y, X);
        const long double SinH = std::sin(H), CosH = std::cos(H);
        const long double Altitude = std::asin(FSinPhi * SinDelta + FCosPhi * CosDelta * CosH);
        const long double Semidiameter = std::asin(FRadius / Distance);
        Height = (Altitude + Semidiameter) / Degree + RefractionDegrees;
        HourAngle = std::atan2(SinH, CosH) / Degree;
    }

private:
    bool FIsSun;
    long double FLongitude;
    long double FDeltaT;
    long double FRadius;
    long double FSinPhi = 0, FCosPhi = 0, FRhoSin = 0, FRhoCos = 0;
    long double FEquationOfEquinoxes = 0;
    long double FFirstNode = 0;
    int FNodeCount = 0;
    TVector FNodes[MaxNodes];
};

// Which function an event is a root of: the height for rise and set, the hour angle for transit.
long double ValueOf(const TSky &Sky, const TVector &G, TDateTime UT, int Event) {
    long double Height = 0, HourAngle = 0;
    Sky.Horizon(G, UT, Height, HourAngle);
    return Event == evTransit ? HourAngle : Height;
}

long double Interpolated(const TSky &Sky, TDateTime UT, int Event) {
    return ValueOf(Sky, Sky.Interpolated(UT), UT, Event);
}

// A root of the event's function between Lo and Hi, where it has the values FLo and FHi of
// opposite signs: solved on the interpolated places (regula falsi, Illinois), then corrected from
// the exact place at the instant until the correction is below a second.
TDateTime Solve(const TSky &Sky, int Event, long double Lo, long double Hi, long double FLo,
                long double FHi) {
    int Side = 0;
    long double T = Lo;
    for (int I = 0; I < 60 && Hi - Lo > 0.05L * Second; ++I) {
        T = (Lo * FHi - Hi * FLo) / (FHi - FLo);
        if (!(T > Lo && T < Hi))
            T = (Lo + Hi) / 2;
        const long double F = Interpolated(Sky, static_cast<TDateTime>(T), Event);
        if ((F < 0) == (FLo < 0)) {
            Lo = T;
            FLo = F;
            if (Side == -1)
                FHi /= 2;
            Side = -1;
        } else {
            Hi = T;
            FHi = F;
            if (Side == 1)
                FLo /= 2;
            Side = 1;
        }
        if (F == 0)
            break;
    }
    // The slope at the root, from the interpolated places ten seconds either side.
    const long double Step = 10 * Second;
    const long double Slope = (Interpolated(Sky, static_cast<TDateTime>(T + Step), Event) -
                               Interpolated(Sky, static_cast<TDateTime>(T - Step), Event)) /
                              (2 * Step);
    if (Slope == 0 || !std::isfinite(Slope))
        return static_cast<TDateTime>(T);
    for (int I = 0; I < MaxCorrections; ++I) {
        const TDateTime At = static_cast<TDateTime>(T);
        const long double Correction = -ValueOf(Sky, Sky.Exact(At), At, Event) / Slope;
        T += Correction;
        if (std::fabs(Correction) < Second)
            break;
    }
    return static_cast<TDateTime>(T);
}

struct TSample {
    long double UT = 0;
    long double Height = 0;
    long double HourAngle = 0;
};

// The first root of the height (rise, set) or of the hour angle (transit) whose local date is
// LocalDay, in local time; NoEvent when there is none.
TDateTime FirstEvent(const TSky &Sky, const TSample *S, int Count, int Event, TDateTime LocalDay,
                     const TDayOffset &Zone) {
    TDateTime Roots[64];
    int Found = 0;
    auto Keep = [&](long double Lo, long double Hi, long double FLo, long double FHi) {
        if (Found < 64)
            Roots[Found++] = Solve(Sky, Event, Lo, Hi, FLo, FHi);
    };
    auto Value = [&](int I) { return Event == evTransit ? S[I].HourAngle : S[I].Height; };
    // A crossing in the direction of the event: upwards for rise and transit, downwards for set.
    auto Crosses = [&](long double A, long double B) {
        if (Event == evTransit)
            return A < 0 && B >= 0 && A > -90 && B < 90; // not the step from +180 to -180
        return Event == evRise ? (A < 0 && B >= 0) : (A >= 0 && B < 0);
    };
    for (int I = 0; I + 1 < Count; ++I) {
        if (Crosses(Value(I), Value(I + 1)))
            Keep(S[I].UT, S[I + 1].UT, Value(I), Value(I + 1));
        // A body that dips below the horizon or peeks above it between two samples: the turn of
        // the height at sample I + 1, found from a parabola through three samples.
        if (Event == evTransit || I + 2 >= Count)
            continue;
        const long double A = Value(I), B = Value(I + 1), C = Value(I + 2);
        if ((A < 0) != (B < 0) || (B < 0) != (C < 0))
            continue;
        const bool Peak = B > A && B > C, Trough = B < A && B < C;
        if (!(Peak && B < 0) && !(Trough && B >= 0))
            continue;
        const long double Curvature = A - 2 * B + C;
        const long double Offset = (A - C) / (2 * Curvature); // in steps from sample I + 1
        const long double Step = S[I + 1].UT - S[I].UT;
        const long double Turn = S[I + 1].UT + std::clamp(Offset, -1.0L, 1.0L) * Step;
        const long double FTurn = Interpolated(Sky, static_cast<TDateTime>(Turn), Event);
        if ((FTurn < 0) == (B < 0))
            continue; // it does not reach the horizon
        if (Crosses(A, FTurn))
            Keep(S[I].UT, Turn, A, FTurn);
        if (Crosses(FTurn, C))
            Keep(Turn, S[I + 2].UT, FTurn, C);
    }
    std::sort(Roots, Roots + Found);
    for (int I = 0; I < Found; ++I) {
        const TDateTime Local = LocalEventOf(Roots[I], std::floor(Roots[I]), LocalDay, Zone);
        if (!IsNoEvent(Local))
            return Local;
    }
    return NoEvent;
}

} // namespace

void ConvergedLocalDayEvents(bool IsSun, long double Longitude, long double Latitude,
                             TDateTime LocalDay, const TDayOffset &Zone, long double DeltaTSeconds,
                             TDateTime (&Out)[3]) {
    LocalDay = std::floor(LocalDay);
    // Local midnight and the next one, in UT; a sample either side reaches past them.
    const long double Start = LocalDay - Zone.Before * OneHour;
    const long double End = LocalDay + 1 - Zone.After * OneHour;
    const int Steps = std::max(1, static_cast<int>(std::ceil((End - Start) / OneHour)));
    const long double Step = (End - Start) / Steps;
    const long double First = Start - Step, Last = End + Step;
    const TSky Sky(IsSun, Longitude, Latitude, static_cast<TDateTime>(First),
                   static_cast<TDateTime>(Last), DeltaTSeconds * Second);
    TSample Samples[64];
    const int Count = std::min(64, Steps + 3);
    for (int I = 0; I < Count; ++I) {
        Samples[I].UT = First + I * Step;
        const TDateTime UT = static_cast<TDateTime>(Samples[I].UT);
        Sky.Horizon(Sky.Interpolated(UT), UT, Samples[I].Height, Samples[I].HourAngle);
    }
    for (int Event : {evRise, evSet, evTransit})
        Out[Event] = FirstEvent(Sky, Samples, Count, Event, static_cast<TDateTime>(LocalDay), Zone);
}

void ConvergedLocalDayEvents(bool IsSun, long double Longitude, long double Latitude,
                             TDateTime LocalDay, const TDayOffset &Zone, TDateTime (&Out)[3]) {
    const long double Middle = std::floor(LocalDay) + 0.5L - Zone.Before * OneHour;
    const long double Seconds = DeltaT(DecimalYear(Middle + 2415018.5L));
    ConvergedLocalDayEvents(IsSun, Longitude, Latitude, LocalDay, Zone, Seconds, Out);
}
