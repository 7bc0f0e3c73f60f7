// The operating system's time zone, in the form of the Windows TIME_ZONE_INFORMATION query, and
// the bias in force now. Tests replace the query.
#pragma once

#include "core/DateTime.h"

#include <cstdint>

struct TTimeZoneInformation {
    int32_t Bias = 0;         // minutes, UT = local time + bias
    int32_t StandardBias = 0; // minutes added to Bias in standard time
    int32_t DaylightBias = 0; // minutes added to Bias in daylight time
};
enum : uint32_t {
    TIME_ZONE_ID_UNKNOWN = 0,
    TIME_ZONE_ID_STANDARD = 1,
    TIME_ZONE_ID_DAYLIGHT = 2,
    TIME_ZONE_ID_INVALID = 0xFFFFFFFF
};
using TTimeZoneQuery = uint32_t (*)(TTimeZoneInformation &Info);
// Fills Info from the C library's local time zone (TZ); answers the zone state.
uint32_t GetTimeZoneInformation(TTimeZoneInformation &Info);
// Replaces the query (tests); nullptr restores the operating system's.
void SetTimeZoneQuery(TTimeZoneQuery Query);

// The bias in force now, minutes: the query's bias with the standard or daylight part of its
// state; 0 when the query fails.
int32_t GetTimeZoneBias();
// Local time of an instant in UT with the bias in force now.
TDateTime UTToLocalTime(TDateTime UT);
