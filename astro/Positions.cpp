// Sidereal time, nutation, and the apparent places of the Sun and the Moon (Meeus, chapter and
// equation numbers of the 2nd edition; coefficients of the 1st).
#include "astro/TimeFunc.h"

#include "astro/Constants.h"
#include "astro/MyMath.h"
#include "astro/Tables.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

using astro::AUPerKm;
using astro::Centuries;
using astro::KmPerAU;
using astro::OneOverPi;
using astro::SinCosDeg;

// Mean sidereal time at Greenwich, degrees (12.4); no nutation.
long double SiderealTime(TDateTime When) {
    const long double JD = DateTimeToJD(When);
    const long double T = Centuries(JD);
    const long double Theta = (JD - 2451545) * 360.98564736629L + 280.46061837L +
                              T * T * (0.000387933L - T * 2.58331180573495221e-8L);
    return NormalizeAngle(Theta);
}

namespace {

// The latest results of a costly pure function of the time T, in a direct-mapped table shared by
// all threads. The calendar asks for the same instants again and again: the hourly samples of a
// day for its smallest illuminated fraction, the same days at 0h for rise and set at every new
// place. The answer for a T is the one computed for exactly that T.
template <class TValue, size_t Slots> class TRecentResults {
public:
    template <class TCompute> TValue Get(long double T, TCompute Compute) {
        const size_t Index = SlotOf(T);
        {
            std::lock_guard<std::mutex> Lock(FMutex);
            const TSlot &Slot = FSlots[Index];
            if (Slot.Valid && Slot.T == T)
                return Slot.Value;
        }
        const TValue Value = Compute(T);
        std::lock_guard<std::mutex> Lock(FMutex);
        FSlots[Index] = {true, T, Value};
        return Value;
    }

private:
    static size_t SlotOf(long double T) {
        const double D = static_cast<double>(T);
        uint64_t Bits = 0;
        std::memcpy(&Bits, &D, sizeof Bits);
        return static_cast<size_t>((Bits * 0x9E3779B97F4A7C15ULL) >> 32) % Slots;
    }
    struct TSlot {
        bool Valid = false;
        long double T = 0;
        TValue Value{};
    };
    std::mutex FMutex;
    std::array<TSlot, Slots> FSlots{};
};

// Sums of the nutation series (ch. 22, table 22.A), both in 0.0001".
void NutationSums(long double T, long double &SumPsi, long double &SumEps) {
    const long double T2 = T * T;
    const long double T3 = T2 * T;
    // Mean elongation of the Moon, anomalies of the Sun and the Moon, the Moon's argument of
    // latitude and the longitude of its ascending node (ch. 22).
    const long double Omega = NormalizeAngle(125.04452L - 1934.136261L * T + 0.0020708L * T2 +
                                             T3 * 0.00000222222222222222222L);
    const long double D =
        NormalizeAngle(297.85036L + 445267.11148L * T - 0.0019142L * T2 + T3 / 189474);
    const long double M =
        NormalizeAngle(357.52772L + 35999.05034L * T - 0.0001603L * T2 - T3 / 300000);
    const long double Mprime =
        NormalizeAngle(134.96298L + 477198.867398L * T + 0.0086972L * T2 + T3 / 56250);
    const long double F =
        NormalizeAngle(93.27191L + 483202.017538L * T - 0.0036825L * T2 + T3 / 327270);
    SumPsi = 0;
    SumEps = 0;
    for (const TNutationTerm &Term : NutationTerms) {
        const long double Argument =
            Term.D * D + Term.M * M + Term.Mprime * Mprime + Term.F * F + Term.Omega * Omega;
        long double Sin = 0, Cos = 0;
        SinCosDeg(Argument, Sin, Cos);
        SumPsi += Sin * (Term.PsiSin + Term.PsiSinT * T * 0.1L);
        SumEps += Cos * (Term.EpsCos + Term.EpsCosT * T * 0.1L);
    }
}

// Mean obliquity of the ecliptic, arcseconds (22.2).
long double MeanObliquity(long double T) {
    return ((0.001813L * T - 0.00059L) * T - 46.815L) * T + 84381.448L;
}

} // namespace

