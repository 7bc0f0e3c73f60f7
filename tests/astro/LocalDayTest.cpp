// Rise and set of the Sun and the Moon within a local calendar day.
#include "astro/LocalDay.h"
#include "AstroTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using astrotest::At;
using astrotest::Second;

constexpr double Minute = 1.0 / 1440;
constexpr double None = std::numeric_limits<double>::quiet_NaN();
constexpr double Never = std::numeric_limits<double>::infinity();
// The Moon far from the equator: where it grazes the horizon the single correction step of the
// method lands far from the event (minutes to hours), or misses a rise and set that lie an hour
// or two apart. Its times there are not compared.
constexpr double Grazing = -1;

// A local clock reading as a day fraction.
constexpr double Clock(int H, int M, int S) {
    return (H * 3600 + M * 60 + S) * Second;
}

struct TPlace {
    long double Longitude, Latitude; // west positive
};
constexpr TPlace Stockholm{-18, 59}, Sydney{-151.21L, -33.87L}, NewYork{74.01L, 40.71L},
    Howland{176.62L, 0.81L}, Lima{77.04L, -12.05L}, Greenwich{0, 51.48L}, Delhi{-77.21L, 28.61L},
    Vladivostok{-131.89L, 43.12L}, Auckland{-174.76L, -36.85L}, Tromso{-18.96L, 69.65L},
    Longyearbyen{-15.65L, 78.22L}, McMurdo{-166.67L, -77.85L}, Berlin{-13.4L, 52.52L};

struct TDate {
    int Y, M, D;
};

struct TLocalDayCase {
    const char *Name;
    TPlace Place;
    TDate Date;
    TDayOffset Zone;
    // Local times of day of sunrise, sunset, moonrise and moonset; None where the local day has
    // no such event, Grazing where it is not compared.
    double Events[4];
};

void PrintTo(const TLocalDayCase &C, std::ostream *Out) {
    *Out << C.Name;
}

