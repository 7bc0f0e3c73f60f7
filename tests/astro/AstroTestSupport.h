// Helpers shared by the astronomy tests: instants from clock readings, truncated readings.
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

} // namespace astrotest
