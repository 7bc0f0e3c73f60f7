#include "CalendarFixture.h"

#include <cmath>
#include <cstring>
#include <future>
#include <utility>
#include <vector>

namespace {

constexpr double Minute = 1.0 / 1440;

struct TBody {
    bool IsSun;
    int Event;
};
constexpr TBody Bodies[6] = {{false, evRise}, {false, evSet}, {false, evTransit},
                             {true, evRise},  {true, evSet},  {true, evTransit}};

std::vector<TDateTime> EventValues(const TQvCalendar &Cal) {
    return {Cal.MoonRise(), Cal.MoonSet(), Cal.MoonTransit(),
            Cal.SunRise(),  Cal.SunSet(),  Cal.SunTransit()};
}

bool SameBits(TDateTime A, TDateTime B) {
    return std::memcmp(&A, &B, sizeof A) == 0;
}

TEST_F(CalendarFixture, EventTimesAreThoseOfTheLocalDay) {
    Select(2000, 6, 21);
    Cal->SetLatitude(52.5f);
    Cal->SetLongitude(-13.4f);
    const long double Lon = Cal->Longitude(), Lat = Cal->Latitude();
    const TDateTime When = Cal->SelectedDate();
    for (double Zone : {0.0, 2.0, 0.5, -5.0, 12.0, -12.0}) {
        SCOPED_TRACE(Zone);
        Cal->UpdateCalendar(Zone);
        const std::vector<TDateTime> Got = EventValues(*Cal);
        for (int I = 0; I < 6; ++I) {
            const TDateTime Expected =
                LocalDayEvent(Bodies[I].IsSun, Bodies[I].Event, Lon, Lat, When, Zone);
            EXPECT_TRUE(SameBits(Got[I], Expected)) << I << ": " << Got[I] << " " << Expected;
            if (!IsNoEvent(Got[I])) {
                EXPECT_EQ(DateOf(Got[I]), EncodeDate(2000, 6, 21)) << I;
            }
        }
    }
    // In zone 0 the local day is the UT day: the library's times, bit for bit.
    Cal->UpdateCalendar(0);
    const std::vector<TDateTime> Got = EventValues(*Cal);
    for (int I = 0; I < 6; ++I) {
        const TDateTime UT = RiseTransitSet(Bodies[I].IsSun, Bodies[I].Event, Lon, Lat, When);
        ASSERT_EQ(DateOf(UT), EncodeDate(2000, 6, 21)) << I;
        EXPECT_TRUE(SameBits(Got[I], UT)) << I;
    }
    // The figures of the place: sunrise about 04:43 and sunset about 21:33 summer time. The
    // moonrise of 22:30 UT falls on 22 June there, so 21 June shows the one of the night before,
    // just after midnight.
    Cal->UpdateCalendar(2);
    EXPECT_NEAR(Cal->SunRise(), EncodeDate(2000, 6, 21) + 4.0 / 24 + 43 * Minute, 3 * Minute);
    EXPECT_NEAR(Cal->SunSet(), EncodeDate(2000, 6, 21) + 21.0 / 24 + 33 * Minute, 3 * Minute);
    EXPECT_LT(Cal->MoonRise(), EncodeDate(2000, 6, 21) + 1.0 / 24);
    EXPECT_NEAR(Cal->MoonDistanceKm(), MoonDistance(When), 1e-6L);
    EXPECT_NEAR(Cal->SunDistanceKm(), SunDistance(When) * 149597869.0L, 1e-3L);
    EXPECT_GT(Cal->SunDistanceKm(), 1.51e8L); // near aphelion
}

// The complaints' places: at 59 N 18 E (+1) the local Friday 29 March 2024 has no moonrise
// (the one at 23:25 UT that day belongs to Saturday), and Saturday has no second one (the
// library's estimate for the UT Saturday, a day without a moonrise, falls on Sunday); in
// Sydney (+11) 31 December 1998 shows its own moonset, at 03:52 by PyEphem, not the one of
// 1 January at 04:44; in New York (-4) 29 March 2024 has no moonrise (PyEphem), not the one of
// the evening before. PyEphem's times: the upper limb 34' below the horizon, no atmosphere.
struct TComplaintCase {
    const char *Name;
    float Latitude, Longitude;
    int Y, M, D;
    double Zone;
    double MoonRise, MoonSet; // local hours by PyEphem, or -1 where the day has none
};

TEST_F(CalendarFixture, EventsOfTheSelectedLocalDayOnly) {
    const TComplaintCase Cases[] = {
        {"Stockholm Friday", 59, -18, 2024, 3, 29, 1, -1, 5 + 51.7 / 60},
        {"Stockholm Saturday", 59, -18, 2024, 3, 30, 1, 28.45 / 60, 5 + 58.3 / 60},
        {"Stockholm Sunday", 59, -18, 2024, 3, 31, 1, 2 + 3.5 / 60, 6 + 13.4 / 60},
        {"Sydney New Year's Eve", -33.87f, -151.21f, 1998, 12, 31, 11, 18 + 3.1 / 60,
         3 + 52.7 / 60},
        {"New York Friday", 40.71f, 74.01f, 2024, 3, 29, -4, -1, 8 + 33.7 / 60},
    };
    for (const TComplaintCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        const TDateTime Day = ShowDay(C.Y, C.M, C.D, C.Latitude, C.Longitude, C.Zone);
        for (auto [Got, Expected] :
             {std::pair{Cal->MoonRise(), C.MoonRise}, std::pair{Cal->MoonSet(), C.MoonSet}}) {
            if (Expected < 0)
                EXPECT_TRUE(IsNoEvent(Got)) << (Got - Day) * 24;
            else
                EXPECT_NEAR(Got, Day + Expected / 24, 20 * Minute);
        }
    }
}

TEST_F(CalendarFixture, ADayWhoseOffsetChangesUsesTheOffsetOfEachInstant) {
    // Berlin on 31 March 2024: +1 until 01:00 UT, +2 after it. The moonrise comes before the
    // change (01:12 by PyEphem), the sunrise and the moonset after it (06:42, 08:44).
    Select(2024, 3, 31);
    Cal->SetLatitude(52.52f);
    Cal->SetLongitude(-13.4f);
    const TDayOffset Zone{1, 2, EncodeDate(2024, 3, 31) + 1.0 / 24};
    Cal->UpdateCalendar(Zone);
    const TDateTime Day = EncodeDate(2024, 3, 31);
    EXPECT_NEAR(Cal->MoonRise(), Day + (1 + 11.9 / 60) / 24, 20 * Minute);
    EXPECT_NEAR(Cal->SunRise(), Day + (6 + 42.3 / 60) / 24, Minute);
    EXPECT_NEAR(Cal->MoonSet(), Day + (8 + 44.3 / 60) / 24, 20 * Minute);
    const std::vector<TDateTime> Got = EventValues(*Cal);
    const TDateTime When = Cal->SelectedDate();
    for (int I = 0; I < 6; ++I)
        EXPECT_TRUE(SameBits(Got[I], LocalDayEvent(Bodies[I].IsSun, Bodies[I].Event,
                                                   Cal->Longitude(), Cal->Latitude(), When, Zone)))
            << I;
    // The same day with one offset all day: the times after the change are an hour early.
    Cal->UpdateCalendar(1);
    EXPECT_NEAR(Cal->SunRise(), Day + (5 + 42.3 / 60) / 24, Minute);
}

TEST_F(CalendarFixture, NoEventStaysNoEventWithAnyZone) {
    ExpectMidnightSunInEveryZone();
}

TEST_F(CalendarFixture, PlaceSettersRecomputeOnlyOnANewValue) {
    Select(2000, 6, 21);
    Cal->UpdateCalendar(2);
    const TDateTime Local = Cal->SunRise();
    Cal->SetLatitude(Cal->Latitude());
    Cal->SetLongitude(Cal->Longitude());
    EXPECT_EQ(Cal->SunRise(), Local);
    // Any change recomputes with time zone 0.
    Cal->SetLatitude(std::nextafter(Cal->Latitude(), 90.0f));
    EXPECT_NEAR(Cal->SunRise(), Local - 2.0 / 24, Minute);
}

TEST_F(CalendarFixture, WithoutAstroDataTheValuesStay) {
    Select(2000, 6, 21);
    const TDateTime Rise = Cal->SunRise(), MoonRise = Cal->MoonRise();
    Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coCalcAstroData));
    Select(2000, 12, 21);
    Cal->UpdateCalendar(2);
    EXPECT_EQ(Cal->SunRise(), Rise);
    EXPECT_EQ(Cal->MoonRise(), MoonRise);
    EXPECT_EQ(Cal->Season(), 0); // still recomputed
}