// PyEphem 4.1.4: the upper limb 34' below the horizon, no atmosphere of its own (pressure 0),
// crossings found from the altitude every 5 minutes, refined to a second. The first cases are
// the places of the complaints: no moonrise at 59 N 18 E (+1) on Friday 29 March 2024, the
// Saturday's at 00:28, the Sunday's at 02:03; Sydney (+11) on 31 December 1998 with its own
// moonset at 03:52, not the one of 1 January at 04:44; New York (-4) on 29 March 2024 without
// the rise of the evening before. Then zones from -12 to +12 with days on which the Moon does
// not rise or set, polar days and nights (the Sun only), and the days of the change of summer
// time.
const TLocalDayCase Cases[] = {
    {"StockholmFriday",
     Stockholm,
     {2024, 3, 29},
     {1, 1, Never},
     {Clock(5, 22, 26), Clock(18, 24, 12), None, Clock(5, 51, 41)}},
    {"StockholmSaturday",
     Stockholm,
     {2024, 3, 30},
     {1, 1, Never},
     {Clock(5, 19, 31), Clock(18, 26, 32), Clock(0, 28, 27), Clock(5, 58, 16)}},
    {"StockholmSunday",
     Stockholm,
     {2024, 3, 31},
     {1, 1, Never},
     {Clock(5, 16, 36), Clock(18, 28, 51), Clock(2, 3, 31), Clock(6, 13, 23)}},
    {"SydneyNewYearsEve",
     Sydney,
     {1998, 12, 31},
     {11, 11, Never},
     {Clock(5, 46, 28), Clock(20, 9, 9), Clock(18, 3, 5), Clock(3, 52, 41)}},
    {"SydneyNewYearsDay",
     Sydney,
     {1999, 1, 1},
     {11, 11, Never},
     {Clock(5, 47, 12), Clock(20, 9, 22), Clock(19, 8, 2), Clock(4, 44, 58)}},
    {"NewYorkFriday",
     NewYork,
     {2024, 3, 29},
     {-4, -4, Never},
     {Clock(6, 43, 38), Clock(19, 18, 13), None, Clock(8, 33, 40)}},
    {"NewYorkThursday",
     NewYork,
     {2024, 3, 28},
     {-4, -4, Never},
     {Clock(6, 45, 17), Clock(19, 17, 10), Clock(22, 57, 53), Clock(8, 5, 20)}},
    {"HowlandDay",
     Howland,
     {2010, 5, 10},
     {-12, -12, Never},
     {Clock(5, 38, 21), Clock(17, 47, 22), Clock(2, 58, 10), Clock(15, 20, 16)}},
    {"HowlandNoMoonrise",
     Howland,
     {2010, 6, 4},
     {-12, -12, Never},
     {Clock(5, 39, 53), Clock(17, 49, 50), None, Clock(11, 50, 17)}},
    {"HowlandNoMoonset",
     Howland,
     {2010, 5, 20},
     {-12, -12, Never},
     {Clock(5, 38, 19), Clock(17, 47, 46), Clock(11, 55, 23), None}},
    {"LimaDay",
     Lima,
     {2031, 7, 1},
     {-5, -5, Never},
     {Clock(6, 29, 15), Clock(17, 54, 58), Clock(14, 56, 45), Clock(3, 1, 20)}},
    {"LimaNoMoonrise",
     Lima,
     {2031, 7, 11},
     {-5, -5, Never},
     {Clock(6, 29, 54), Clock(17, 57, 36), None, Clock(11, 56, 17)}},
    {"LimaNoMoonset",
     Lima,
     {2031, 7, 27},
     {-5, -5, Never},
     {Clock(6, 28, 11), Clock(18, 1, 23), Clock(11, 53, 54), None}},
    {"GreenwichDay",
     Greenwich,
     {2000, 6, 1},
     {0, 0, Never},
     {Clock(3, 48, 29), Clock(20, 7, 50), Clock(3, 32, 36), Clock(18, 43, 25)}},
    {"GreenwichNoMoonrise",
     Greenwich,
     {2000, 6, 23},
     {0, 0, Never},
     {Clock(3, 43, 19), Clock(20, 21, 6), None, Clock(10, 4, 18)}},
    {"GreenwichNoMoonset",
     Greenwich,
     {2000, 6, 7},
     {0, 0, Never},
     {Clock(3, 44, 40), Clock(20, 13, 35), Clock(9, 23, 55), None}},
    {"DelhiDay",
     Delhi,
     {2024, 11, 10},
     {5.5, 5.5, Never},
     {Clock(6, 40, 0), Clock(17, 29, 53), Clock(13, 53, 37), Clock(0, 18, 12)}},
    {"DelhiNoMoonrise",
     Delhi,
     {2024, 11, 23},
     {5.5, 5.5, Never},
     {Clock(6, 50, 15), Clock(17, 24, 45), None, Clock(13, 5, 49)}},
    {"DelhiNoMoonset",
     Delhi,
     {2024, 12, 8},
     {5.5, 5.5, Never},
     {Clock(7, 1, 43), Clock(17, 24, 29), Clock(12, 27, 50), None}},
    {"VladivostokDay",
     Vladivostok,
     {2019, 2, 1},
     {10, 10, Never},
     {Clock(8, 28, 34), Clock(18, 23, 47), Clock(5, 42, 33), Clock(15, 11, 36)}},
    {"VladivostokNoMoonrise",
     Vladivostok,
     {2019, 2, 24},
     {10, 10, Never},
     {Clock(7, 57, 50), Clock(18, 54, 16), None, Clock(10, 43, 39)}},
    {"VladivostokNoMoonset",
     Vladivostok,
     {2019, 2, 11},
     {10, 10, Never},
     {Clock(8, 16, 41), Clock(18, 37, 12), Clock(11, 23, 54), None}},
    {"AucklandDay",
     Auckland,
     {2025, 7, 5},
     {12, 12, Never},
     {Clock(7, 34, 15), Clock(17, 16, 59), Clock(12, 49, 21), Clock(2, 12, 28)}},
    {"AucklandNoMoonrise",
     Auckland,
     {2025, 7, 17},
     {12, 12, Never},
     {Clock(7, 30, 9), Clock(17, 24, 21), None, Clock(10, 58, 40)}},
    {"AucklandNoMoonset",
     Auckland,
     {2025, 7, 31},
     {12, 12, Never},
     {Clock(7, 20, 19), Clock(17, 34, 50), Clock(10, 25, 58), None}},
    {"TromsoMidsummer", Tromso, {2024, 6, 21}, {1, 1, Never}, {None, None, Grazing, Grazing}},
    {"TromsoMidwinter", Tromso, {2024, 12, 21}, {1, 1, Never}, {None, None, Grazing, Grazing}},
    {"TromsoSeptember",
     Tromso,
     {2024, 9, 1},
     {1, 1, Never},
     {Clock(4, 2, 59), Clock(19, 22, 13), Grazing, Grazing}},
    {"TromsoSeptemberNinth",
     Tromso,
     {2024, 9, 9},
     {1, 1, Never},
     {Clock(4, 35, 16), Clock(18, 44, 52), Grazing, Grazing}},
    {"LongyearbyenMidsummer",
     Longyearbyen,
     {2024, 6, 21},
     {1, 1, Never},
     {None, None, Grazing, Grazing}},
    {"LongyearbyenMidwinter",
     Longyearbyen,
     {2024, 12, 21},
     {1, 1, Never},
     {None, None, Grazing, Grazing}},
    {"LongyearbyenSeptember",
     Longyearbyen,
     {2024, 9, 1},
     {1, 1, Never},
     {Clock(2, 40, 9), Clock(21, 6, 7), Grazing, Grazing}},
    {"McMurdoMidwinter", McMurdo, {2024, 6, 21}, {12, 12, Never}, {None, None, Grazing, Grazing}},
    {"McMurdoMidsummer", McMurdo, {2024, 12, 21}, {12, 12, Never}, {None, None, Grazing, Grazing}},
    {"McMurdoSeptember",
     McMurdo,
     {2024, 9, 1},
     {12, 12, Never},
     {Clock(9, 21, 10), Clock(16, 28, 0), Grazing, Grazing}},
    // The days of the change of summer time, with the offset of each instant.
    {"BerlinSpringForward",
     Berlin,
     {2024, 3, 31},
     {1, 2, At(2024, 3, 31, 1)},
     {Clock(6, 42, 16), Clock(19, 39, 39), Clock(1, 11, 51), Clock(8, 44, 17)}},
    {"BerlinSpringForward2023",
     Berlin,
     {2023, 3, 26},
     {1, 2, At(2023, 3, 26, 1)},
     {Clock(6, 55, 48), Clock(19, 29, 34), Clock(8, 39, 34), None}},
    {"BerlinFallBack",
     Berlin,
     {2024, 10, 27},
     {2, 1, At(2024, 10, 27, 1)},
     {Clock(6, 54, 12), Clock(16, 45, 26), Clock(2, 4, 5), Clock(15, 24, 15)}},
    {"BerlinFallBack2022",
     Berlin,
     {2022, 10, 30},
     {2, 1, At(2022, 10, 30, 1)},
     {Clock(6, 58, 47), Clock(16, 40, 35), Clock(13, 23, 47), Clock(20, 1, 41)}},
    {"SydneyFallBack",
     Sydney,
     {2024, 4, 7},
     {11, 10, At(2024, 4, 6, 16)},
     {Clock(6, 11, 51), Clock(17, 42, 11), Clock(4, 0, 1), Clock(16, 49, 31)}},
    {"SydneySpringForward",
     Sydney,
     {2024, 10, 6},
     {10, 11, At(2024, 10, 5, 16)},
     {Clock(6, 25, 25), Clock(19, 1, 37), Clock(7, 51, 13), Clock(22, 18, 21)}},
    {"NewYorkSpringForward",
     NewYork,
     {2024, 3, 10},
     {-5, -4, At(2024, 3, 10, 7)},
     {Clock(7, 14, 55), Clock(18, 57, 57), Clock(7, 33, 53), Clock(19, 33, 53)}},
    {"NewYorkFallBack",
     NewYork,
     {2024, 11, 3},
     {-4, -5, At(2024, 11, 3, 6)},
     {Clock(6, 29, 21), Clock(16, 49, 20), Clock(8, 45, 13), Clock(17, 45, 29)}},
    {"NewYorkFallBack2023",
     NewYork,
     {2023, 11, 5},
     {-4, -5, At(2023, 11, 5, 6)},
     {Clock(6, 30, 48), Clock(16, 47, 56), Clock(23, 35, 33), Clock(13, 36, 50)}},
};

