// The time-zone query: the bias in force for each zone state, local time from UT, and the C
// library's zones in the form of the query.
#include "platform/TimeZone.h"

#include <QDate>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// TDateTime of a UT clock reading.
TDateTime At(int Year, int Month, int Day, int Hour = 0) {
    // Whole days since 30 December 1899 plus the hour as a fraction of a day: 1 January 2000 at 6
    // hours gives 36526.25.
    return QDate(1899, 12, 30).daysTo(QDate(Year, Month, Day)) + Hour / 24.0;
}

// Replaces the operating system's time-zone query for the life of the object.
class TFixedTimeZone {
public:
    TFixedTimeZone(const TTimeZoneInformation &Info, uint32_t State) {
        // The record and the answer are stored before the query is installed, so no call can meet
        // the values of an earlier object.
        Record = Info;
        Answer = State;
        SetTimeZoneQuery(&Query);
    }
    // Null is passed whatever query was installed before, so these objects must not be nested: the
    // end of an inner one would also end the outer one's replacement.
    ~TFixedTimeZone() { SetTimeZoneQuery(nullptr); }
    TFixedTimeZone(const TFixedTimeZone &) = delete;
    TFixedTimeZone &operator=(const TFixedTimeZone &) = delete;

private:
    static uint32_t Query(TTimeZoneInformation &Info) {
        Info = Record;
        return Answer;
    }
    // Static because the query is a plain function without an object to read from; all objects of
    // the class share this one record and answer.
    static inline TTimeZoneInformation Record{};
    static inline uint32_t Answer = TIME_ZONE_ID_UNKNOWN;
};

struct TBiasCase {
    const char *Name;
    TTimeZoneInformation Info;
    uint32_t State;
    // Minutes to take from UT to get local time, so negative east of Greenwich.
    int32_t Bias;
};

void PrintTo(const TBiasCase &C, std::ostream *Out) {
    *Out << C.Name;
}

class TimeZoneBias : public ::testing::TestWithParam<TBiasCase> {};

TEST_P(TimeZoneBias, FollowsTheZoneState) {
    const TBiasCase &C = GetParam();
    TFixedTimeZone Zone(C.Info, C.State);
    EXPECT_EQ(GetTimeZoneBias(), C.Bias);
    // Local time = UT - bias.
    const TDateTime UT = At(2000, 7, 1, 12);
    // 1440 minutes make a day: a bias of -120 turns 12:00 UT into 14:00.
    EXPECT_NEAR(UTToLocalTime(UT), UT - C.Bias / 1440.0, 1e-9);
}

// Summer time adds the daylight bias, -60 + -60 = -120; the standard and unknown states add the
// standard bias, 300 + 15 = 315. A failed query and a state outside the known ones both give 0.
INSTANTIATE_TEST_SUITE_P(
    States, TimeZoneBias,
    ::testing::Values(TBiasCase{"BerlinSummer", {-60, 0, -60}, TIME_ZONE_ID_DAYLIGHT, -120},
                      TBiasCase{"BerlinWinter", {-60, 0, -60}, TIME_ZONE_ID_STANDARD, -60},
                      TBiasCase{"Tokyo", {-540, 0, 0}, TIME_ZONE_ID_UNKNOWN, -540},
                      TBiasCase{"StandardBiasCounts", {300, 15, -60}, TIME_ZONE_ID_STANDARD, 315},
                      TBiasCase{
                          "UnknownAddsStandardBias", {300, 15, -60}, TIME_ZONE_ID_UNKNOWN, 315},
                      TBiasCase{"Failed", {-60, 0, -60}, TIME_ZONE_ID_INVALID, 0},
                      TBiasCase{"UnexpectedState", {-60, 0, -60}, 7, 0}),
    [](const ::testing::TestParamInfo<TBiasCase> &Info) { return std::string(Info.param.Name); });

// The date is in January on purpose: the state the query reports decides the shift, not the date
// converted.
TEST(TimeZoneBias, SummerTimeShiftsLocalTimeByTwoHoursInCentralEurope) {
    TFixedTimeZone Zone({-60, 0, -60}, TIME_ZONE_ID_DAYLIGHT);
    EXPECT_NEAR(UTToLocalTime(At(2000, 1, 1)), At(2000, 1, 1, 2), 1e-9);
}

