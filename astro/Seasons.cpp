// Equinoxes and solstices (Meeus ch. 27, tables 27.B and 27.C), in local time.
#include "astro/TimeFunc.h"

#include "astro/Constants.h"
#include "astro/Tables.h"

TDateTime SeasonStart(int32_t Year, int Season, int32_t Bias) {
    if (Year < -1000 || Year > 3000)
        throw E_OutOfAlgorithRange("Out of range of the algorithm");
    // Events before 1582-10-15 have no Julian Day here.
    if (Year <= 999)
        return UTToLocalTime(0, Bias);
    const long double Y = (Year - 2000) * 0.001L;
    // Mean instant, Julian Ephemeris Day (table 27.B).
    long double JDE0 = 0;
    if (Season >= 0 && Season < SeasonCount) {
        const TEquinoxMeanTerms &c = EquinoxMeanTerms[Season];
        JDE0 = (((c.C4 * Y + c.C3) * Y + c.C2) * Y + c.C1) * Y + c.C0;
    }
    const long double T = astro::Centuries(JDE0); // Julian centuries from J2000.0
    const long double W = 35999.373L * T - 2.47L; // degrees
    const long double DeltaLambda = 1 + 0.0334L * CosDeg(W) + 0.0007L * CosDeg(2 * W);
    long double S = 0; // periodic terms (table 27.C)
    for (const TEquinoxPeriodicTerm &Term : EquinoxPeriodicTerms)
        S += Term.A * CosDeg(Term.B + Term.C * T);
    const long double JDE = JDE0 + 0.00001L * S / DeltaLambda;
    // The ephemeris day is taken as universal time.
    return UTToLocalTime(JDToDateTime(JDE), Bias);
}