class LocalDayEvents : public ::testing::TestWithParam<TLocalDayCase> {};

TEST_P(LocalDayEvents, AgreeWithPyEphem) {
    const TLocalDayCase &C = GetParam();
    struct TKind {
        const char *Name;
        bool IsSun;
        int Event;
        double Tolerance;
    };
    // The Moon by the documented method: within 20 minutes; the Sun within a minute.
    const TKind Kinds[4] = {{"sunrise", true, evRise, Minute},
                            {"sunset", true, evSet, Minute},
                            {"moonrise", false, evRise, 20 * Minute},
                            {"moonset", false, evSet, 20 * Minute}};
    const TDateTime Day = EncodeDate(C.Date.Y, C.Date.M, C.Date.D);
    for (int I = 0; I < 4; ++I) {
        SCOPED_TRACE(Kinds[I].Name);
        // At noon of the day, as a calendar started at noon asks.
        const TDateTime Got = LocalDayEvent(Kinds[I].IsSun, Kinds[I].Event, C.Place.Longitude,
                                            C.Place.Latitude, Day + 0.5, C.Zone);
        if (C.Events[I] == Grazing)
            continue;
        if (std::isnan(C.Events[I])) {
            EXPECT_TRUE(IsNoEvent(Got)) << (Got - Day) * 24 << " h";
        } else {
            ASSERT_FALSE(IsNoEvent(Got));
            EXPECT_NEAR(Got, Day + C.Events[I], Kinds[I].Tolerance)
                << "off by " << (Got - Day - C.Events[I]) / Minute << " min";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PyEphem, LocalDayEvents, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TLocalDayCase> &Info) {
                             return std::string(Info.param.Name);
                         });

struct TUTDaysCase {
    TDayOffset Zone;
    int First, Last; // relative to the local day
};

TEST(LocalDay, UniversalTimeDaysThatOverlapTheLocalDay) {
    const TUTDaysCase Cases[] = {
        {{0, 0, Never}, 0, 0},      {{1, 1, Never}, -1, 0},      {{-5, -5, Never}, 0, 1},
        {{5.5, 5.5, Never}, -1, 0}, {{12, 12, Never}, -1, 0},    {{-12, -12, Never}, 0, 1},
        {{14, 14, Never}, -1, 0},   {{1, 2, Never}, -1, 0},      {{-4, -5, Never}, 0, 1},
        {{0, 1, Never}, 0, 0},      {{-1, 0, Never}, 0, 0},      {{0, -1, Never}, 0, 1},
        {{1, 0, Never}, -1, 0},     {{-0.5, -0.5, Never}, 0, 1}, {{0.5, 0.5, Never}, -1, 0},
    };
    const TDateTime Day = EncodeDate(2024, 3, 31);
    for (const TUTDaysCase &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Zone.Before << " .. " << C.Zone.After);
        TDateTime First = 0, Last = 0;
        UTDaysOfLocalDay(Day, C.Zone, First, Last);
        EXPECT_EQ(First, Day + C.First);
        EXPECT_EQ(Last, Day + C.Last);
    }
}

