// The program's instant: days since 1899-12-30 00:00, with the time of day as the fraction.
#pragma once

#include <cstdint>

using TDateTime = double;

// Local time of an instant in UT for a time-zone bias in minutes (UT = local time + bias).
inline TDateTime UTToLocalTime(TDateTime UT, int32_t Bias) {
    return static_cast<double>(UT - Bias * (1.0L / 1440));
}
