// Phases of the Moon (Meeus, Astronomical Algorithms, 2nd ed., ch. 49).
#include "astro/MoonPhases.h"

#include "astro/DeltaT.h"
#include "astro/TimeFunc.h"

#include <cmath>
#include <iterator>

namespace {

// A periodic term: Coefficient x E^EPower x sin(m M + m' M' + f F + o Omega), in days.
struct TPhaseTerm {
    long double Coefficient;
    int8_t EPower;
    int8_t M, Mprime, F, Omega;
};

// clang-format off
// New moon.
constexpr TPhaseTerm NewMoonTerms[] = {
    {-0.40720L, 0, 0, 1, 0, 0}, {0.17241L, 1, 1, 0, 0, 0},  {0.01608L, 0, 0, 2, 0, 0},
    {0.01039L, 0, 0, 0, 2, 0},  {0.00739L, 1, -1, 1, 0, 0}, {-0.00514L, 1, 1, 1, 0, 0},
    {0.00208L, 2, 2, 0, 0, 0},  {-0.00111L, 0, 0, 1, -2, 0}, {-0.00057L, 0, 0, 1, 2, 0},
    {0.00056L, 1, 1, 2, 0, 0},  {-0.00042L, 0, 0, 3, 0, 0}, {0.00042L, 1, 1, 0, 2, 0},
    {0.00038L, 1, 1, 0, -2, 0}, {-0.00024L, 1, -1, 2, 0, 0}, {-0.00017L, 0, 0, 0, 0, 1},
    {-0.00007L, 0, 2, 1, 0, 0}, {0.00004L, 0, 0, 2, -2, 0}, {0.00004L, 0, 3, 0, 0, 0},
    {0.00003L, 0, 1, 1, -2, 0}, {0.00003L, 0, 0, 2, 2, 0},  {-0.00003L, 0, 1, 1, 2, 0},
    {0.00003L, 0, -1, 1, 2, 0}, {-0.00002L, 0, -1, 1, -2, 0}, {-0.00002L, 0, 1, 3, 0, 0},
    {0.00002L, 0, 0, 4, 0, 0},
};
// Full moon.
constexpr TPhaseTerm FullMoonTerms[] = {
    {-0.40614L, 0, 0, 1, 0, 0}, {0.17302L, 1, 1, 0, 0, 0},  {0.01614L, 0, 0, 2, 0, 0},
    {0.01043L, 0, 0, 0, 2, 0},  {0.00734L, 1, -1, 1, 0, 0}, {-0.00515L, 1, 1, 1, 0, 0},
    {0.00209L, 2, 2, 0, 0, 0},  {-0.00111L, 0, 0, 1, -2, 0}, {-0.00057L, 0, 0, 1, 2, 0},
    {0.00056L, 1, 1, 2, 0, 0},  {-0.00042L, 0, 0, 3, 0, 0}, {0.00042L, 1, 1, 0, 2, 0},
    {0.00038L, 1, 1, 0, -2, 0}, {-0.00024L, 1, -1, 2, 0, 0}, {-0.00017L, 0, 0, 0, 0, 1},
    {-0.00007L, 0, 2, 1, 0, 0}, {0.00004L, 0, 0, 2, -2, 0}, {0.00004L, 0, 3, 0, 0, 0},
    {0.00003L, 0, 1, 1, -2, 0}, {0.00003L, 0, 0, 2, 2, 0},  {-0.00003L, 0, 1, 1, 2, 0},
    {0.00003L, 0, -1, 1, 2, 0}, {-0.00002L, 0, -1, 1, -2, 0}, {-0.00002L, 0, 1, 3, 0, 0},
    {0.00002L, 0, 0, 4, 0, 0},
};
// First and last quarters.
constexpr TPhaseTerm QuarterTerms[] = {
    {-0.62801L, 0, 0, 1, 0, 0}, {0.17172L, 1, 1, 0, 0, 0},  {-0.01183L, 1, 1, 1, 0, 0},
    {0.00862L, 0, 0, 2, 0, 0},  {0.00804L, 0, 0, 0, 2, 0},  {0.00454L, 1, -1, 1, 0, 0},
    {0.00204L, 2, 2, 0, 0, 0},  {-0.00180L, 0, 0, 1, -2, 0}, {-0.00070L, 0, 0, 1, 2, 0},
    {-0.00040L, 0, 0, 3, 0, 0}, {-0.00034L, 1, -1, 2, 0, 0}, {0.00032L, 1, 1, 0, 2, 0},
    {0.00032L, 1, 1, 0, -2, 0}, {-0.00028L, 2, 2, 1, 0, 0}, {0.00027L, 1, 1, 2, 0, 0},
    {-0.00017L, 0, 0, 0, 0, 1}, {-0.00005L, 0, -1, 1, -2, 0}, {0.00004L, 0, 0, 2, 2, 0},
    {-0.00004L, 0, 1, 1, 2, 0}, {0.00004L, 0, -2, 1, 0, 0}, {0.00003L, 0, 1, 1, -2, 0},
    {0.00003L, 0, 3, 0, 0, 0},  {0.00002L, 0, 0, 2, -2, 0}, {0.00002L, 0, -1, 1, 2, 0},
    {-0.00002L, 0, 1, 3, 0, 0},
};

// An additional correction of all phases: Coefficient x sin(A0 + A1 k + A2 T^2), in days, from
// the planetary arguments A1..A14.
struct TPlanetaryTerm {
    long double Coefficient, A0, A1, A2;
};
constexpr TPlanetaryTerm PlanetaryTerms[] = {
    {0.000325L, 299.77L, 0.107408L, -0.009173L}, {0.000165L, 251.88L, 0.016321L, 0},
    {0.000164L, 251.83L, 26.651886L, 0},         {0.000126L, 349.42L, 36.412478L, 0},
    {0.000110L, 84.66L, 18.206239L, 0},          {0.000062L, 141.74L, 53.303771L, 0},
    {0.000060L, 207.14L, 2.453732L, 0},          {0.000056L, 154.84L, 7.306860L, 0},
    {0.000047L, 34.52L, 27.261239L, 0},          {0.000042L, 207.19L, 0.121824L, 0},
    {0.000040L, 291.34L, 1.844379L, 0},          {0.000037L, 161.72L, 24.198154L, 0},
    {0.000035L, 239.56L, 25.513099L, 0},         {0.000023L, 331.55L, 3.592518L, 0},
};
// clang-format on

// The Julian Day of TDateTime 0 (1899-12-30 00:00), for a linear conversion without the
// Gregorian guard of DateTimeToJD.
constexpr long double JulianDayOfZero = 2415018.5L;
// The mean synodic month in days and the JDE of the mean new moon of k = 0 (49.1).
constexpr long double SynodicMonth = 29.530588861L;
constexpr long double MeanNewMoon0 = 2451550.09766L;

// k of a phase: the lunation plus its quarter.
long double PhaseK(int32_t Lunation, TMoonPhase Phase) {
    return Lunation + static_cast<int>(Phase) * 0.25L;
}

// Julian centuries from J2000.0 of phase k (49.3).
long double PhaseT(long double k) {
    return k / 1236.85L;
}

long double MeanJDE(long double k, long double T) {
    // (49.1)
    return MeanNewMoon0 + SynodicMonth * k +
           T * T * (0.00015437L + T * (-0.000000150L + T * 0.00000000073L));
}

} // namespace