// Events of every day of a lunar month and more at several places and zones, against the rule
// that a local day only shows its own events: each lies in its local day, comes from the
// library's result for one of the UT days that day overlaps and lies inside that UT day, and no
// instant is shown on two days. In zone 0 the local day is the UT day: its events are the
// library's, or none where the library's estimate falls into another day.
struct TRuleCase {
    const char *Name;
    TPlace Place;
    long double Zone;
};

TEST(LocalDay, EveryEventBelongsToItsOwnDayOnly) {
    const TRuleCase Places[] = {
        {"Stockholm +1", Stockholm, 1}, {"Greenwich 0", Greenwich, 0},
        {"New York -5", NewYork, -5},   {"Delhi +5.5", Delhi, 5.5},
        {"Auckland +12", Auckland, 12}, {"Howland -12", Howland, -12},
        {"Tromso +1", Tromso, 1},       {"McMurdo +12", McMurdo, 12},
        {"Berlin -10", Berlin, -10},
    };
    const TDateTime First = EncodeDate(2024, 3, 1);
    int Dropped = 0; // library results of zone 0 that fall outside their UT day
    for (const TRuleCase &P : Places) {
        for (bool IsSun : {true, false}) {
            for (int Event : {int(evRise), int(evSet), int(evTransit)}) {
                SCOPED_TRACE(testing::Message() << P.Name << (IsSun ? " Sun " : " Moon ") << Event);
                TDateTime Previous = NoEvent;
                for (int I = 0; I < 40; ++I) {
                    const TDateTime Day = First + I;
                    const TDateTime When = Day + 0.25;
                    const TDateTime Got = LocalDayEvent(IsSun, Event, P.Place.Longitude,
                                                        P.Place.Latitude, When, P.Zone);
                    if (!IsNoEvent(Got)) {
                        EXPECT_EQ(std::floor(Got), Day) << I;
                        EXPECT_NE(Got, Previous) << I;
                        // Found for one of the overlapping UT days, plus the offset.
                        // The library's event of one of the overlapping UT days, inside that
                        // UT day, plus the offset.
                        bool FromLibrary = false;
                        for (int K = -1; K <= 1; ++K) {
                            const TDateTime Asked = K == 0 ? When : When + K;
                            const TDateTime UT = RiseTransitSet(IsSun, Event, P.Place.Longitude,
                                                                P.Place.Latitude, Asked);
                            FromLibrary = FromLibrary ||
                                          (!IsNoEvent(UT) && std::floor(UT) == std::floor(Asked) &&
                                           std::fabs(UT + P.Zone / 24 - Got) < 1e-9);
                        }
                        EXPECT_TRUE(FromLibrary) << I;
                    }
                    Previous = Got;
                    if (P.Zone == 0) {
                        const TDateTime UT =
                            RiseTransitSet(IsSun, Event, P.Place.Longitude, P.Place.Latitude, When);
                        const bool Inside = !IsNoEvent(UT) && std::floor(UT) == Day;
                        Dropped += !IsNoEvent(UT) && !Inside;
                        const TDateTime Expected = Inside ? UT : NoEvent;
                        EXPECT_EQ(std::memcmp(&Got, &Expected, sizeof Got), 0) << I;
                    }
                }
            }
        }
    }
    // The Moon does not rise, set or pass the meridian on some day of every month: the library
    // then returns an estimate in another day, which the local day drops.
    EXPECT_GT(Dropped, 0);
}

