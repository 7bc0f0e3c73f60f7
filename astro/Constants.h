// Constants and helpers shared by the astronomy sources (extended precision, as the formulas
// write them).
#pragma once

namespace astro {

inline constexpr long double Pi = 3.14159265358979323851L;
inline constexpr long double OneOverPi = 0.318309886183790671538L;
inline constexpr long double OneOver180 = 0.00555555555555555555540L;
inline constexpr long double OneOver360 = 0.00277777777777777777770L;
inline constexpr long double J2000 = 2451545.0L;
// Julian centuries per day, 1 / 36525.
inline constexpr long double JulianCentury = 0.0000273785078713210130L;
// Kilometres per astronomical unit, and astronomical units per km (1 / KmPerAU, as the decimal
// the formulas write).
inline constexpr long double KmPerAU = 149597869.0L;
inline constexpr long double AUPerKm = 6.68458719823074485e-9L;

// Julian centuries from J2000.0 of a Julian Day.
inline long double Centuries(long double JD) {
    return (JD - J2000) * JulianCentury;
}

// SinDeg(X) and CosDeg(X) with one reduction of X: bit for bit the values of the two calls.
void SinCosDeg(long double X, long double &Sin, long double &Cos);

} // namespace astro
