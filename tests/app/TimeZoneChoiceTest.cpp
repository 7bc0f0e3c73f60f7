// The rise and set captions show the events of the selected local day, in a fixed zone or in
// the system's zone with its summer time; the zone set by the test through TZ.
#include "FormFixture.h"
#include "app/PreferenceLines.h"
#include "astro/ConvergedEvents.h"

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr double Minute = 1.0 / 1440;
constexpr double None = std::numeric_limits<double>::quiet_NaN();

constexpr double Clock(int H, int M, int S) {
    return (H * 3600 + M * 60 + S) / 86400.0;
}

class TimeZoneChoiceTest : public FormFixture {
protected:
    void TearDown() override {
        FormFixture::TearDown();
        if (OldZone)
            setenv("TZ", OldZone->c_str(), 1);
        else if (ZoneSet)
            unsetenv("TZ");
        tzset();
    }
    // The system's zone for the rest of the test.
    void SetSystemZone(const char *Zone) {
        if (!ZoneSet) {
            ZoneSet = true;
            if (const char *Old = std::getenv("TZ"))
                OldZone = Old;
        }
        setenv("TZ", Zone, 1);
        tzset();
    }
    static QStringList Lines(const char *Line4, const char *Line5 = "0", const char *Line7 = "0") {
        return {"59", "-18", "1", Line4, Line5, "0", Line7, "00", "00", "0"};
    }
    void ShowDay(int Y, int M, int D) {
        ChooseMonth(Y, M);
        ClickDay(D);
        ASSERT_EQ(Form->QvCalendar->Day(), D);
    }
    // The four captions show the calendar's values, the converged events of the local day for
    // the day's offsets, which are the zone's: within a minute of PyEphem's local times, and
    // "--:--:--" where PyEphem has none. None marks a day without the event.
    void ExpectEvents(int Y, int M, int D, const TDayOffset &Zone, const double (&Expected)[4]) {
        const TDateTime Day = EncodeDate(Y, M, D);
        const TQvCalendar *C = Form->QvCalendar;
        const TDateTime Got[4] = {C->SunRise(), C->SunSet(), C->MoonRise(), C->MoonSet()};
        const TLabel *Labels[4] = {Form->soluppgang, Form->solnedgang, Form->uppgang,
                                   Form->nedgang};
        TDateTime Sun[3], Moon[3];
        ConvergedLocalDayEvents(true, C->Longitude(), C->Latitude(), Day, Zone, Sun);
        ConvergedLocalDayEvents(false, C->Longitude(), C->Latitude(), Day, Zone, Moon);
        const TDateTime Own[4] = {Sun[evRise], Sun[evSet], Moon[evRise], Moon[evSet]};
        for (int I = 0; I < 4; ++I) {
            SCOPED_TRACE(Labels[I]->objectName().toStdString());
            EXPECT_EQ(Labels[I]->Caption(), TForm1::FormatRiseSet(Got[I]));
            EXPECT_TRUE(Got[I] == Own[I] || (IsNoEvent(Got[I]) && IsNoEvent(Own[I])));
            if (std::isnan(Expected[I])) {
                EXPECT_EQ(Labels[I]->Caption(), QStringLiteral("--:--:--"));
            } else {
                ASSERT_FALSE(IsNoEvent(Got[I]));
                EXPECT_NEAR(Got[I], Day + Expected[I], Minute)
                    << (Got[I] - Day - Expected[I]) / Minute << " min";
            }
        }
    }

    // The pixels of a box's picture that are nearly white.
    static int WhitePixels(QWidget *Box) {
        const QImage Shot = Box->grab().toImage();
        int Count = 0;
        for (int Y = 0; Y < Shot.height(); ++Y)
            for (int X = 0; X < Shot.width(); ++X) {
                const QColor C = Shot.pixelColor(X, Y);
                Count += C.red() > 240 && C.green() > 240 && C.blue() > 240;
            }
        return Count;
    }

    bool ZoneSet = false;
    std::optional<std::string> OldZone;
};

// PyEphem 4.1.4 for 59 N 18 E (the first start's place): the upper limb 34' below the horizon,
// no atmosphere; sunrise, sunset, moonrise, moonset in local time, None where the day has none.
struct TDate {
    int Y, M, D;
};
struct TDayCase {
    TDate Date;
    TDayOffset Zone; // by the zone's rules
    double Events[4];
};

constexpr double Never = std::numeric_limits<double>::infinity();
const TDayOffset Winter{1, 1, Never}, Summer{2, 2, Never};

TDateTime At(int Y, int M, int D, int H) {
    return EncodeDate(Y, M, D) + H / 24.0;
}