TEST(LocalDay, ADaySkippedByTheZoneHasNoEvents) {
    // Samoa went from 29 December 2011 straight to 31 December: the last instant of the 29th,
    // 10:00 UT on the 30th, is the first of the 31st.
    const TDateTime Day = EncodeDate(2011, 12, 30);
    const TDayOffset Skipped{-10, 14, At(2011, 12, 30, 10)};
    const TPlace Apia{171.75L, -13.83L};
    for (bool IsSun : {true, false})
        for (int Event : {int(evRise), int(evSet), int(evTransit)})
            EXPECT_TRUE(IsNoEvent(
                LocalDayEvent(IsSun, Event, Apia.Longitude, Apia.Latitude, Day + 0.5, Skipped)))
                << IsSun << ' ' << Event;
    // The days around it have their sunrises.
    EXPECT_FALSE(IsNoEvent(
        LocalDayEvent(true, evRise, Apia.Longitude, Apia.Latitude, Day - 0.5, {-10, -10, Never})));
    EXPECT_FALSE(IsNoEvent(
        LocalDayEvent(true, evRise, Apia.Longitude, Apia.Latitude, Day + 1.5, {14, 14, Never})));
}

TEST(LocalDay, EventCodeOutsideTheThreeGivesZero) {
    EXPECT_EQ(LocalDayEvent(true, 3, 0, 51.48L, EncodeDate(2000, 1, 1), 1), 0);
    EXPECT_EQ(LocalDayEvent(false, -1, 0, 51.48L, EncodeDate(2000, 1, 1), 1), 0);
}

TEST(LocalDay, EventOfAnotherUniversalTimeDayIsDropped) {
    // At 13.4 E, 52.5 N the Moon does not set during the UT day 9 June 2000: asked for that day,
    // the library returns the set of 10 June 00:14 UT.
    const TDateTime June9 = EncodeDate(2000, 6, 9);
    const TDateTime Estimate = MoonSetUT(-13.4L, 52.5L, June9);
    ASSERT_EQ(std::floor(Estimate), June9 + 1);
    EXPECT_TRUE(IsNoEvent(LocalEventOf(Estimate, June9, June9, TDayOffset::Fixed(0))));
    EXPECT_TRUE(IsNoEvent(LocalDayEvent(false, evSet, -13.4L, 52.5L, June9, 0)));
    // In zone +2 the local 10 June shows the set found for its own UT day, 02:14 local.
    EXPECT_TRUE(IsNoEvent(LocalEventOf(Estimate, June9, June9 + 1, TDayOffset::Fixed(2))));
    const TDateTime Own = MoonSetUT(-13.4L, 52.5L, June9 + 1);
    EXPECT_NEAR(Own, Estimate, Minute);
    EXPECT_NEAR(LocalDayEvent(false, evSet, -13.4L, 52.5L, June9 + 1, 2), Own + 2.0 / 24, 1e-9);
}

} // namespace
