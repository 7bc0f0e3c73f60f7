// The calendar remembers the daily minima of the illuminated fraction and the events in UT; after
// any change of the place, the date or the time of day its values equal those of a calendar that
// starts in the new state.
#include "CalendarFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Date, time of day and place of a calendar.
struct TState {
    int Y, M, D;
    double TimeOfDay;
    float Latitude, Longitude;
};

// How the used calendar goes from the first state to the second.
enum class TMove {
    Place,     // the place setters
    Date,      // the date through the properties, on a clock at the new time of day
    TimeOfDay, // the same day at another time of day: the current date of a clock moved on
};

struct TCacheCase {
    const char *Name;
    TState Before, After;
    TMove Move;
};

// The values of the selected day; doubles by their bits, so that NoEvent compares too.
struct TDayValues {
    double Events[6];
    long double MoonDistanceKm, SunDistanceKm;
    int PhaseClass;

    explicit TDayValues(const TQvCalendar &C)
        : Events{C.MoonRise(), C.MoonSet(), C.MoonTransit(),
                 C.SunRise(),  C.SunSet(),  C.SunTransit()},
          MoonDistanceKm(C.MoonDistanceKm()), SunDistanceKm(C.SunDistanceKm()),
          PhaseClass(C.PhaseClass()) {}
    bool SameEvents(const TDayValues &O) const {
        return std::memcmp(Events, O.Events, sizeof Events) == 0;
    }
    bool operator==(const TDayValues &O) const {
        return SameEvents(O) && MoonDistanceKm == O.MoonDistanceKm &&
               SunDistanceKm == O.SunDistanceKm && PhaseClass == O.PhaseClass;
    }
};

std::ostream &operator<<(std::ostream &Out, const TDayValues &V) {
    Out.precision(17);
    for (double E : V.Events)
        Out << E << ' ';
    return Out << static_cast<double>(V.MoonDistanceKm) << ' '
               << static_cast<double>(V.SunDistanceKm) << ' ' << V.PhaseClass;
}

constexpr float Up(float X) {
    return std::nextafter(X, 1000.0f);
}

const TState Berlin{2000, 6, 21, 0.25, 52.5f, -13.4f};
const TState Sydney{2024, 3, 14, 0.75, -33.87f, -151.21f};

const TCacheCase Cases[] = {
    {"latitude one step up", Berlin, {2000, 6, 21, 0.25, Up(52.5f), -13.4f}, TMove::Place},
    {"longitude one step up", Berlin, {2000, 6, 21, 0.25, 52.5f, Up(-13.4f)}, TMove::Place},
    {"southern latitude one step up",
     Sydney,
     {2024, 3, 14, 0.75, Up(-33.87f), -151.21f},
     TMove::Place},
    {"the next day", Berlin, {2000, 6, 22, 0.25, 52.5f, -13.4f}, TMove::Date},
    {"the day before", Sydney, {2024, 3, 13, 0.75, -33.87f, -151.21f}, TMove::Date},
    {"another month", Berlin, {2000, 7, 21, 0.25, 52.5f, -13.4f}, TMove::Date},
    {"another year", Sydney, {1850, 3, 14, 0.75, -33.87f, -151.21f}, TMove::Date},
    {"an hour later", Berlin, {2000, 6, 21, 0.25 + 1.0 / 24, 52.5f, -13.4f}, TMove::TimeOfDay},
    {"a second later",
     Sydney,
     {2024, 3, 14, 0.75 + 1.0 / 86400, -33.87f, -151.21f},
     TMove::TimeOfDay},
};

const double Zones[] = {0, 2, -3.5, 0};

class CalendarCache : public CalendarFixture {
protected:
    void Place(const TState &S) {
        Cal->SetLatitude(S.Latitude);
        Cal->SetLongitude(S.Longitude);
    }
    void Start(const TState &S) {
        Clock = EncodeDate(S.Y, S.M, S.D) + S.TimeOfDay;
        Recreate();
        Select(S.Y, S.M, S.D);
        Place(S);
    }
    // The values of a calendar that starts in S, with each zone in turn.
    std::vector<TDayValues> Fresh(const TState &S) {
        Start(S);
        std::vector<TDayValues> Result;
        for (double Zone : Zones) {
            Cal->UpdateCalendar(Zone);
            Result.emplace_back(*Cal);
        }
        return Result;
    }
};

TEST_F(CalendarCache, ValuesAfterAChangeEqualThoseOfAFreshCalendar) {
    for (const TCacheCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::vector<TDayValues> Before = Fresh(C.Before);
        const std::vector<TDayValues> Expected = Fresh(C.After);
        // Each change moves the event times, so a value kept from before would show.
        ASSERT_FALSE(Expected[1].SameEvents(Before[1]));

        // A calendar that has computed the first state in every zone, then moves.
        Start(C.Before);
        for (double Zone : Zones)
            Cal->UpdateCalendar(Zone);
        switch (C.Move) {
        case TMove::Place:
            Place(C.After);
            break;
        case TMove::Date:
            Clock = EncodeDate(C.After.Y, C.After.M, C.After.D) + C.After.TimeOfDay;
            Select(C.After.Y, C.After.M, C.After.D);
            Place(C.After);
            break;
        case TMove::TimeOfDay:
            Clock = EncodeDate(C.After.Y, C.After.M, C.After.D) + C.After.TimeOfDay;
            Cal->SetCalendarOptions(Cal->CalendarOptions().With(coUseCurrentDate));
            break;
        }
        ASSERT_EQ(Cal->SelectedDate(),
                  EncodeDate(C.After.Y, C.After.M, C.After.D) + C.After.TimeOfDay);
        ASSERT_EQ(Cal->Latitude(), C.After.Latitude);
        ASSERT_EQ(Cal->Longitude(), C.After.Longitude);
        // The recomputation of the change itself uses zone 0.
        EXPECT_EQ(TDayValues(*Cal), Expected[0]);
        for (size_t I = 0; I < std::size(Zones); ++I) {
            Cal->UpdateCalendar(Zones[I]);
            EXPECT_EQ(TDayValues(*Cal), Expected[I]) << "zone " << Zones[I];
        }
    }
}

TEST_F(CalendarCache, ADayComesBackWithItsOwnValuesAfterManyOthers) {
    // A walk over more days than the calendar remembers, back to the first day, in a month of a
    // new and a full moon, so that the phase class changes on the way.
    const TState First{2000, 1, 5, 0.5, 48.1f, -11.6f};
    const int Walk[] = {6, 7, 21, 22, 8, 20, 3, 4, 25, 26, 27, 28, 12, 13, 5, 6, 21};
    std::vector<TDayValues> Expected;
    std::vector<int> Classes;
    for (int D : Walk) {
        Expected.push_back(
            Fresh({2000, 1, D, First.TimeOfDay, First.Latitude, First.Longitude})[1]);
        Classes.push_back(Expected.back().PhaseClass);
    }
    // Full and new moon days and days between: the walk sees several classes.
    EXPECT_NE(std::count(Classes.begin(), Classes.end(), Classes.front()),
              static_cast<std::ptrdiff_t>(Classes.size()));

    Start(First);
    for (size_t I = 0; I < std::size(Walk); ++I) {
        SCOPED_TRACE(Walk[I]);
        Cal->SetDay(Walk[I]);
        Cal->UpdateCalendar(2);
        EXPECT_EQ(TDayValues(*Cal), Expected[I]);
    }
}

} // namespace