TEST(TimeZoneBias, ReplacedQueryIsRestored) {
    {
        // The inner block ends the replacement before the query is made again below, and does so
        // even if the assertion leaves the test early.
        TFixedTimeZone Zone({-540, 0, 0}, TIME_ZONE_ID_UNKNOWN);
        ASSERT_EQ(GetTimeZoneBias(), -540);
    }
    TTimeZoneInformation Info;
    const uint32_t State = GetTimeZoneInformation(Info);
    EXPECT_NE(State, TIME_ZONE_ID_INVALID);
}

// Sets TZ for the life of the object and restores the previous value.
class TZoneEnvironment {
public:
    explicit TZoneEnvironment(const char *Zone) {
        // The old value is copied into a string, since setenv may overwrite what getenv points to.
        if (const char *Old = std::getenv("TZ"))
            Previous = Old;
        setenv("TZ", Zone, 1);
        // localtime_r need not look at TZ again by itself, so the C library is told of each
        // change, here and on restoring.
        tzset();
    }
    ~TZoneEnvironment() {
        if (Previous)
            setenv("TZ", Previous->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TZoneEnvironment(const TZoneEnvironment &) = delete;
    TZoneEnvironment &operator=(const TZoneEnvironment &) = delete;

private:
    // Empty if TZ was not set at all, which differs from being set to an empty text.
    std::optional<std::string> Previous;
};

bool SummerTimeNow() {
    const std::time_t Now = std::time(nullptr);
    std::tm Local{};
    localtime_r(&Now, &Local);
    // The flag is negative when the C library does not know, so only a positive one counts as
    // summer time.
    return Local.tm_isdst > 0;
}

TEST(SystemTimeZone, Tokyo) {
    TZoneEnvironment Zone("Asia/Tokyo");
    TTimeZoneInformation Info;
    EXPECT_EQ(GetTimeZoneInformation(Info), TIME_ZONE_ID_UNKNOWN);
    EXPECT_EQ(Info.Bias, -540);
    EXPECT_EQ(Info.StandardBias, 0);
    EXPECT_EQ(Info.DaylightBias, 0);
    EXPECT_EQ(GetTimeZoneBias(), -540);
}

TEST(SystemTimeZone, Utc) {
    TZoneEnvironment Zone("UTC");
    TTimeZoneInformation Info;
    EXPECT_EQ(GetTimeZoneInformation(Info), TIME_ZONE_ID_UNKNOWN);
    EXPECT_EQ(Info.Bias, 0);
    EXPECT_EQ(GetTimeZoneBias(), 0);
    EXPECT_EQ(UTToLocalTime(At(2000, 1, 1, 6)), At(2000, 1, 1, 6));
}

struct TZoneCase {
    const char *Zone;
    int32_t StandardBias; // minutes west
};

TEST(SystemTimeZone, ZonesWithSummerTime) {
    // Berlin, and a southern zone whose summer falls in January.
    for (const TZoneCase &C : {TZoneCase{"Europe/Berlin", -60}, TZoneCase{"Australia/Sydney", -600},
                               TZoneCase{"America/New_York", 300}}) {
        TZoneEnvironment Zone(C.Zone);
        // Asked after TZ is set, so it is the zone's own season; the expectations hold on whatever
        // date the test runs.
        const bool Summer = SummerTimeNow();
        TTimeZoneInformation Info;
        EXPECT_EQ(GetTimeZoneInformation(Info),
                  Summer ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD)
            << C.Zone;
        EXPECT_EQ(Info.Bias, C.StandardBias) << C.Zone;
        EXPECT_EQ(Info.StandardBias, 0) << C.Zone;
        EXPECT_EQ(Info.DaylightBias, -60) << C.Zone;
        // Berlin expects -120 in summer and -60 in winter, New York 240 and 300.
        EXPECT_EQ(GetTimeZoneBias(), C.StandardBias - (Summer ? 60 : 0)) << C.Zone;
    }
}

} // namespace
