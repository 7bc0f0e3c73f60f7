// The system's time zone over a local day, with the zone set by the test through TZ.
#include "platform/SystemZone.h"

#include <QDate>
#include <QTimeZone>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr double Never = std::numeric_limits<double>::infinity();

// The TDateTime of a date, and of an hour UT of it.
TDateTime Date(int Y, int M, int D) {
    return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(Y, M, D)));
}
TDateTime At(int Y, int M, int D, int H = 0) {
    return Date(Y, M, D) + H / 24.0;
}

// Sets TZ for the life of the object and puts the old value back.
class TZoneEnvironment {
public:
    explicit TZoneEnvironment(const char *Zone) {
        if (const char *Old = std::getenv("TZ"))
            FOld = Old;
        setenv("TZ", Zone, 1);
    }
    ~TZoneEnvironment() {
        if (FOld)
            setenv("TZ", FOld->c_str(), 1);
        else
            unsetenv("TZ");
    }
    TZoneEnvironment(const TZoneEnvironment &) = delete;
    TZoneEnvironment &operator=(const TZoneEnvironment &) = delete;

private:
    std::optional<std::string> FOld;
};

struct TZoneDayCase {
    const char *Zone;
    int Y, M, D;
    TZoneDay Expected;
};

// The zones' rules: the European Union changes at 01:00 UT on the last Sundays of March and
// October, New South Wales at 02:00 standard time on the first Sundays of October and April,
// the United States at 02:00 local on the second Sunday of March and the first of November,
// Cuba at midnight standard time; Samoa skipped 30 December 2011.
const TZoneDayCase Cases[] = {
    {"Europe/Berlin", 2024, 3, 30, {1, 1, Never}},
    {"Europe/Berlin", 2024, 3, 31, {1, 2, At(2024, 3, 31, 1)}},
    {"Europe/Berlin", 2024, 4, 1, {2, 2, Never}},
    {"Europe/Berlin", 2024, 10, 27, {2, 1, At(2024, 10, 27, 1)}},
    {"Europe/Stockholm", 2024, 3, 31, {1, 2, At(2024, 3, 31, 1)}},
    {"Australia/Sydney", 2024, 4, 7, {11, 10, At(2024, 4, 6, 16)}},
    {"Australia/Sydney", 2024, 10, 6, {10, 11, At(2024, 10, 5, 16)}},
    {"Australia/Sydney", 1998, 12, 31, {11, 11, Never}},
    {"America/New_York", 2024, 3, 10, {-5, -4, At(2024, 3, 10, 7)}},
    {"America/New_York", 2024, 3, 29, {-4, -4, Never}},
    {"America/New_York", 2024, 11, 3, {-4, -5, At(2024, 11, 3, 6)}},
    {"Asia/Kolkata", 2024, 6, 1, {5.5, 5.5, Never}},
    {"UTC", 2024, 3, 31, {0, 0, Never}},
    // Midnight skipped: the day begins at 01:00 summer time, the instant of the change.
    {"America/Havana", 2024, 3, 10, {-5, -4, At(2024, 3, 10, 5)}},
    // Midnight twice: the day begins at the first, summer time, and lasts 25 hours.
    {"America/Havana", 2024, 11, 3, {-4, -5, At(2024, 11, 3, 5)}},
    {"Pacific/Apia", 2011, 12, 30, {-10, 14, At(2011, 12, 30, 10)}},
};

TEST(SystemZone, OffsetsOverTheLocalDayFollowTheZonesRules) {
    for (const TZoneDayCase &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Zone << ' ' << C.Y << '-' << C.M << '-' << C.D);
        const TDateTime Day = Date(C.Y, C.M, C.D);
        const QTimeZone Zone(C.Zone);
        ASSERT_TRUE(Zone.isValid());
        for (const TZoneDay &Got : {ZoneDay(Zone, Day), [&] {
                                        const TZoneEnvironment Environment(C.Zone);
                                        return SystemZoneDay(Day);
                                    }()}) {
            EXPECT_EQ(Got.Before, C.Expected.Before);
            EXPECT_EQ(Got.After, C.Expected.After);
            if (std::isinf(C.Expected.Change))
                EXPECT_TRUE(std::isinf(Got.Change)) << Got.Change;
            else
                EXPECT_NEAR(Got.Change, C.Expected.Change, 1e-9);
        }
    }
}

TEST(SystemZone, OffsetAtAnInstantFollowsTheChange) {
    const TZoneEnvironment Environment("Europe/Berlin");
    const TDateTime Change = At(2024, 3, 31, 1);
    EXPECT_EQ(SystemZoneOffsetAt(Change - 1.0 / 86400), 1.0);
    EXPECT_EQ(SystemZoneOffsetAt(Change), 2.0);
    EXPECT_EQ(SystemZoneOffsetAt(At(2024, 10, 27, 1) - 1.0 / 86400), 2.0);
    EXPECT_EQ(SystemZoneOffsetAt(At(2024, 10, 27, 1)), 1.0);
}

TEST(SystemZone, NameIsTheZoneOfTheEnvironment) {
    for (const char *Zone : {"Europe/Berlin", "Australia/Sydney", "America/New_York"}) {
        const TZoneEnvironment Environment(Zone);
        EXPECT_EQ(SystemTimeZoneName(), QString::fromLatin1(Zone));
    }
}

} // namespace
