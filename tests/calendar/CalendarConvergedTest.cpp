// The calendar's converged events: off after construction, the converged events of the selected
// local day when on, the one-step events again, bit for bit, when off.
#include "CalendarFixture.h"
#include "astro/ConvergedEvents.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr double Minute = 1.0 / 1440;

std::vector<TDateTime> EventValues(const TQvCalendar &Cal) {
    return {Cal.MoonRise(), Cal.MoonSet(), Cal.MoonTransit(),
            Cal.SunRise(),  Cal.SunSet(),  Cal.SunTransit()};
}

bool SameBits(TDateTime A, TDateTime B) {
    return std::memcmp(&A, &B, sizeof A) == 0;
}

// The six values as ConvergedLocalDayEvents gives them for the calendar's day, zone and place.
std::vector<TDateTime> ConvergedValues(const TQvCalendar &Cal, const TDayOffset &Zone) {
    TDateTime Moon[3], Sun[3];
    const TDateTime Day = DateOf(Cal.SelectedDate());
    ConvergedLocalDayEvents(false, Cal.Longitude(), Cal.Latitude(), Day, Zone, Moon);
    ConvergedLocalDayEvents(true, Cal.Longitude(), Cal.Latitude(), Day, Zone, Sun);
    return {Moon[evRise], Moon[evSet], Moon[evTransit], Sun[evRise], Sun[evSet], Sun[evTransit]};
}

TEST_F(CalendarFixture, ConvergedEventsAreTheLocalDaysAndOffGiveTheOneStepOnes) {
    EXPECT_FALSE(Cal->ConvergedEvents());
    Select(2000, 6, 21);
    Cal->SetLatitude(52.5f);
    Cal->SetLongitude(-13.4f);
    for (double Zone : {0.0, 2.0, 0.5, -5.0, 12.0, -12.0}) {
        SCOPED_TRACE(Zone);
        Cal->SetConvergedEvents(false);
        Cal->UpdateCalendar(Zone);
        const std::vector<TDateTime> OneStep = EventValues(*Cal);
        Cal->SetConvergedEvents(true);
        EXPECT_TRUE(Cal->ConvergedEvents());
        Cal->UpdateCalendar(Zone);
        const std::vector<TDateTime> Got = EventValues(*Cal);
        const std::vector<TDateTime> Expected = ConvergedValues(*Cal, TDayOffset::Fixed(Zone));
        bool Differs = false;
        for (size_t I = 0; I < Got.size(); ++I) {
            EXPECT_TRUE(SameBits(Got[I], Expected[I])) << I;
            if (!IsNoEvent(Got[I])) {
                EXPECT_EQ(DateOf(Got[I]), EncodeDate(2000, 6, 21)) << I;
            }
            Differs = Differs || !SameBits(Got[I], OneStep[I]);
        }
        EXPECT_TRUE(Differs);
        // Off again: the one-step events of the same day and zone, bit for bit.
        Cal->SetConvergedEvents(false);
        Cal->UpdateCalendar(Zone);
        const std::vector<TDateTime> Again = EventValues(*Cal);
        for (size_t I = 0; I < Again.size(); ++I)
            EXPECT_TRUE(SameBits(Again[I], OneStep[I])) << I;
    }
}

// The places of the complaints, PyEphem's times (the upper limb 34' below the horizon, no
// atmosphere) in local hours, -1 where the local day has none: within a minute when converged.
struct TPyEphemCase {
    const char *Name;
    float Latitude, Longitude;
    int Y, M, D;
    TDayOffset Zone;
    double MoonRise, MoonSet, SunRise;
};

TEST_F(CalendarFixture, ConvergedEventsAgreeWithPyEphemWithinAMinute) {
    const double Never = std::numeric_limits<double>::infinity();
    const TPyEphemCase Cases[] = {
        {"Stockholm Friday", 59, -18, 2024, 3, 29, {1, 1, Never}, -1, 5 + 51.7 / 60, -1},
        {"Stockholm Saturday", 59, -18, 2024, 3, 30, {1, 1, Never}, 28.45 / 60, 5 + 58.3 / 60, -1},
        {"Sydney New Year's Eve",
         -33.87f,
         -151.21f,
         1998,
         12,
         31,
         {11, 11, Never},
         18 + 3.1 / 60,
         3 + 52.7 / 60,
         -1},
        {"New York Friday", 40.71f, 74.01f, 2024, 3, 29, {-4, -4, Never}, -1, 8 + 33.7 / 60, -1},
        {"Berlin change of summer time",
         52.52f,
         -13.4f,
         2024,
         3,
         31,
         {1, 2, EncodeDate(2024, 3, 31) + 1.0 / 24},
         1 + 11.9 / 60,
         8 + 44.3 / 60,
         6 + 42.3 / 60},
    };
    Cal->SetConvergedEvents(true);
    for (const TPyEphemCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        const TDateTime Day = ShowDay(C.Y, C.M, C.D, C.Latitude, C.Longitude, C.Zone);
        if (C.MoonRise < 0) {
            EXPECT_TRUE(IsNoEvent(Cal->MoonRise())) << (Cal->MoonRise() - Day) * 24;
        } else {
            EXPECT_NEAR(Cal->MoonRise(), Day + C.MoonRise / 24, Minute);
        }
        EXPECT_NEAR(Cal->MoonSet(), Day + C.MoonSet / 24, Minute);
        if (C.SunRise >= 0) {
            EXPECT_NEAR(Cal->SunRise(), Day + C.SunRise / 24, Minute);
        }
    }
}

TEST_F(CalendarFixture, ConvergedNoEventStaysNoEventWithAnyZone) {
    Cal->SetConvergedEvents(true);
    ExpectMidnightSunInEveryZone();
}

} // namespace