TEST_F(TimeZoneChoiceTest, FixedZoneShowsTheLocalDaysEventsOnly) {
    // Offset +1: no moonrise on Friday 29 March 2024 (the one of 23:25 UT belongs to Saturday),
    // Saturday's at 00:28, Sunday's at 02:03, an hour before summer time would have it.
    WritePreferences(Lines("13"));
    const TDayCase Cases[] = {
        {{2024, 3, 29}, Winter, {Clock(5, 22, 26), Clock(18, 24, 12), None, Clock(5, 51, 41)}},
        {{2024, 3, 30},
         Winter,
         {Clock(5, 19, 31), Clock(18, 26, 32), Clock(0, 28, 27), Clock(5, 58, 16)}},
        {{2024, 3, 31},
         Winter,
         {Clock(5, 16, 36), Clock(18, 28, 51), Clock(2, 3, 31), Clock(6, 13, 23)}},
    };
    Start(2024, 3, 29);
    for (const TDayCase &C : Cases) {
        SCOPED_TRACE(C.Date.D);
        ShowDay(C.Date.Y, C.Date.M, C.Date.D);
        EXPECT_EQ(Form->TimeZoneOffset, C.Zone.After);
        ExpectEvents(C.Date.Y, C.Date.M, C.Date.D, C.Zone, C.Events);
    }
}

TEST_F(TimeZoneChoiceTest, SystemZoneFollowsSummerTimeOnTheDaysOfTheChange) {
    SetSystemZone("Europe/Stockholm");
    WritePreferences(Lines("13"));
    Start(2024, 3, 29);
    ASSERT_EQ(Form->ListBox3->Count(), 26);
    EXPECT_EQ(Form->ListBox3->Items(TForm1::SystemZoneItem), "Local (auto)");
    EXPECT_EQ(Item(Form->ListBox3, TForm1::SystemZoneItem).data(Qt::ToolTipRole).toString(),
              "The computer's time zone, Europe/Stockholm, with its summer time");
    ClickItem(Form->ListBox3, TForm1::SystemZoneItem);
    EXPECT_EQ(Form->PrefLine(ZoneItemLine), "25");
    EXPECT_FALSE(Form->Checksommar->isEnabled());
    EXPECT_FALSE(Form->Check05->isEnabled());
    // Summer time from 31 March 01:00 UT to 27 October 01:00 UT: the moonrise of 27 October
    // comes before the change, in summer time.
    const TDayCase Cases[] = {
        {{2024, 3, 29}, Winter, {Clock(5, 22, 26), Clock(18, 24, 12), None, Clock(5, 51, 41)}},
        {{2024, 3, 30},
         Winter,
         {Clock(5, 19, 31), Clock(18, 26, 32), Clock(0, 28, 27), Clock(5, 58, 16)}},
        {{2024, 3, 31},
         {1, 2, At(2024, 3, 31, 1)},
         {Clock(6, 16, 36), Clock(19, 28, 51), Clock(3, 3, 31), Clock(7, 13, 23)}},
        {{2024, 4, 1},
         Summer,
         {Clock(6, 13, 41), Clock(19, 31, 11), Clock(4, 25, 27), Clock(7, 49, 39)}},
        {{2024, 10, 27},
         {2, 1, At(2024, 10, 27, 1)},
         {Clock(6, 54, 44), Clock(16, 7, 56), Clock(1, 24, 1), Clock(15, 19, 51)}},
        {{2024, 10, 28},
         Winter,
         {Clock(6, 57, 10), Clock(16, 5, 21), Clock(1, 46, 30), Clock(15, 19, 58)}},
    };
    for (const TDayCase &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Date.M << '-' << C.Date.D);
        ShowDay(C.Date.Y, C.Date.M, C.Date.D);
        EXPECT_EQ(Form->TimeZoneOffset, C.Zone.After);
        ExpectEvents(C.Date.Y, C.Date.M, C.Date.D, C.Zone, C.Events);
    }
}

TEST_F(TimeZoneChoiceTest, BoxesHaveNoEffectWithTheSystemZoneAndComeBackWithAFixedOne) {
    SetSystemZone("Europe/Stockholm");
    WritePreferences(Lines("13", "1", "0.5"));
    Start(2024, 1, 15);
    ASSERT_EQ(Form->TimeZoneOffset, 2.5L);
    ASSERT_GT(WhitePixels(Form->Checksommar), 0);
    ClickItem(Form->ListBox3, TForm1::SystemZoneItem);
    // They show as disabled: their white captions are greyed.
    EXPECT_EQ(WhitePixels(Form->Checksommar), 0);
    EXPECT_EQ(WhitePixels(Form->Check05), 0);
    EXPECT_EQ(Form->TimeZoneOffset, 1.0L);
    EXPECT_EQ(Form->PrefLine(ZoneHoursLine), "1");
    // The boxes keep their state and lines, but cannot be used.
    EXPECT_TRUE(Form->Checksommar->isChecked());
    EXPECT_EQ(Form->PrefLine(SummerHourLine), "1");
    EXPECT_EQ(Form->PrefLine(HalfHourLine), "0.5");
    ClickBox(Form->Checksommar);
    EXPECT_TRUE(Form->Checksommar->isChecked());
    EXPECT_EQ(Form->TimeZoneOffset, 1.0L);
    ClickItem(Form->ListBox3, QStringLiteral("+1 (GMT +1)"));
    EXPECT_TRUE(Form->Checksommar->isEnabled());
    EXPECT_GT(WhitePixels(Form->Checksommar), 0);
    EXPECT_TRUE(Form->Check05->isEnabled());
    EXPECT_EQ(Form->TimeZoneOffset, 2.5L);
    EXPECT_EQ(Form->PrefLine(ZoneItemLine), "13");
}