// The day's astronomy is computed when it is read, for the last update that asked for it: a
// later change of the place, the day or the zone without astronomy does not reach it.
TEST_F(CalendarFixture, AnUpdateReadLaterGivesItsOwnValues) {
    auto ValuesAt = [this](float Lat, float Lon, double Zone, bool ReadAtOnce) {
        Recreate();
        Select(2000, 6, 21);
        Cal->SetLatitude(Lat);
        Cal->SetLongitude(Lon);
        Cal->UpdateCalendar(Zone);
        std::vector<TDateTime> Values;
        if (ReadAtOnce)
            Values = EventValues(*Cal);
        Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coCalcAstroData));
        Cal->SetLatitude(-33.9f);
        Cal->SetLongitude(-151.2f);
        Cal->SetConvergedEvents(!Cal->ConvergedEvents());
        Select(2000, 12, 21);
        Cal->UpdateCalendar(10);
        if (!ReadAtOnce)
            Values = EventValues(*Cal);
        Values.push_back(Cal->MoonDistanceKm());
        Values.push_back(Cal->PhaseClass());
        return Values;
    };
    const std::vector<TDateTime> AtOnce = ValuesAt(52.5f, -13.4f, 2, true);
    const std::vector<TDateTime> Later = ValuesAt(52.5f, -13.4f, 2, false);
    ASSERT_EQ(AtOnce.size(), Later.size());
    for (size_t I = 0; I < AtOnce.size(); ++I)
        EXPECT_TRUE(SameBits(AtOnce[I], Later[I])) << I << ": " << AtOnce[I] << " " << Later[I];
}