long double MeanMoonPhaseJDE(int32_t Lunation, TMoonPhase Phase) {
    const long double k = PhaseK(Lunation, Phase);
    return MeanJDE(k, PhaseT(k));
}

long double MoonPhaseJDE(int32_t Lunation, TMoonPhase Phase) {
    const long double k = PhaseK(Lunation, Phase);
    const long double T = PhaseT(k);
    const long double T2 = T * T;
    // Eccentricity of the Earth's orbit (47.6).
    const long double E = 1 - T * (0.002516L + T * 0.0000074L);
    // The Sun's mean anomaly (49.4), the Moon's mean anomaly (49.5), its argument of latitude
    // (49.6) and the longitude of its ascending node (49.7), degrees.
    const long double M = 2.5534L + 29.10535670L * k - T2 * (0.0000014L + T * 0.00000011L);
    const long double Mprime =
        201.5643L + 385.81693528L * k + T2 * (0.0107582L + T * (0.00001238L - T * 0.000000058L));
    const long double F =
        160.7108L + 390.67050284L * k - T2 * (0.0016118L + T * (0.00000227L - T * 0.000000011L));
    const long double Omega = 124.7746L - 1.56375588L * k + T2 * (0.0020672L + T * 0.00000215L);

    const TPhaseTerm *Begin = NewMoonTerms;
    const TPhaseTerm *End = NewMoonTerms + std::size(NewMoonTerms);
    if (Phase == mpFullMoon) {
        Begin = FullMoonTerms;
        End = FullMoonTerms + std::size(FullMoonTerms);
    } else if (Phase == mpFirstQuarter || Phase == mpLastQuarter) {
        Begin = QuarterTerms;
        End = QuarterTerms + std::size(QuarterTerms);
    }
    long double Correction = 0;
    for (const TPhaseTerm *Term = Begin; Term != End; ++Term) {
        long double A = Term->Coefficient;
        for (int i = 0; i < Term->EPower; ++i)
            A *= E;
        Correction +=
            A * SinDeg(Term->M * M + Term->Mprime * Mprime + Term->F * F + Term->Omega * Omega);
    }
    if (Phase == mpFirstQuarter || Phase == mpLastQuarter) {
        // The quarters' W correction, added at the first quarter and taken at the last.
        const long double W = 0.00306L - 0.00038L * E * CosDeg(M) + 0.00026L * CosDeg(Mprime) -
                              0.00002L * CosDeg(Mprime - M) + 0.00002L * CosDeg(Mprime + M) +
                              0.00002L * CosDeg(2 * F);
        Correction += Phase == mpFirstQuarter ? W : -W;
    }
    for (const TPlanetaryTerm &Term : PlanetaryTerms)
        Correction += Term.Coefficient * SinDeg(Term.A0 + Term.A1 * k + Term.A2 * T2);
    return MeanJDE(k, T) + Correction;
}