struct TLoadCase {
    int Y, M, D;
    long double Offset;
    double SunRise, SunSet; // PyEphem, local, New York (40.71 N, 74.01 W)
};

TEST_F(TimeZoneChoiceTest, PreferencesWithTheSystemZoneLoadWithTheZonesOffset) {
    // The summer box is checked in the file, and has no effect.
    SetSystemZone("America/New_York");
    const TLoadCase Cases[] = {
        {2024, 7, 15, -4, Clock(5, 38, 13), Clock(20, 25, 35)},
        {2024, 1, 15, -5, Clock(7, 18, 6), Clock(16, 52, 53)},
    };
    for (const TLoadCase &C : Cases) {
        SCOPED_TRACE(C.M);
        WritePreferences({"40", "74", "-3", "25", "1", "0", "0", "71", "1", "0"});
        Messages.clear();
        Start(C.Y, C.M, C.D);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(' ').toStdString();
        EXPECT_EQ(Form->ListBox3->ItemIndex(), TForm1::SystemZoneItem);
        EXPECT_TRUE(Item(Form->ListBox3, TForm1::SystemZoneItem)
                        .data(Qt::ToolTipRole)
                        .toString()
                        .contains(QStringLiteral("America/New_York")));
        EXPECT_TRUE(Form->Checksommar->isChecked());
        EXPECT_FALSE(Form->Checksommar->isEnabled());
        EXPECT_EQ(Form->TimeZoneOffset, C.Offset);
        const TDateTime Day = EncodeDate(C.Y, C.M, C.D);
        EXPECT_NEAR(Form->QvCalendar->SunRise(), Day + C.SunRise, Minute);
        EXPECT_NEAR(Form->QvCalendar->SunSet(), Day + C.SunSet, Minute);
        Form.reset();
    }
}

TEST_F(TimeZoneChoiceTest, HourlyRefreshUsesTheOffsetOfTheDay) {
    // Berlin (52.52 N, 13.40 E) on 31 March 2024, the day summer time begins. The offset left
    // from the day before is replaced by the day's own: the moonrise at 01:12 standard time,
    // before the change, the sunrise at 06:42 summer time.
    SetSystemZone("Europe/Berlin");
    WritePreferences({"52", "-13", "1", "25", "0", "0", "0", "52", "40", "0"});
    Start(2024, 3, 31);
    Form->TimeZoneOffset = 1;
    Form->Timer2->Fire();
    EXPECT_EQ(Form->TimeZoneOffset, 2.0L);
    const TDateTime Day = EncodeDate(2024, 3, 31);
    EXPECT_NEAR(Form->QvCalendar->SunRise(), Day + Clock(6, 42, 16), Minute);
    EXPECT_NEAR(Form->QvCalendar->MoonRise(), Day + Clock(1, 11, 51), 20 * Minute);
    EXPECT_EQ(Form->soluppgang->Caption(), TForm1::FormatRiseSet(Form->QvCalendar->SunRise()));
}

TEST_F(TimeZoneChoiceTest, PhaseTipsGiveEachInstantTheSystemZonesOffset) {
    // March 2024 in Berlin: the full moon of 25 March, 07:00 UT, comes before summer time, which
    // the selected 31 March begins. Its tip reads as in the fixed zone +1, not +2.
    SetSystemZone("Europe/Berlin");
    WritePreferences(Lines("13"));
    Start(2024, 3, 31);
    const QString Fixed = Form->fullmoon->toolTip();
    ASSERT_FALSE(Fixed.isEmpty());
    ClickItem(Form->ListBox3, TForm1::SystemZoneItem);
    ASSERT_EQ(Form->TimeZoneOffset, 2.0L);
    EXPECT_EQ(Form->fullmoon->toolTip(), Fixed);
    ClickItem(Form->ListBox3, QStringLiteral("+2"));
    EXPECT_NE(Form->fullmoon->toolTip(), Fixed);
}

} // namespace