struct TClassCase {
    int Y, M, D;
    int PhaseClass;
};

TEST_F(CalendarFixture, PhaseClassFromTheDailyMinimaOfTheIlluminatedFraction) {
    // New moon on 6 January 2000 at 18:14 UT, full moon on 21 January at 04:40 UT.
    const TClassCase Cases[] = {
        {2000, 1, 4, 3},  {2000, 1, 5, 3},  {2000, 1, 6, 0},  {2000, 1, 7, 1},  {2000, 1, 8, 1},
        {2000, 1, 19, 1}, {2000, 1, 20, 1}, {2000, 1, 21, 2}, {2000, 1, 22, 3},
    };
    for (const TClassCase &C : Cases) {
        Select(C.Y, C.M, C.D);
        EXPECT_EQ(Cal->PhaseClass(), C.PhaseClass) << C.Y << '-' << C.M << '-' << C.D;
    }
}

TEST_F(CalendarFixture, DaysComputedOnSeveralThreadsAtOnceGiveTheSamePhaseClasses) {
    // Full moon on 9 January 2001 at 20:24 UT, new moon on 24 January at 13:07 UT. Workers ask
    // for the same days as the calendar, at the same time.
    const TClassCase Cases[] = {{2001, 1, 8, 1},  {2001, 1, 9, 2},  {2001, 1, 10, 3},
                                {2001, 1, 23, 3}, {2001, 1, 24, 0}, {2001, 1, 25, 1}};
    std::vector<std::future<void>> Workers;
    for (int Round = 0; Round < 3; ++Round)
        for (const TClassCase &C : Cases)
            Workers.push_back(TQvCalendar::PrefetchAstroData(EncodeDate(C.Y, C.M, C.D)));
    for (const TClassCase &C : Cases) {
        Select(C.Y, C.M, C.D);
        EXPECT_EQ(Cal->PhaseClass(), C.PhaseClass) << C.Y << '-' << C.M << '-' << C.D;
    }
    for (std::future<void> &W : Workers)
        if (W.valid())
            W.get();
}

struct TSeasonCase {
    int Y, M, D;
    int Season;
};

