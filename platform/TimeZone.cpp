// The time-zone query on the C library's view of the local zone, and the bias in force now.
#include "platform/TimeZone.h"

#include <atomic>
#include <ctime>

namespace {

// Offset of a local time from UT in seconds (east positive), and whether summer time is in force.
struct TLocalOffset {
    long Seconds = 0;
    bool Daylight = false;
};

bool LocalOffsetAt(std::time_t When, TLocalOffset &Offset) {
    std::tm Local{};
    if (!localtime_r(&When, &Local))
        return false;
    Offset.Seconds = Local.tm_gmtoff;
    Offset.Daylight = Local.tm_isdst > 0;
    return true;
}

// Noon of the 15th of a month of the given year, local time.
bool LocalOffsetInMonth(int TmYear, int TmMonth, TLocalOffset &Offset) {
    std::tm Probe{};
    Probe.tm_year = TmYear;
    Probe.tm_mon = TmMonth;
    Probe.tm_mday = 15;
    Probe.tm_hour = 12;
    Probe.tm_isdst = -1;
    const std::time_t When = std::mktime(&Probe);
    return When != static_cast<std::time_t>(-1) && LocalOffsetAt(When, Offset);
}

// Whole minutes west of Greenwich of an offset in seconds east.
int32_t MinutesWest(long Seconds) {
    return static_cast<int32_t>(-Seconds / 60);
}

// The C library's view of the local zone (TZ), in the form of the Windows query: Bias is the
// standard time's bias, DaylightBias what summer time adds to it. Mid-January and mid-July of
// the current year give the offset of the season that is not in force now.
uint32_t SystemTimeZoneQuery(TTimeZoneInformation &Info) {
    Info = TTimeZoneInformation{};
    tzset(); // follow changes of TZ
    const std::time_t NowTime = std::time(nullptr);
    std::tm Today{};
    if (!localtime_r(&NowTime, &Today))
        return TIME_ZONE_ID_INVALID;
    const TLocalOffset Now{Today.tm_gmtoff, Today.tm_isdst > 0};

    long Standard = Now.Seconds;
    long Daylight = Now.Seconds;
    bool HasDaylight = Now.Daylight;
    for (int Month : {0, 6}) {
        TLocalOffset Sample;
        if (!LocalOffsetInMonth(Today.tm_year, Month, Sample))
            continue;
        if (Now.Daylight && !Sample.Daylight)
            Standard = Sample.Seconds;
        else if (!Now.Daylight && Sample.Daylight) {
            HasDaylight = true;
            Daylight = Sample.Seconds;
        }
    }
    Info.Bias = MinutesWest(Standard);
    Info.StandardBias = 0;
    Info.DaylightBias = HasDaylight ? MinutesWest(Daylight) - Info.Bias : 0;
    if (Now.Daylight)
        return TIME_ZONE_ID_DAYLIGHT;
    return HasDaylight ? TIME_ZONE_ID_STANDARD : TIME_ZONE_ID_UNKNOWN;
}

std::atomic<TTimeZoneQuery> TimeZoneQuery{nullptr};

} // namespace

uint32_t GetTimeZoneInformation(TTimeZoneInformation &Info) {
    const TTimeZoneQuery Query = TimeZoneQuery.load();
    return Query ? Query(Info) : SystemTimeZoneQuery(Info);
}

void SetTimeZoneQuery(TTimeZoneQuery Query) {
    TimeZoneQuery.store(Query);
}

int32_t GetTimeZoneBias() {
    TTimeZoneInformation Info;
    switch (GetTimeZoneInformation(Info)) {
    case TIME_ZONE_ID_STANDARD:
        return Info.Bias + Info.StandardBias;
    case TIME_ZONE_ID_DAYLIGHT:
        return Info.Bias + Info.DaylightBias;
    case TIME_ZONE_ID_UNKNOWN: // no daylight-saving transitions
        return Info.Bias + Info.StandardBias;
    default: // the query failed
        return 0;
    }
}

// UT = local time + bias, with the bias in force now.
TDateTime UTToLocalTime(TDateTime UT) {
    return UTToLocalTime(UT, GetTimeZoneBias());
}
