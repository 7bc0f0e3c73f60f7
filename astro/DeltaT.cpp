// Delta T from Espenak and Meeus' polynomial expressions (Five Millennium Canon of Solar
// Eclipses, -1999 to +3000), one polynomial per interval of years.
#include "astro/DeltaT.h"

#include "astro/Constants.h"

namespace {

// The long-term parabola of the far past and future, with u in centuries from 1820.
long double LongTerm(long double Y) {
    const long double u = (Y - 1820) / 100;
    // Lowest at 1820, where it gives -20 seconds, and symmetric about that year.
    return -20 + 32 * u * u;
}

} // namespace

// The tests run in ascending order, so each branch needs only its upper bound and a boundary year
// falls to the later interval. The polynomials are nested in Horner form, and their coefficients
// hold only for the origin and unit of the u or t declared beside them: changing either means
// refitting the whole row.
long double DeltaT(long double Y) {
    if (Y < -500)
        return LongTerm(Y);
    if (Y < 500) {
        // Up to 1600 the variable is in centuries; from there on the fitted branches count single
        // years.
        const long double u = Y / 100;
        return 10583.6L +
               u * (-1014.41L +
                    u * (33.78311L +
                         u * (-5.952053L +
                              u * (-0.1798452L + u * (0.022174192L + u * 0.0090316521L)))));
    }
    if (Y < 1600) {
        const long double u = (Y - 1000) / 100;
        return 1574.2L +
               u * (-556.01L + u * (71.23472L +
                                    u * (0.319781L + u * (-0.8503463L + u * (-0.005050998L +
                                                                             u * 0.0083572073L)))));
    }
    if (Y < 1700) {
        const long double t = Y - 1600;
        return 120 + t * (-0.9808L + t * (-0.01532L + t / 7129));
    }
    if (Y < 1800) {
        const long double t = Y - 1700;
        return 8.83L + t * (0.1603L + t * (-0.0059285L + t * (0.00013336L - t / 1174000)));
    }
    if (Y < 1860) {
        const long double t = Y - 1800;
        return 13.72L +
               t * (-0.332447L +
                    t * (0.0068612L +
                         t * (0.0041116L + t * (-0.00037436L +
                                                t * (0.0000121272L + t * (-0.0000001699L +
                                                                          t * 0.000000000875L))))));
    }
    if (Y < 1900) {
        const long double t = Y - 1860;
        return 7.62L + t * (0.5737L + t * (-0.251754L +
                                           t * (0.01680668L + t * (-0.0004473624L + t / 233174))));
    }
    if (Y < 1920) {
        const long double t = Y - 1900;
        return -2.79L + t * (1.494119L + t * (-0.0598939L + t * (0.0061966L - t * 0.000197L)));
    }
    if (Y < 1941) {
        const long double t = Y - 1920;
        return 21.20L + t * (0.84493L + t * (-0.076100L + t * 0.0020936L));
    }
    if (Y < 1961) {
        // The origin lies inside the interval, so t is negative before 1950, running from -9 to
        // just under 11.
        const long double t = Y - 1950;
        // The long double divisor matters: -1 / 233 in integers would be 0 and drop the quadratic
        // term.
        return 29.07L + t * (0.407L + t * (-1 / 233.0L + t / 2547));
    }
    if (Y < 1986) {
        const long double t = Y - 1975;
        return 45.45L + t * (1.067L + t * (-1 / 260.0L - t / 718));
    }
    if (Y < 2005) {
        // Here t starts at -14 and stays below 5; at 2000 the result is the constant 63.86.
        const long double t = Y - 2000;
        return 63.86L +
               t * (0.3345L +
                    t * (-0.060374L + t * (0.0017275L + t * (0.000651814L + t * 0.00002373599L))));
    }
    if (Y < 2050) {
        const long double t = Y - 2000;
        // For 2012.5, t is 12.5 and the sum 62.92 + 4.03 + 0.87 gives about 67.82 seconds.
        return 62.92L + t * (0.32217L + t * 0.005589L);
    }
    if (Y < 2150)
        return LongTerm(Y) - 0.5628L * (2150 - Y);
    return LongTerm(Y);
}

long double DecimalYear(long double JD) {
    // A uniform scale of 365.25-day years, not a calendar lookup: 4565.625 days after J2000 gives
    // 2012.5.
    return 2000 + (JD - astro::J2000) / 365.25L;
}