void Nutation(TDateTime When, long double &DeltaPsi, long double &DeltaEpsilon,
              long double &Epsilon) {
    const long double T = Centuries(DateTimeToJD(When));
    long double SumPsi = 0, SumEps = 0;
    NutationSums(T, SumPsi, SumEps);
    DeltaPsi = SumPsi * 0.0001L * (1.0L / 3600);
    DeltaEpsilon = SumEps * 0.0001L / 3600;
    Epsilon = (MeanObliquity(T) + SumEps * 0.0001L) / 3600;
}

namespace {

// Nutation in longitude (degrees) and true obliquity of the ecliptic (degrees) at T.
struct TNutation {
    long double DeltaPsi = 0;
    long double Epsilon = 0;
};

TNutation ComputeNutation(long double T) {
    long double SumPsi = 0, SumEps = 0;
    NutationSums(T, SumPsi, SumEps);
    TNutation N;
    N.DeltaPsi = SumPsi * 0.0001L * (1.0L / 3600);
    N.Epsilon = (MeanObliquity(T) + SumEps * 0.0001L) / 3600;
    return N;
}

TNutation NutationAt(long double T) {
    static TRecentResults<TNutation, 256> Recent;
    return Recent.Get(T, ComputeNutation);
}

// The apparent ecliptic longitude: the nutation in longitude added and reduced.
void AddNutationInLongitude(TAstroPosition &P, const TNutation &N) {
    P.EclLongitude = NormalizeAngle(P.EclLongitude + N.DeltaPsi);
}

// Ecliptic to equatorial (13.3, 13.4), from the apparent longitude.
void EquatorialFromEcliptic(TAstroPosition &P, const TNutation &N) {
    const long double Lambda = P.EclLongitude;
    const long double Beta = P.EclLatitude;
    long double SinLambda = 0, CosLambda = 0, SinBeta = 0, CosBeta = 0, SinEps = 0, CosEps = 0;
    SinCosDeg(Lambda, SinLambda, CosLambda);
    SinCosDeg(Beta, SinBeta, CosBeta);
    SinCosDeg(N.Epsilon, SinEps, CosEps);
    const long double TanBeta = SinBeta / CosBeta; // TanDeg(Beta)
    P.RightAscension = ArcTan2Deg(SinLambda * CosEps - TanBeta * SinEps, CosLambda);
    P.Declination = ArcSinDeg(SinBeta * CosEps + CosBeta * SinEps * SinLambda);
}

} // namespace

void ApparentEquatorial(TAstroPosition &P, TDateTime When) {
    const TNutation N = NutationAt(Centuries(DateTimeToJD(When)));
    AddNutationInLongitude(P, N);
    EquatorialFromEcliptic(P, N);
}

