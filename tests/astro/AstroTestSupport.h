// Helpers shared by the astronomy tests: instants from clock readings, a fixed time-zone query.
#pragma once

#include "astro/TimeFunc.h"

#include <gtest/gtest.h>

namespace astrotest {

inline constexpr double Second = 1.0 / 86400;

// TDateTime of a UT clock reading, linear in days (also before 1899-12-30).
inline TDateTime At(int Year, int Month, int Day, int Hour = 0, int Minute = 0, int Sec = 0) {
    return EncodeDate(Year, Month, Day) + (Hour * 3600 + Minute * 60 + Sec) * Second;
}

// Asserts that Actual lies within the Unit (in seconds) that begins at the truncated reading
// Expected, give or take half a second.
inline ::testing::AssertionResult WithinTruncated(TDateTime Actual, TDateTime Expected,
                                                  double UnitSeconds) {
    const double Offset = (Actual - Expected) / Second;
    if (Offset >= -0.5 && Offset < UnitSeconds + 0.5)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "off by " << Offset << " s (unit " << UnitSeconds << " s)";
}

// Replaces the operating system's time-zone query for the life of the object.
class TFixedTimeZone {
public:
    TFixedTimeZone(const TTimeZoneInformation &Info, uint32_t State) {
        Record = Info;
        Answer = State;
        SetTimeZoneQuery(&Query);
    }
    ~TFixedTimeZone() { SetTimeZoneQuery(nullptr); }
    TFixedTimeZone(const TFixedTimeZone &) = delete;
    TFixedTimeZone &operator=(const TFixedTimeZone &) = delete;

private:
    static uint32_t Query(TTimeZoneInformation &Info) {
        Info = Record;
        return Answer;
    }
    static inline TTimeZoneInformation Record{};
    static inline uint32_t Answer = TIME_ZONE_ID_UNKNOWN;
};

// UT as local time: bias 0.
class TUniversalTime : public TFixedTimeZone {
public:
    TUniversalTime() : TFixedTimeZone(TTimeZoneInformation{}, TIME_ZONE_ID_UNKNOWN) {}
};

} // namespace astrotest