TEST_F(CalendarFixture, SeasonsBeginOnTheDayOfTheEquinoxOrSolstice) {
    // 2000: March equinox 20 March 07:35 UT, June solstice 21 June 01:48, September equinox
    // 22 September 17:28, December solstice 21 December 13:37.
    const TSeasonCase Cases[] = {
        {2000, 1, 5, 0},  {2000, 3, 19, 0}, {2000, 3, 20, 1},  {2000, 6, 20, 1},  {2000, 6, 21, 2},
        {2000, 9, 21, 2}, {2000, 9, 22, 3}, {2000, 12, 20, 3}, {2000, 12, 21, 0}, {2000, 12, 31, 0},
    };
    for (const TSeasonCase &C : Cases) {
        Select(C.Y, C.M, C.D);
        EXPECT_EQ(Cal->Season(), C.Season) << C.Y << '-' << C.M << '-' << C.D;
    }
    EXPECT_EQ(Cal->SpringStart(), static_cast<int32_t>(EncodeDate(2000, 3, 20)));
    EXPECT_EQ(Cal->SummerStart(), static_cast<int32_t>(EncodeDate(2000, 6, 21)));
    EXPECT_EQ(Cal->AutumnStart(), static_cast<int32_t>(EncodeDate(2000, 9, 22)));
    EXPECT_EQ(Cal->WinterStart(), static_cast<int32_t>(EncodeDate(2000, 12, 21)));
}

TEST_F(CalendarFixture, SeasonDaysFollowTheYearStep) {
    Select(2001, 7, 1);
    EXPECT_EQ(Cal->SummerStart(), static_cast<int32_t>(EncodeDate(2001, 6, 21)));
    Cal->SetYear(2003); // June solstice 2003: 21 June 19:10 UT
    EXPECT_EQ(Cal->SummerStart(), static_cast<int32_t>(EncodeDate(2003, 6, 21)));
    Cal->UpdateCalendar(0);
    EXPECT_EQ(Cal->Season(), 2);
    // A month step keeps them.
    Cal->SetMonth(3);
    EXPECT_EQ(Cal->SummerStart(), static_cast<int32_t>(EncodeDate(2003, 6, 21)));
}

// The season days are days of the computer's local time with the bias in force at the year step:
// the June solstice of 2000 (21 June 01:48 UT) falls on 20 June two hours west of Greenwich and
// stays on 21 June one hour west, the same zone in its summer time.
uint32_t TwoHoursWest(TTimeZoneInformation &Info) {
    Info = TTimeZoneInformation{120, 0, -60};
    return TIME_ZONE_ID_STANDARD;
}
uint32_t TwoHoursWestInSummer(TTimeZoneInformation &Info) {
    TwoHoursWest(Info);
    return TIME_ZONE_ID_DAYLIGHT;
}

TEST_F(CalendarFixture, SeasonDaysFollowTheTimeZoneInForce) {
    const struct {
        TTimeZoneQuery Zone;
        int Day;
    } Cases[] = {{&UniversalTimeZone, 21}, {&TwoHoursWest, 20}, {&TwoHoursWestInSummer, 21}};
    for (const auto &C : Cases) {
        SetTimeZoneQuery(C.Zone);
        Select(2001, 7, 1);
        Cal->SetYear(2000);
        EXPECT_EQ(Cal->SummerStart(), static_cast<int32_t>(EncodeDate(2000, 6, C.Day))) << C.Day;
    }
}

TEST_F(CalendarFixture, ZodiacPeriodsByDayOfTheYear) {
    // First day of the year of each period 0..10; period 11 from day 355 to day 20.
    const int Starts[11] = {21, 50, 80, 112, 142, 173, 204, 236, 267, 297, 327};
    Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coCalcAstroData));
    for (int Year : {2001, 2000}) {
        const TDateTime Jan1 = EncodeDate(Year, 1, 1);
        for (int Sign = 0; Sign < 11; ++Sign) {
            SCOPED_TRACE(testing::Message() << Year << " period " << Sign);
            int Y = 0, M = 0, D = 0;
            DecodeDate(Jan1 + Starts[Sign] - 1, Y, M, D);
            Select(Y, M, D);
            EXPECT_EQ(Cal->ZodiacSign(), Sign);
            DecodeDate(Jan1 + Starts[Sign] - 2, Y, M, D);
            Select(Y, M, D);
            EXPECT_EQ(Cal->ZodiacSign(), Sign == 0 ? 11 : Sign - 1);
        }
    }
    const TClassCase Named[] = {
        {2001, 1, 21, 0},   {2001, 1, 20, 11},  {2001, 12, 21, 11}, {2001, 12, 20, 10},
        {2000, 12, 19, 10}, {2000, 12, 20, 11}, {2000, 1, 1, 11},
    };
    for (const TClassCase &C : Named) {
        Select(C.Y, C.M, C.D);
        EXPECT_EQ(Cal->ZodiacSign(), C.PhaseClass) << C.Y << '-' << C.M << '-' << C.D;
    }
}

} // namespace