namespace {

// The Sun's longitude with aberration and the two-term nutation of ch. 25, and its distance, at
// T; the full nutation is added on top by the caller.
void SunEcliptic(TAstroPosition &P, long double T) {
    const long double T2 = T * T;
    const long double T3 = T2 * T;
    const long double L0 = 280.46645L + 36000.76983L * T + 0.0003032L * T2; // mean longitude (25.2)
    const long double e = 0.016708617L - 0.000042037L * T - 0.0000001236L * T2; // (25.4)
    const long double M =
        357.5291L + 35999.0503L * T - 0.0001559L * T2 - 0.00000048L * T3; // anomaly (25.3)
    // Equation of the centre.
    const long double C = (1.9146L - 0.004817L * T - 0.000014L * T2) * SinDeg(M) +
                          (0.019993L - 0.000101L * T) * SinDeg(2 * M) + 0.00029L * SinDeg(3 * M);
    const long double TrueLongitude = NormalizeAngle(L0 + C);
    const long double Nu = M + C;                                             // true anomaly
    P.Distance = 1.000001018L * (1 - e * e) / (1 + e * CosDeg(Nu)) * KmPerAU; // (25.5), km
    const long double Omega = 125.04452L - 1934.136261L * T + 0.0020708L * T2 + T3 / 450000;
    // Apparent longitude: nutation and aberration, and the aberration 20.4898" / R once more.
    P.EclLongitude = NormalizeAngle(TrueLongitude - 0.00569L - 0.00478L * SinDeg(Omega) -
                                    0.00569161111111111111L / (P.Distance * AUPerKm));
    P.EclLatitude = 0;
}

// The Moon's geocentric longitude, latitude and distance at T (ch. 47, tables 47.A and 47.B),
// before nutation.
struct TMoonEcliptic {
    long double Longitude = 0;
    long double Latitude = 0;
    long double Distance = 0;
};

TMoonEcliptic ComputeMoonEcliptic(long double T) {
    const long double T2 = T * T;
    const long double T3 = T2 * T;
    const long double T4 = T3 * T;
    const long double Lprime = 218.3164591L + 481267.88134236L * T - 0.0013268L * T2 + T3 / 538841 -
                               T4 / 65194000; // mean longitude (47.1)
    const long double D = 297.8502042L + 445267.1115168L * T - 0.00163L * T2 + T3 / 545868 -
                          T4 / 113065000; // mean elongation (47.2)
    const long double M =
        357.5291092L + 35999.0502909L * T - 0.0001536L * T2 + T3 / 24490000; // (47.3)
    const long double Mprime =
        134.9634114L + 477198.8676313L * T + 0.008997L * T2 + T3 / 69699 - T4 / 14712000; // (47.4)
    const long double F = 93.2720993L + 483202.0175273L * T - 0.0034029L * T2 - T3 / 3526000 +
                          T4 / 863310000; // argument of latitude (47.5)
    const long double A1 = 119.75L + 131.849L * T;
    const long double A2 = 53.09L + 479264.29L * T;
    const long double A3 = 313.45L + 481266.484L * T;
    const long double E = 1 - 0.002516L * T - 0.0000074L * T2; // (47.6)
    const long double E2 = E * E;

    long double SumL = 0, SumR = 0, SumB = 0;
    for (const TMoonLonDistTerm &Term : MoonLonDistTerms) {
        const long double Argument = Term.D * D + Term.M * M + Term.Mprime * Mprime + Term.F * F;
        long double Sin = 0, Cos = 0;
        SinCosDeg(Argument, Sin, Cos);
        long double TermR = Cos * Term.DistCos;
        long double TermL = Sin * Term.LonSin;
        if (Term.M == 1 || Term.M == -1) {
            TermR *= E;
            TermL *= E;
        } else if (Term.M == 2 || Term.M == -2) {
            TermR *= E2;
            TermL *= E2;
        }
        SumR += TermR;
        SumL += TermL;
    }
    SumL += 3958 * SinDeg(A1) + 1962 * SinDeg(Lprime - F) + 318 * SinDeg(A2);
    for (const TMoonLatTerm &Term : MoonLatTerms) {
        const long double Argument = Term.D * D + Term.M * M + Term.Mprime * Mprime + Term.F * F;
        long double TermB = SinDeg(Argument) * Term.LatSin;
        if (Term.M == 1 || Term.M == -1)
            TermB *= E;
        else if (Term.M == 2 || Term.M == -2)
            TermB *= E2;
        SumB += TermB;
    }
    SumB += -2235 * SinDeg(Lprime) + 382 * SinDeg(A3) + 175 * SinDeg(A1 - F) +
            175 * SinDeg(A1 + F) + 127 * SinDeg(Lprime - Mprime) - 115 * SinDeg(Lprime + Mprime);

    TMoonEcliptic Result;
    Result.Distance = 385000.56L + SumR * 0.001L;
    Result.Longitude = Lprime + SumL * 0.000001L;
    Result.Latitude = SumB * 0.000001L;
    return Result;
}

void MoonEcliptic(TAstroPosition &P, long double T) {
    static TRecentResults<TMoonEcliptic, 256> Recent;
    const TMoonEcliptic E = Recent.Get(T, ComputeMoonEcliptic);
    P.Distance = E.Distance;
    P.EclLongitude = E.Longitude;
    P.EclLatitude = E.Latitude;
}

} // namespace

