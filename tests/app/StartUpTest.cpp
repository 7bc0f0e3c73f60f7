// Start-up of the main window, the year and month lists, the calendar's change handler and the
// rise and set captions.
#include "FormFixture.h"
#include "astro/TimeFunc.h"

#include <QLocale>
#include <QTime>
#include <cmath>
#include <utility>

namespace {
class StartUpTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        WritePreferences(DefaultLines());
    }
    static QString Selected(const TListBox *List) {
        return List->ItemIndex() < 0 ? QString() : List->Items(List->ItemIndex());
    }
    // A rise or set caption read back as hours of the day.
    static double CaptionHours(const TLabel *Label) {
        const QTime T = QLocale::system().toTime(Label->Caption(), QStringLiteral("h:mm:ss AP"));
        EXPECT_TRUE(T.isValid()) << Label->Caption().toStdString();
        return T.msecsSinceStartOfDay() / 3600000.0;
    }
};

TEST_F(StartUpTest, WindowIsTheFixedLunaroWindow) {
    Start(2000, 2, 15);
    EXPECT_EQ(Form->windowTitle(), "Lunaro 2.0");
    EXPECT_EQ(Form->size(), QSize(632, 446));
    EXPECT_EQ(Form->minimumSize(), Form->maximumSize());
    const Qt::WindowFlags Flags = Form->windowFlags();
    EXPECT_TRUE(Flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(Flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(Flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(Flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(Form->windowIcon().isNull());
    // A few controls at their places, with their texts.
    EXPECT_EQ(Form->QvCalendar->geometry(), QRect(328, 104, 233, 105));
    EXPECT_EQ(Form->Panelmap->geometry(), QRect(272, 232, 360, 180));
    EXPECT_EQ(Form->ListBox1->geometry(), QRect(328, 24, 57, 57));
    EXPECT_EQ(Form->Button2->geometry(), QRect(529, 4, 47, 25));
    EXPECT_EQ(Form->Button2->Caption(), "Hide");
    EXPECT_EQ(Form->Image(28)->pos(), QPoint(5, 2));
    EXPECT_EQ(Form->Image(1)->size(), QSize(300, 300));
    EXPECT_EQ(Form->ListBox1->Count(), 1400);
    EXPECT_EQ(Form->ListBox1->Items(0), "1600");
    EXPECT_EQ(Form->ListBox1->Items(1399), "2999");
    EXPECT_EQ(Form->ListBox2->Count(), 12);
    EXPECT_FALSE(Form->Button1->isVisible());
    EXPECT_FALSE(Form->latlongmap->isVisible());
    EXPECT_EQ(Form->Label9->Caption(), "+/- 1 day");
    EXPECT_FALSE(Form->Label10->Caption().isEmpty());
    // The timers of the form.
    EXPECT_EQ(Form->Timer2->Interval(), 3600000);
    EXPECT_TRUE(Form->Timer2->Enabled());
    EXPECT_EQ(Form->Timer1->Interval(), 100);
    // The calendar's stored settings.
    const TQvCalendar *C = Form->QvCalendar;
    EXPECT_EQ(C->GermanState(), gsNone);
    EXPECT_EQ(C->DrawStyle(), cdsColorGrid);
    EXPECT_FALSE(C->CalendarOptions().Contains(coCalcHolidays));
    EXPECT_TRUE(C->CalendarOptions().Contains(coShowMarks));
    EXPECT_EQ(C->BackgroundColors()->Marked, clLime);
    EXPECT_EQ(C->TextColors()->Marked, clGray);
    EXPECT_EQ(C->TextColors()->Weekend, clMaroon);
    EXPECT_EQ(C->Year(), 2000);
    EXPECT_EQ(C->Day(), 15);
}

TEST_F(StartUpTest, FirstStartWithoutFileShowsFebruary2000) {
    ASSERT_TRUE(QFile::remove(QStringLiteral("lupref.ini")));
    Start(2000, 2, 15);
    EXPECT_EQ(Messages, QStringList{"An error occurred while loading preferences"});
    EXPECT_EQ(Titles, QStringList{"Lunaro 2.0"});
    EXPECT_EQ(Selected(Form->ListBox1), "2000");
    EXPECT_EQ(Selected(Form->ListBox2), "2");
    EXPECT_EQ(Form->newmoon->Caption(), "4");
    EXPECT_EQ(Form->fullmoon->Caption(), "19");
    // The walk starts after the new moon picture.
    Form->Timer1->Fire();
    EXPECT_EQ(VisibleImage(), PictureNumberOf(2));
    EXPECT_EQ(LastTrayPicture().cacheKey(), Form->TrayIcon(10)->Icon().cacheKey());
    // 59N 18E with one hour east of Greenwich: sunrise about 7:22 and sunset about 16:43.
    EXPECT_NEAR(CaptionHours(Form->soluppgang), 7.36, 0.1);
    EXPECT_NEAR(CaptionHours(Form->solnedgang), 16.71, 0.1);
    EXPECT_NE(Form->uppgang->Caption(), "1-");
    EXPECT_NE(Form->nedgang->Caption(), "1-");
}

struct TYearCase {
    int Year;
    const char *Shown;
};

TEST_F(StartUpTest, FirstDisplayBringsTheYearListIntoLine) {
    const TYearCase Cases[] = {{2000, "2000"}, {1600, "1600"}, {2399, "2399"},
                               {2400, "2400"}, {2450, "2400"}, {2999, "2400"}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Year);
        Start(C.Year, 11, 3);
        EXPECT_EQ(Selected(Form->ListBox1), QString::fromLatin1(C.Shown));
        EXPECT_EQ(Selected(Form->ListBox2), "11");
        EXPECT_EQ(Form->QvCalendar->Year(), C.Year);
        Form.reset();
    }
}

// A clock outside the years of the season algorithm (after 3000, or before the year list):
// the window starts on that day as on any other, with the year list at "2400".
TEST_F(StartUpTest, StartsOnAnyDayOfTheCalendar) {
    const TYearCase Cases[] = {
        {1500, "2400"}, {3000, "2400"}, {3001, "2400"}, {4000, "2400"}, {9999, "2400"}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Year);
        Messages.clear();
        ASSERT_NO_THROW(Start(C.Year, 6, 1));
        EXPECT_TRUE(Form->isVisible());
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        EXPECT_EQ(Form->QvCalendar->Year(), C.Year);
        EXPECT_EQ(Form->QvCalendar->Month(), 6);
        EXPECT_EQ(Form->QvCalendar->Day(), 1);
        EXPECT_EQ(Selected(Form->ListBox1), QString::fromLatin1(C.Shown));
        EXPECT_FALSE(Form->newmoon->Caption().isEmpty());
        EXPECT_FALSE(Form->fullmoon->Caption().isEmpty());
        EXPECT_GE(CaptionHours(Form->soluppgang), 0.0);
        // The days of the month still answer a click.
        ClickDay(20);
        EXPECT_EQ(Form->QvCalendar->Day(), 20);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        Form.reset();
    }
}

// A clock at or beyond the ends of the day count (the years 1 to 9999): the window starts on the
// nearest day the calendar can show, with its phase days, times and tooltips, and without a
// message; the hourly refresh after the clock has left the last day keeps that day.
TEST_F(StartUpTest, StartsOnTheNearestDayOfTheCalendarForAnyClock) {
    const TDateTime First = EncodeDate(1, 1, 1);
    const TDateTime Last = EncodeDate(9999, 12, 31);
    const struct {
        const char *Case;
        TDateTime Clock;
        int Year, Month, Day;
    } Cases[] = {
        {"first instant", First, 1, 1, 1},
        {"ten seconds before the end", Last + (86400 - 10) / 86400.0, 9999, 12, 31},
        {"a day before the first", First - 0.75, 1, 1, 1},
        {"after the last day", Last + 1.25, 9999, 12, 31},
        {"far after", 1e7, 9999, 12, 31},
        {"far before", -1e7, 1, 1, 1},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Case);
        Messages.clear();
        TDateTime Clock = C.Clock;
        SetClock([&Clock] { return Clock; });
        ASSERT_NO_THROW(Form = std::make_unique<TForm1>());
        Form->show();
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        EXPECT_EQ(Form->QvCalendar->Year(), C.Year);
        EXPECT_EQ(Form->QvCalendar->Month(), C.Month);
        EXPECT_EQ(Form->QvCalendar->Day(), C.Day);
        EXPECT_FALSE(Form->newmoon->Caption().isEmpty());
        EXPECT_FALSE(Form->Panel1->toolTip().isEmpty());
        EXPECT_FALSE(Form->Label5->toolTip().isEmpty());
        // An hour on, whatever day the clock has reached.
        Clock = C.Clock + 1 / 24.0;
        EXPECT_NO_THROW(Form->Timer2->Fire());
        EXPECT_EQ(Form->QvCalendar->Year(), C.Year);
        EXPECT_EQ(Form->QvCalendar->Month(), C.Month);
        EXPECT_EQ(Form->QvCalendar->Day(), C.Day);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        Form.reset();
    }
}

struct TMonthChoice {
    int Year, Month, Day; // the calendar's date before the choice
    int Chosen;
    int ExpectedDay;
};

TEST_F(StartUpTest, MonthListKeepsTheDayInsideTheMonth) {
    const TMonthChoice Cases[] = {
        {2000, 3, 31, 4, 30}, {2000, 1, 31, 6, 30}, {2001, 1, 31, 11, 30}, {2000, 1, 30, 2, 28},
        {2001, 3, 29, 2, 28}, {2000, 3, 31, 5, 31}, {2000, 5, 30, 9, 30},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << C.Year << "-" << C.Month << "-" << C.Day << " to " << C.Chosen);
        Start(C.Year, C.Month, C.Day);
        ClickItem(Form->ListBox2, QString::number(C.Chosen));
        EXPECT_EQ(Form->QvCalendar->Month(), C.Chosen);
        EXPECT_EQ(Form->QvCalendar->Day(), C.ExpectedDay);
        EXPECT_EQ(Form->QvCalendar->Year(), C.Year);
        EXPECT_EQ(Form->SelMonth, C.Chosen);
        EXPECT_EQ(Form->SelDay, C.ExpectedDay);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        Form.reset();
    }
}

