// Instants of the true new moons, quarters and full moons (Meeus ch. 49), in dynamical time and,
// through Delta T, in universal time.
#pragma once

#include "astro/DateUtils.h"

#include <cstdint>

enum TMoonPhase : uint8_t { mpNewMoon = 0, mpFirstQuarter = 1, mpFullMoon = 2, mpLastQuarter = 3 };

// One true phase: lunation k (0 is the one that begins with the new moon of 2000 January 6,
// negative before it) and its quarter.
struct TMoonPhaseEvent {
    int32_t Lunation = 0;
    TMoonPhase Phase = mpNewMoon;
    TDateTime UT = 0; // universal time, a linear day count also before 1582-10-15
};

// Julian Ephemeris Day of the mean phase of lunation k (49.1).
long double MeanMoonPhaseJDE(int32_t Lunation, TMoonPhase Phase);
// Julian Ephemeris Day of the true phase: the mean one with its periodic terms, the W correction
// of the quarters and the additional corrections of the planetary arguments.
long double MoonPhaseJDE(int32_t Lunation, TMoonPhase Phase);
// The true phase in universal time: its JDE less Delta T.
TMoonPhaseEvent MoonPhaseEvent(int32_t Lunation, TMoonPhase Phase);
// The true phase after E (the next quarter of the lunation, or the next lunation's new moon).
TMoonPhaseEvent FollowingMoonPhase(const TMoonPhaseEvent &E);
// The first true phase at or after UT.
TMoonPhaseEvent FirstMoonPhaseFrom(TDateTime UT);
// The last true new moon at or before UT.
TMoonPhaseEvent LastNewMoonAtOrBefore(TDateTime UT);