// The Sun's apparent place, low accuracy (ch. 25).
void SunPosition(TAstroPosition &P, TDateTime When) {
    SunEcliptic(P, Centuries(DateTimeToJD(When)));
    ApparentEquatorial(P, When);
}

// The Moon's geocentric apparent place (ch. 47).
void MoonPosition(TAstroPosition &P, TDateTime When) {
    MoonEcliptic(P, Centuries(DateTimeToJD(When)));
    ApparentEquatorial(P, When);
}

// Topocentric right ascension and declination of the Moon (ch. 11 and 40).
void MoonTopocentric(TAstroPosition &P, long double Height, long double Longitude,
                     long double Latitude, TDateTime When) {
    const long double u = ArcTanDeg(0.99330562133489609997L * TanDeg(Latitude));
    const long double RhoSinPhi =
        0.99664719L * SinDeg(u) + Height * 0.000000156785520543606757L * SinDeg(Latitude);
    const long double RhoCosPhi =
        CosDeg(u) + Height * 0.000000156785520543606757L * CosDeg(Latitude);
    // Equatorial horizontal parallax, 8.794" at 1 AU (40.1).
    const long double SinP = SinDeg(0.00244277777777777778L) / (P.Distance * AUPerKm);
    P.Parallax = ArcSinDeg(SinP);
    const long double Alpha = P.RightAscension;
    const long double Delta = P.Declination;
    const long double H = SiderealTime(When) - Longitude - Alpha; // hour angle
    // (40.2), (40.3)
    const long double Denominator = CosDeg(Delta) - RhoCosPhi * SinP * CosDeg(H);
    const long double DeltaAlpha = ArcTanDeg(-RhoCosPhi * SinP * SinDeg(H) / Denominator);
    P.RightAscension = Alpha + DeltaAlpha;
    P.Declination =
        ArcTanDeg((SinDeg(Delta) - RhoSinPhi * SinP) * CosDeg(DeltaAlpha) / Denominator);
}

// Phase angle of the Moon, degrees, negative while it wanes (ch. 48).
long double LunarPhaseAngle(TDateTime When) {
    // Sun and Moon at the same instant share one nutation; only their apparent ecliptic
    // longitudes, latitudes and distances enter here.
    const long double T = Centuries(DateTimeToJD(When));
    const TNutation N = NutationAt(T);
    TAstroPosition S, Q;
    SunEcliptic(S, T);
    AddNutationInLongitude(S, N);
    MoonEcliptic(Q, T);
    AddNutationInLongitude(Q, N);
    // Geocentric elongation (48.2) and phase angle (48.3), in radians.
    const long double Psi = ArcCos(CosDeg(Q.EclLatitude) * CosDeg(Q.EclLongitude - S.EclLongitude));
    const long double R = S.Distance;
    const long double Delta = Q.Distance;
    const long double i = std::atan(R * std::sin(Psi) / (Delta - R * std::cos(Psi)));
    long double Result = i < 0 ? i * OneOverPi * 180 + 180 : i * OneOverPi * 180;
    if (NormalizeAngle(Q.EclLongitude - S.EclLongitude) > 180)
        Result = -Result;
    return Result;
}

// Illuminated fraction of the disk (48.1).
long double MoonIlluminatedFraction(TDateTime When) {
    return (1 + CosDeg(LunarPhaseAngle(When))) * 0.5L;
}

long double SunDistance(TDateTime When) {
    TAstroPosition P;
    SunPosition(P, When);
    return P.Distance * AUPerKm;
}

long double MoonDistance(TDateTime When) {
    TAstroPosition P;
    MoonPosition(P, When);
    return P.Distance;
}
