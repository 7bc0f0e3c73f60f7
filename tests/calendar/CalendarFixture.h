// A calendar on a fixed clock and a UT time zone, with a recorder of its events and helpers to
// select dates and find cells.
#pragma once

#include "astro/TimeFunc.h"
#include "calendar/QvCal.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/TimeZone.h"

#include <QPoint>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

struct TYmd {
    int Y = 0, M = 0, D = 0;
    friend bool operator==(const TYmd &, const TYmd &) = default;
    friend std::ostream &operator<<(std::ostream &Out, const TYmd &V) {
        return Out << V.Y << '-' << V.M << '-' << V.D;
    }
};

// An event as the owner saw it: its name and the calendar's date at that moment.
struct TEvent {
    std::string Name;
    TYmd Date;
    friend bool operator==(const TEvent &, const TEvent &) = default;
    friend std::ostream &operator<<(std::ostream &Out, const TEvent &E) {
        return Out << E.Name << '@' << E.Date;
    }
};

inline uint32_t UniversalTimeZone(TTimeZoneInformation &Info) {
    Info = TTimeZoneInformation{};
    return TIME_ZONE_ID_UNKNOWN;
}

template <typename TCalendar = TQvCalendar> class TCalendarFixtureOf : public testing::Test {
protected:
    TCalendarFixtureOf() {
        SetClock([this] { return Clock; });
        SetTimeZoneQuery(&UniversalTimeZone);
        SetMessageHandler([this](const QString &, const QString &Text) { Messages << Text; });
        Recreate();
    }
    ~TCalendarFixtureOf() override {
        Cal.reset();
        SetClock({});
        SetTimeZoneQuery(nullptr);
        SetMessageHandler({});
    }

    void Recreate() {
        Cal.reset();
        Cal = std::make_unique<TCalendar>();
        Events.clear();
    }

    TYmd Date() const { return {Cal->Year(), Cal->Month(), Cal->Day()}; }

    // Selects a date through the properties, over day 1 so that every step is a valid date.
    void Select(int Y, int M, int D) {
        Cal->SetDay(1);
        Cal->SetYear(Y);
        Cal->SetMonth(M);
        Cal->SetDay(D);
        ASSERT_EQ(Date(), (TYmd{Y, M, D}));
    }

    // Selects the day at the place, computes its events for Zone (hours or a day's offsets) and
    // returns the day.
    template <typename TZone>
    TDateTime ShowDay(int Y, int M, int D, float Latitude, float Longitude, const TZone &Zone) {
        Select(Y, M, D);
        Cal->SetLatitude(Latitude);
        Cal->SetLongitude(Longitude);
        Cal->UpdateCalendar(Zone);
        return EncodeDate(Y, M, D);
    }

    // At 80 degrees north on 21 June, the midnight sun: no sunrise or sunset, but a transit,
    // whatever the zone.
    void ExpectMidnightSunInEveryZone() {
        Select(2000, 6, 21);
        Cal->SetLatitude(80);
        for (double Zone : {0.0, 2.0, 0.5}) {
            Cal->UpdateCalendar(Zone);
            EXPECT_TRUE(IsNoEvent(Cal->SunRise())) << Zone;
            EXPECT_TRUE(IsNoEvent(Cal->SunSet())) << Zone;
            EXPECT_FALSE(IsNoEvent(Cal->SunTransit())) << Zone;
        }
    }

    // From now on every event is recorded with the date the owner sees.
    void Record() {
        Events.clear();
        auto Recorder = [this](const char *Name) {
            return [this, Name](QObject *Sender) {
                EXPECT_EQ(Sender, Cal.get());
                Events.push_back({Name, Date()});
            };
        };
        Cal->OnBeforeChange = Recorder("Before");
        Cal->OnChange = Recorder("Change");
        Cal->OnMonthChange = Recorder("Month");
        Cal->OnYearChange = Recorder("Year");
        Cal->OnClick = Recorder("Click");
    }

    // The cell of a day of the shown month and its centre.
    int ColOf(int Day) const { return (Day - Cal->FirstCellDay()) % 7; }
    int RowOf(int Day) const { return (Day - Cal->FirstCellDay()) / 7 + 1; }
    QPoint CentreOf(int Col, int Row) const {
        const TRect R = Cal->CellRect(Col, Row);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    QPoint CentreOfDay(int Day) const { return CentreOf(ColOf(Day), RowOf(Day)); }

    void Show() {
        Cal->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Cal.get()));
    }

    TDateTime Clock = EncodeDate(2000, 6, 15) + 0.5; // Thursday 15 June 2000, noon
    std::unique_ptr<TCalendar> Cal;
    std::vector<TEvent> Events;
    QStringList Messages;
};

using CalendarFixture = TCalendarFixtureOf<>;