TEST_F(StartUpTest, LeapDayGoesBackTo28WhenFebruaryIsChosenAgain) {
    Start(2024, 2, 10);
    ClickDay(29);
    ASSERT_EQ(Form->QvCalendar->Day(), 29);
    ClickItem(Form->ListBox2, "2"); // the item already selected
    EXPECT_EQ(Form->QvCalendar->Day(), 28);
    EXPECT_EQ(Form->QvCalendar->Month(), 2);
}

TEST_F(StartUpTest, YearWithoutLeapDayLeavesTheCalendarOnIt) {
    Start(2000, 2, 10);
    ClickDay(29);
    ClickItem(Form->ListBox1, "2001");
    EXPECT_EQ(Form->QvCalendar->Year(), 2000);
    EXPECT_EQ(Form->QvCalendar->Month(), 2);
    EXPECT_EQ(Form->QvCalendar->Day(), 29);
    ClickItem(Form->ListBox1, "2004");
    EXPECT_EQ(Form->QvCalendar->Year(), 2004);
    EXPECT_EQ(Form->QvCalendar->Day(), 29);
    EXPECT_EQ(Form->SelYear, 2004);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(StartUpTest, KeysIntoTheNextMonthMoveTheTimesButNotThePhaseDays) {
    Start(2000, 1, 31);
    const QString MoonRise = Form->uppgang->Caption();
    const QString SunRise = Form->soluppgang->Caption();
    Form->QvCalendar->setFocus();
    QTest::keyClick(Form->QvCalendar, Qt::Key_Right);
    ASSERT_EQ(Form->QvCalendar->Month(), 2);
    EXPECT_NE(Form->uppgang->Caption(), MoonRise);
    EXPECT_NE(Form->soluppgang->Caption(), SunRise);
    EXPECT_EQ(Form->newmoon->Caption(), "6");
    EXPECT_EQ(Form->lastq->Caption(), "29");
    EXPECT_EQ(Form->SelMonth, 1);
    // Choosing the month in the list brings the phase display along.
    ClickItem(Form->ListBox2, "2");
    EXPECT_EQ(Form->newmoon->Caption(), "4");
}

// After the keys have moved the calendar out of the month list's month, a click on a day shows
// that day everywhere, as the same day chosen through the lists does.
TEST_F(StartUpTest, ClickAfterTheKeysLeftTheMonthShowsTheClickedDay) {
    Start(2026, 12, 31);
    Form->QvCalendar->setFocus();
    QTest::keyClick(Form->QvCalendar, Qt::Key_Right);
    ASSERT_EQ(Form->QvCalendar->Month(), 1);
    ASSERT_EQ(Form->ListBox2->Items(Form->ListBox2->ItemIndex()), "12");

    struct TShown {
        QString Tip, Said, NewMoon, FullMoon;
        int Target, Picture;
    };
    const auto Shown = [this] {
        FinishAnimation();
        return TShown{Form->Panel1->toolTip(),  Form->Panel1->accessibleDescription(),
                      Form->newmoon->Caption(), Form->fullmoon->Caption(),
                      Form->TargetPicture,      VisibleImage()};
    };
    ClickDay(15);
    const TShown Clicked15 = Shown();
    ClickDay(20);
    const TShown Clicked20 = Shown();

    // The same days through the lists, where the calendar's month is the list's.
    ClickItem(Form->ListBox1, "2027");
    ClickItem(Form->ListBox2, "1");
    ASSERT_EQ(Form->QvCalendar->Day(), 20);
    const TShown Listed20 = Shown();
    ClickDay(15);
    const TShown Listed15 = Shown();

    ASSERT_NE(Listed15.Tip, Listed20.Tip);
    const std::pair<const TShown &, const TShown &> Pairs[] = {{Clicked15, Listed15},
                                                               {Clicked20, Listed20}};
    for (const auto &[Clicked, Listed] : Pairs) {
        SCOPED_TRACE(Listed.Tip.toStdString());
        EXPECT_EQ(Clicked.Tip, Listed.Tip);
        EXPECT_EQ(Clicked.Said, Listed.Said);
        EXPECT_EQ(Clicked.NewMoon, Listed.NewMoon);
        EXPECT_EQ(Clicked.FullMoon, Listed.FullMoon);
        EXPECT_EQ(Clicked.Target, Listed.Target);
        EXPECT_EQ(Clicked.Picture, Listed.Picture);
    }
    EXPECT_EQ(Form->SelDay, 15);
    EXPECT_EQ(Form->SelMonth, 1);
}

TEST_F(StartUpTest, BoxCheckedByTheFileBeforeThePicturesExistIsHarmless) {
    // In January the month list's first item equals the calendar's month, so restoring the
    // box reaches the phase display before the picture table is filled.
    QStringList Lines = DefaultLines();
    Lines[5] = "1";
    WritePreferences(Lines);
    Start(2000, 1, 21);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(Form->Checkfiske->Checked());
    EXPECT_TRUE(Form->QvCalendar->Marks(21));
    EXPECT_EQ(Form->TargetPicture, 17);
    EXPECT_EQ(LastTrayPicture().cacheKey(), Form->TrayIcon(13)->Icon().cacheKey());
    FinishAnimation();
    EXPECT_EQ(VisibleImage(), 13);
}

struct TTimeCase {
    TDateTime Value;
    const char *Text;
};

TEST(RiseSetCaption, LongTimeFormatOrNoEvent) {
    ASSERT_EQ(QLocale::system().name(), "en_US") << "the tests run with LC_ALL=en_US.UTF-8";
    const double Day = 36526; // 2000-01-01
    const TTimeCase Cases[] = {
        {NoEvent, "--:--:--"},
        {Day + 0.25, "6:00:00 AM"},
        {Day + 0.75, "6:00:00 PM"},
        {Day, "12:00:00 AM"},
        {Day + (13 * 3600 + 5 * 60 + 33.86) / 86400.0, "1:05:33 PM"}, // seconds are cut
        {Day + 0.9999999999, "12:00:00 AM"},                          // rounds to the next midnight
        {Day + 1 + 1.0 / 24, "1:00:00 AM"}, // an offset can move an event into the next day
        // Before 1899-12-30 the count is still linear: 03:00 of 1860-01-01.
        {-14608 + 0.125, "3:00:00 AM"},
        {-14608 + 0.75, "6:00:00 PM"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(TForm1::FormatRiseSet(C.Value), QString::fromLatin1(C.Text)) << C.Text;
}
} // namespace
