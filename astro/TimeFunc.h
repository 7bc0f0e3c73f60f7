// Time, angle, Sun and Moon positions, rise/transit/set and seasons (Meeus, Astronomical
// Algorithms, 1st ed.). Angles in degrees, longitudes west positive, instants as TDateTime in UT.
#pragma once

#include "astro/DateUtils.h"
#include "astro/Exception.h"

#include <cstdint>
#include <limits>

class E_OutOfAlgorithRange : public Exception {
public:
    using Exception::Exception;
};

struct TAstroPosition {
    long double EclLongitude = 0; // degrees
    long double EclLatitude = 0;  // degrees
    long double Distance = 0;     // km
    long double RightAscension = 0;
    long double Declination = 0;
    long double Parallax = 0; // degrees, set by MoonTopocentric only
};

enum TRiseSetEvent : uint8_t { evRise = 0, evSet = 1, evTransit = 2 };
enum TSeason : uint8_t { seWinter = 0, seSpring = 1, seSummer = 2, seAutumn = 3 };

// Rise and set of a body that stays above or below the horizon all day: a quiet NaN, which stays
// NaN when an offset is added to it.
inline constexpr TDateTime NoEvent = std::numeric_limits<double>::quiet_NaN();
inline bool IsNoEvent(TDateTime T) {
    return T != T;
}

// Angles
long double NormalizeAngle(long double X);
long double SinDeg(long double X);
long double CosDeg(long double X);
long double TanDeg(long double X);
long double ArcTan2Deg(long double Y, long double X);
long double ArcSinDeg(long double X);
long double ArcCosDeg(long double X);
long double ArcTanDeg(long double X);

// Time (local time from UT and a bias: UTToLocalTime, core/DateTime.h)
long double DateTimeToJD(TDateTime D);
TDateTime JDToDateTime(long double JD);

// Positions
long double SiderealTime(TDateTime When);
void ApparentEquatorial(TAstroPosition &P, TDateTime When);
// Nutation in longitude and in obliquity and the true obliquity of the ecliptic, degrees.
void Nutation(TDateTime When, long double &DeltaPsi, long double &DeltaEpsilon,
              long double &Epsilon);
void SunPosition(TAstroPosition &P, TDateTime When);
void MoonPosition(TAstroPosition &P, TDateTime When);
void MoonTopocentric(TAstroPosition &P, long double Height, long double Longitude,
                     long double Latitude, TDateTime When);
long double LunarPhaseAngle(TDateTime When);
long double MoonIlluminatedFraction(TDateTime When);
long double SunDistance(TDateTime When);  // astronomical units
long double MoonDistance(TDateTime When); // km

// Rise, transit and set
long double Interpolate3(long double N, long double Y1, long double Y2, long double Y3);

// The state that the correction step reads from its enclosing computation.
struct TRiseSetContext {
    TAstroPosition Pos[3];  // 0h UT of the day before, the day, the day after
    long double Theta0 = 0; // sidereal time at 0h UT of the day
    long double H0 = 0;     // standard altitude
    long double Longitude = 0;
    long double Latitude = 0;
};
long double RiseSetCorrection(const TRiseSetContext &Ctx, int Kind, long double M);

// Event outside 0..2 gives 0; rise and set without an hour angle give NoEvent.
TDateTime RiseTransitSet(bool IsSun, int Event, long double Longitude, long double Latitude,
                         TDateTime When);
TDateTime SunRiseUT(long double Longitude, long double Latitude, TDateTime When);
TDateTime SunSetUT(long double Longitude, long double Latitude, TDateTime When);
TDateTime SunTransitUT(long double Longitude, long double Latitude, TDateTime When);
TDateTime MoonRiseUT(long double Longitude, long double Latitude, TDateTime When);
TDateTime MoonSetUT(long double Longitude, long double Latitude, TDateTime When);
TDateTime MoonTransitUT(long double Longitude, long double Latitude, TDateTime When);

// Equinoxes and solstices, in the local time of the time-zone bias Bias (minutes, UT = local
// time + bias); throws E_OutOfAlgorithRange outside -1000..3000.
TDateTime SeasonStart(int32_t Year, int Season, int32_t Bias);
