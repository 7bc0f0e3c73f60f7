// Coefficient tables of the Sun, Moon, nutation and season computations, as constant data.
#pragma once

#include <cstdint>

// A periodic term of the nutation (Meeus table 22.A).
struct TNutationTerm {
    int8_t D, M, Mprime, F, Omega;
    int32_t PsiSin, PsiSinT; // 0.0001" and 0.00001" per Julian century
    int32_t EpsCos, EpsCosT; // likewise
};

// A periodic term of the Moon's longitude and distance (Meeus table 47.A).
struct TMoonLonDistTerm {
    int8_t D, M, Mprime, F;
    int32_t LonSin;  // 0.000001 degree
    int32_t DistCos; // 0.001 km
};

// A periodic term of the Moon's latitude (Meeus table 47.B).
struct TMoonLatTerm {
    int8_t D, M, Mprime, F;
    int32_t LatSin; // 0.000001 degree
};

// Polynomial of a mean equinox or solstice (Meeus table 27.B), Julian Ephemeris Days.
struct TEquinoxMeanTerms {
    long double C0, C1, C2, C3, C4;
};

// A periodic term of the equinoxes and solstices (Meeus table 27.C).
struct TEquinoxPeriodicTerm {
    int32_t A;     // 0.00001 day
    long double B; // degrees
    long double C; // degrees per Julian century
};

inline constexpr int NutationTermCount = 31;
inline constexpr int MoonTermCount = 60;
inline constexpr int SeasonCount = 4;
inline constexpr int EquinoxTermCount = 24;

extern const TNutationTerm NutationTerms[NutationTermCount];
extern const TMoonLonDistTerm MoonLonDistTerms[MoonTermCount];
extern const TMoonLatTerm MoonLatTerms[MoonTermCount];
extern const TEquinoxMeanTerms EquinoxMeanTerms[SeasonCount];
extern const TEquinoxPeriodicTerm EquinoxPeriodicTerms[EquinoxTermCount];