TMoonPhaseEvent MoonPhaseEvent(int32_t Lunation, TMoonPhase Phase) {
    const long double JDE = MoonPhaseJDE(Lunation, Phase);
    const long double UT = JDE - DeltaT(DecimalYear(JDE)) / 86400;
    return TMoonPhaseEvent{Lunation, Phase, static_cast<double>(UT - JulianDayOfZero)};
}

TMoonPhaseEvent FollowingMoonPhase(const TMoonPhaseEvent &E) {
    if (E.Phase == mpLastQuarter)
        return MoonPhaseEvent(E.Lunation + 1, mpNewMoon);
    return MoonPhaseEvent(E.Lunation, static_cast<TMoonPhase>(E.Phase + 1));
}

namespace {

// The lunation whose mean new moon is the last at or before UT (49.2, by the day count).
int32_t MeanLunationOf(TDateTime UT) {
    return static_cast<int32_t>(std::floor((UT + JulianDayOfZero - MeanNewMoon0) / SynodicMonth));
}

} // namespace

TMoonPhaseEvent FirstMoonPhaseFrom(TDateTime UT) {
    // A true phase lies within a day of its mean one, a quarter of a lunation is over seven days:
    // the new moon a lunation back is early enough, and the phases keep their order.
    TMoonPhaseEvent E = MoonPhaseEvent(MeanLunationOf(UT) - 1, mpNewMoon);
    while (E.UT < UT)
        E = FollowingMoonPhase(E);
    return E;
}

TMoonPhaseEvent LastNewMoonAtOrBefore(TDateTime UT) {
    int32_t Lunation = MeanLunationOf(UT) + 1;
    TMoonPhaseEvent E = MoonPhaseEvent(Lunation, mpNewMoon);
    while (E.UT > UT)
        E = MoonPhaseEvent(--Lunation, mpNewMoon);
    return E;
}
