// The texts of the true phases: each instant read back from the text and compared with PyEphem
// (2 minutes), the notes on mean days of another day or another month, English whatever the
// locale.
#include "app/TruePhaseTips.h"
#include "FormFixture.h"

#include <QAccessible>
#include <QDate>
#include <QHelpEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <QToolTip>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double Minute = 1.0 / 1440;

TDateTime UT(int Year, int Month, int Day, int Hour, int Min, int Sec) {
    return EncodeDate(Year, Month, Day) + (Hour * 3600 + Min * 60 + Sec) / 86400.0;
}

TZoneOffsetAt Fixed(long double Hours) {
    return [Hours](TDateTime) { return Hours; };
}

// The instant "Friday 31 August 2012, 15:58" in a line: where it starts and ends, and its local
// time; false when the line holds none or its weekday is not its date's.
struct TFoundInstant {
    qsizetype Start = -1, End = -1;
    TDateTime Local = 0;
};
bool FindInstant(const QString &Line, TFoundInstant &Found) {
    static const QRegularExpression Pattern(
        QStringLiteral("([A-Z][a-z]+day) (\\d{1,2} [A-Z][a-z]+ \\d{4}), (\\d\\d):(\\d\\d)"));
    const QRegularExpressionMatch M = Pattern.match(Line);
    if (!M.hasMatch())
        return false;
    const QDate Date = QLocale::c().toDate(M.captured(2), QStringLiteral("d MMMM yyyy"));
    if (!Date.isValid() || QLocale::c().dayName(Date.dayOfWeek()) != M.captured(1))
        return false;
    Found.Start = M.capturedStart(0);
    Found.End = M.capturedEnd(0);
    Found.Local = EncodeDate(Date.year(), Date.month(), Date.day()) +
                  (M.captured(3).toInt() * 60 + M.captured(4).toInt()) * Minute;
    return true;
}

// One expected line: the text before the instant, PyEphem's instant in UT, the text after it.
struct TLine {
    const char *Before;
    TDateTime PyEphemUT;
    const char *After;
};

::testing::AssertionResult LinesAre(const QString &Text, long double Zone,
                                    std::initializer_list<TLine> Expected) {
    const QStringList Lines = Text.split(QLatin1Char('\n'));
    if (Lines.size() != static_cast<qsizetype>(Expected.size()))
        return ::testing::AssertionFailure() << "lines: " << Text.toStdString();
    qsizetype I = 0;
    for (const TLine &E : Expected) {
        const QString &Line = Lines[I++];
        TFoundInstant Found;
        if (!FindInstant(Line, Found))
            return ::testing::AssertionFailure() << "no instant: " << Line.toStdString();
        const double Off = (Found.Local - (E.PyEphemUT + Zone / 24)) / Minute;
        if (Line.left(Found.Start) != QString::fromUtf8(E.Before) ||
            Line.mid(Found.End) != QString::fromUtf8(E.After) || std::fabs(Off) > 2)
            return ::testing::AssertionFailure()
                   << Line.toStdString() << " (off by " << Off << " min)";
    }
    return ::testing::AssertionSuccess();
}

TEST(TruePhaseCaptionText, ListsTheMonthsTrueInstantsWithNotesOnTheMeanDays) {
    struct Case {
        int Year, Month;
        long double Zone;
        TMoonPhase Phase;
        QList<int> MeanDays;
        std::initializer_list<TLine> Lines; // PyEphem's instants
    };
    const Case Cases[] = {
        // Two full moons; the mean scan lists only the first.
        {2012,
         8,
         2,
         mpFullMoon,
         {2},
         {{"Full moon: ", UT(2012, 8, 2, 3, 27, 27), ""},
          {"Full moon: ", UT(2012, 8, 31, 13, 58, 5), ", not among the mean days"}}},
        // The true phase a day after or two days before the mean day.
        {2012,
         8,
         2,
         mpNewMoon,
         {16},
         {{"New moon: ", UT(2012, 8, 17, 15, 54, 25), ", 1 day after the mean day, 16 August"}}},
        {2012,
         8,
         2,
         mpNewMoon,
         {19},
         {{"New moon: ", UT(2012, 8, 17, 15, 54, 25), ", 2 days before the mean day, 19 August"}}},
        {2012, 8, 2, mpFirstQuarter, {24}, {{"First quarter: ", UT(2012, 8, 24, 13, 53, 34), ""}}},
        {2012, 8, 2, mpLastQuarter, {9}, {{"Last quarter: ", UT(2012, 8, 9, 18, 54, 59), ""}}},
        // The mean day 31 belongs to the full moon of 1 November.
        {2001,
         10,
         0,
         mpFullMoon,
         {2, 31},
         {{"Full moon: ", UT(2001, 10, 2, 13, 48, 49), ""},
          {"Mean day 31: the true full moon is in November, ", UT(2001, 11, 1, 5, 41, 1), ""}}},
        // 28 February 1600 in UT, the 29th an hour east: a day the mean scan never lists.
        {1600,
         2,
         0,
         mpFullMoon,
         {},
         {{"Full moon: ", UT(1600, 2, 28, 23, 50, 34), ", not among the mean days"}}},
        {1600,
         2,
         1,
         mpFullMoon,
         {},
         {{"Full moon: ", UT(1600, 2, 28, 23, 50, 34), ", not among the mean days"}}},
        // Twelve hours east, the full moon of 31 January 2018 falls on 1 February.
        {2018,
         2,
         12,
         mpFullMoon,
         {},
         {{"Full moon: ", UT(2018, 1, 31, 13, 26, 45), ", not among the mean days"}}},
        {2018,
         1,
         12,
         mpFullMoon,
         {2, 31},
         {{"Full moon: ", UT(2018, 1, 2, 2, 24, 6), ""},
          {"Mean day 31: the true full moon is in February, ", UT(2018, 1, 31, 13, 26, 45), ""}}},
        // Five hours west the full moon of 25 March 2024, 07:00 UT, is still on the 25th.
        {2024, 3, -5, mpFullMoon, {25}, {{"Full moon: ", UT(2024, 3, 25, 7, 0, 16), ""}}},
    };
    for (const Case &C : Cases) {
        const std::vector<TLocalPhase> Phases = TruePhasesAround(C.Year, C.Month, Fixed(C.Zone));
        const QString Text = TruePhaseCaptionText(C.Phase, C.Year, C.Month, C.MeanDays, Phases);
        EXPECT_TRUE(LinesAre(Text, C.Zone, C.Lines))
            << C.Year << "-" << C.Month << " zone " << static_cast<double>(C.Zone);
    }
}

TEST(TruePhaseCaptionText, SaysSoWhenTheMonthHasNoSuchPhase) {
    // February 2018 had no full moon at Greenwich: 31 January and 2 March.
    const std::vector<TLocalPhase> Phases = TruePhasesAround(2018, 2, Fixed(0));
    EXPECT_EQ(TruePhaseCaptionText(mpFullMoon, 2018, 2, {}, Phases).toStdString(),
              "Full moon: none in February 2018");
    // A mean day without a true phase near it.
    const QString Text = TruePhaseCaptionText(mpFullMoon, 2018, 2, {14}, Phases);
    EXPECT_EQ(Text.toStdString(), "Mean day 14: no true full moon within 3 days");
}

TEST(TruePhasesAround, CoversTheMonthAndThreeDaysEitherSideInOrder) {
    const std::vector<TLocalPhase> Phases = TruePhasesAround(2012, 8, Fixed(2));
    ASSERT_FALSE(Phases.empty());
    const TDateTime First = EncodeDate(2012, 7, 29), End = EncodeDate(2012, 9, 4);
    for (size_t I = 0; I < Phases.size(); ++I) {
        EXPECT_GE(Phases[I].Local, First);
        EXPECT_LT(Phases[I].Local, End);
        if (I > 0) {
            EXPECT_EQ(Phases[I].Phase, (Phases[I - 1].Phase + 1) % 4);
            EXPECT_GT(Phases[I].Local, Phases[I - 1].Local);
        }
    }
    // The first quarter of 26 July lies before the window, the last quarter of 8 September after.
    EXPECT_EQ(Phases.front().Phase, mpFullMoon); // 2 August
    EXPECT_EQ(Phases.back().Phase, mpFullMoon);  // 31 August
    EXPECT_NEAR(Phases.back().Local, UT(2012, 8, 31, 13, 58, 5) + 2.0 / 24, 2 * Minute);
}

TEST(MoonDayText, IlluminationAgeAndNextPhaseAgreeWithPyEphem) {
    struct Case {
        int Year, Month, Day;
        long double Zone;
        double Illuminated;    // PyEphem's fraction at local noon
        TDateTime LastNewMoon; // PyEphem's last new moon before local noon, UT
        const char *NextName;  // PyEphem's next phase after local noon
        TDateTime NextUT;
    };
    const Case Cases[] = {
        {2012, 8, 15, 2, 0.0570, UT(2012, 7, 19, 4, 24, 1), "new moon",
         UT(2012, 8, 17, 15, 54, 25)},
        {2012, 8, 31, 2, 0.9978, UT(2012, 8, 17, 15, 54, 25), "full moon",
         UT(2012, 8, 31, 13, 58, 5)},
        {1600, 2, 15, 1, 0.0066, UT(1600, 2, 14, 17, 30, 22), "first quarter",
         UT(1600, 2, 21, 8, 38, 37)},
        {2024, 3, 29, 1, 0.8467, UT(2024, 3, 10, 9, 0, 23), "last quarter",
         UT(2024, 4, 2, 3, 14, 40)},
        {2000, 1, 6, 0, 0.0009, UT(1999, 12, 7, 22, 31, 38), "new moon",
         UT(2000, 1, 6, 18, 13, 39)},
        {2100, 6, 1, -5, 0.3210, UT(2100, 5, 9, 8, 53, 4), "new moon", UT(2100, 6, 7, 23, 30, 59)},
        // The first quarter of 06:43 that morning is past at noon.
        {2026, 12, 17, 1, 0.5243, UT(2026, 12, 9, 0, 51, 47), "full moon",
         UT(2026, 12, 24, 1, 28, 9)},
        // A phase in the afternoon is still to come.
        {2026, 12, 23, -12, 0.9988, UT(2026, 12, 9, 0, 51, 47), "full moon",
         UT(2026, 12, 24, 1, 28, 9)},
    };
    static const QRegularExpression Pattern(
        QStringLiteral("^Illuminated at noon: (\\d+) %\nAge at noon: (\\d+\\.\\d) days since the "
                       "new moon of ([^\n]+)\nNext true phase after noon: ([a-z ]+), ([^\n]+)$"));
    for (const Case &C : Cases) {
        const QString Text = MoonDayText(C.Year, C.Month, C.Day, Fixed(C.Zone));
        const QRegularExpressionMatch M = Pattern.match(Text);
        ASSERT_TRUE(M.hasMatch()) << Text.toStdString();
        const std::string Day =
            std::to_string(C.Year) + "-" + std::to_string(C.Month) + "-" + std::to_string(C.Day);
        // Whole percent, and the Moon's place of the astronomy library.
        EXPECT_NEAR(M.captured(1).toInt(), C.Illuminated * 100, 1.0) << Day;
        const TDateTime NoonUT = EncodeDate(C.Year, C.Month, C.Day) + 0.5 - C.Zone / 24;
        EXPECT_NEAR(M.captured(2).toDouble(), NoonUT - C.LastNewMoon, 0.05 + 2 * Minute) << Day;
        TFoundInstant NewMoon, Next;
        ASSERT_TRUE(FindInstant(M.captured(3), NewMoon)) << Text.toStdString();
        EXPECT_NEAR(NewMoon.Local, C.LastNewMoon + C.Zone / 24, 2 * Minute) << Day;
        EXPECT_EQ(M.captured(4).toStdString(), C.NextName) << Day;
        ASSERT_TRUE(FindInstant(M.captured(5), Next)) << Text.toStdString();
        EXPECT_NEAR(Next.Local, C.NextUT + C.Zone / 24, 2 * Minute) << Day;
    }
}

// The notification-area tip's second line, against PyEphem's values of the cases above.
TEST(TrayPhaseText, NamesThePhaseItsLightAndTheNextTruePhase) {
    struct Case {
        int Year, Month, Day;
        long double Zone;
        const char *Name;
        double Illuminated;
        const char *Next; // the next true phase and its local day
        int NextMinute;   // its local time of day, in minutes
    };
    const Case Cases[] = {
        {2012, 8, 15, 2, "Waning crescent", 0.0570, "new moon Friday 17 August", 17 * 60 + 54},
        {2012, 8, 31, 2, "Full moon", 0.9978, "full moon Friday 31 August", 15 * 60 + 58},
        {2024, 3, 29, 1, "Waning gibbous", 0.8467, "last quarter Tuesday 2 April", 4 * 60 + 15},
        {1600, 2, 15, 1, "Waxing crescent", 0.0066, "first quarter Monday 21 February",
         9 * 60 + 39},
        {2000, 1, 6, 0, "New moon", 0.0009, "new moon Thursday 6 January", 18 * 60 + 14},
        {2100, 6, 1, -5, "Waning crescent", 0.3210, "new moon Monday 7 June", 18 * 60 + 31},
    };
    static const QRegularExpression Pattern(
        QStringLiteral("^([A-Za-z ]+), (\\d+) % lit \u2014 ([a-z ]+ [A-Za-z]+ \\d+ [A-Za-z]+), "
                       "(\\d\\d):(\\d\\d)$"));
    for (const Case &C : Cases) {
        const QString Text = TrayPhaseText(C.Year, C.Month, C.Day, Fixed(C.Zone));
        const QRegularExpressionMatch M = Pattern.match(Text);
        ASSERT_TRUE(M.hasMatch()) << Text.toStdString();
        EXPECT_EQ(M.captured(1).toStdString(), C.Name) << Text.toStdString();
        EXPECT_NEAR(M.captured(2).toInt(), C.Illuminated * 100, 1.0) << Text.toStdString();
        EXPECT_EQ(M.captured(3).toStdString(), C.Next) << Text.toStdString();
        EXPECT_NEAR(M.captured(4).toInt() * 60 + M.captured(5).toInt(), C.NextMinute, 2)
            << Text.toStdString();
    }
}

TEST(TruePhaseTexts, AreEnglishWhateverTheLocale) {
    const QLocale Previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::vector<TLocalPhase> Phases = TruePhasesAround(2012, 8, Fixed(2));
    const QString Caption = TruePhaseCaptionText(mpFullMoon, 2012, 8, {2}, Phases);
    const QString Day = MoonDayText(2012, 8, 31, Fixed(2));
    QLocale::setDefault(Previous);
    TFoundInstant Found;
    EXPECT_TRUE(FindInstant(Caption, Found)) << Caption.toStdString();
    EXPECT_TRUE(Caption.contains(QStringLiteral("Thursday 2 August 2012")))
        << Caption.toStdString();
    // A decimal point, not a comma.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("Age at noon: \\d+\\.\\d days")).match(Day).hasMatch())
        << Day.toStdString();
}

TEST(FormatLocalInstant, RoundsToTheMinuteAndKeepsTheDateOfTheRoundedTime) {
    const struct {
        TDateTime Local;
        const char *Text;
    } Cases[] = {
        {EncodeDate(2012, 8, 31) + 15 / 24.0 + 58 * Minute, "Friday 31 August 2012, 15:58"},
        {EncodeDate(2012, 8, 31) + 1 - 10 / 86400.0, "Saturday 1 September 2012, 00:00"},
        {EncodeDate(1600, 2, 29) + 51 * Minute + 29 / 86400.0, "Tuesday 29 February 1600, 00:51"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(FormatLocalInstant(C.Local).toStdString(), C.Text);
}

// The tooltips and descriptions in the window, in the window's time zone.
class TruePhaseWindowTest : public FormFixture {
protected:
    // 59 N 18 E, time zone +1 with the summer hour: +2.
    void StartInSummerTime(int Year, int Month, int Day) {
        WritePreferences({"59", "-18", "1", "13", "1", "0", "0", "00", "00", "0"});
        Start(Year, Month, Day);
    }
    static QString Description(QWidget *W) {
        return QAccessible::queryAccessibleInterface(W)->text(QAccessible::Description);
    }
    // The line of a tooltip that holds an instant within 2 minutes of the UT one, or empty.
    static QString LineAt(const QString &Tip, TDateTime PyEphemUT, long double Zone) {
        for (const QString &Line : Tip.split(QLatin1Char('\n'))) {
            TFoundInstant Found;
            if (FindInstant(Line, Found) &&
                std::fabs(Found.Local - (PyEphemUT + Zone / 24)) <= 2 * Minute)
                return Line;
        }
        return {};
    }
};

TEST_F(TruePhaseWindowTest, PhaseCaptionsAndHeadingsTellTheTrueInstants) {
    StartInSummerTime(2012, 8, 15);
    ASSERT_EQ(Form->TimeZoneOffset, 2);
    const struct {
        TLabel *Heading, *Caption;
        const char *Description;
        TDateTime PyEphemUT;
    } Cases[] = {
        {Form->Label5, Form->newmoon, "Day of the New Moon. ", UT(2012, 8, 17, 15, 54, 25)},
        {Form->Label6, Form->firstq, "Day of the First Quarter. ", UT(2012, 8, 24, 13, 53, 34)},
        {Form->Label7, Form->fullmoon, "Day of the Full Moon. ", UT(2012, 8, 31, 13, 58, 5)},
        {Form->Label8, Form->lastq, "Day of the Last Quarter. ", UT(2012, 8, 9, 18, 54, 59)},
    };
    for (const auto &C : Cases) {
        const QString Tip = C.Caption->toolTip();
        const QString Line = LineAt(Tip, C.PyEphemUT, 2);
        EXPECT_FALSE(Line.isEmpty()) << C.Description << Tip.toStdString();
        EXPECT_EQ(C.Heading->toolTip(), Tip) << C.Description;
        // The description says what the caption is, then every line of the tip.
        const QString Said = Description(C.Caption);
        EXPECT_TRUE(Said.startsWith(QString::fromUtf8(C.Description))) << Said.toStdString();
        for (const QString &TipLine : Tip.split(QLatin1Char('\n')))
            EXPECT_TRUE(Said.contains(TipLine)) << Said.toStdString();
    }
    // The second full moon of the month, which the mean days leave out.
    EXPECT_FALSE(Form->fullmoon->Caption().contains(QStringLiteral("31")));
    EXPECT_TRUE(LineAt(Form->fullmoon->toolTip(), UT(2012, 8, 31, 13, 58, 5), 2)
                    .endsWith(QStringLiteral(", not among the mean days")));
}

TEST_F(TruePhaseWindowTest, HoveringACaptionShowsItsTip) {
    StartInSummerTime(2012, 8, 15);
    QWidget *Caption = Form->fullmoon;
    const QPoint Centre = Caption->rect().center();
    QHelpEvent Hover(QEvent::ToolTip, Centre, Caption->mapToGlobal(Centre));
    QApplication::sendEvent(Caption, &Hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), Caption->toolTip());
    QToolTip::hideText();
}

TEST_F(TruePhaseWindowTest, AnEmptyCaptionsHeadingStillTellsThePhase) {
    WritePreferences(DefaultLines()); // +1
    Start(1600, 2, 10);
    // No full moon among the mean days of February 1600; the true one is on the 29th at +1.
    EXPECT_TRUE(Form->fullmoon->Caption().isEmpty());
    const QString Line = LineAt(Form->Label7->toolTip(), UT(1600, 2, 28, 23, 50, 34), 1);
    EXPECT_TRUE(Line.startsWith(QStringLiteral("Full moon: Tuesday 29 February 1600")))
        << Form->Label7->toolTip().toStdString();
}

TEST_F(TruePhaseWindowTest, PictureTellsTheChosenDaysMoonAndFollowsTheDay) {
    StartInSummerTime(2012, 8, 15);
    QString Tip = Form->Panel1->toolTip();
    EXPECT_TRUE(Tip.startsWith(QStringLiteral("Illuminated at noon: "))) << Tip.toStdString();
    EXPECT_TRUE(LineAt(Tip, UT(2012, 8, 17, 15, 54, 25), 2)
                    .startsWith("Next true phase after noon: new moon"))
        << Tip.toStdString();
    ClickDay(31);
    Tip = Form->Panel1->toolTip();
    EXPECT_TRUE(LineAt(Tip, UT(2012, 8, 31, 13, 58, 5), 2)
                    .startsWith("Next true phase after noon: full moon"))
        << Tip.toStdString();
    EXPECT_TRUE(LineAt(Tip, UT(2012, 8, 17, 15, 54, 25), 2).startsWith("Age at noon: "))
        << Tip.toStdString();
    const QString Said = Description(Form->Panel1);
    EXPECT_TRUE(Said.startsWith(QStringLiteral("The Moon as it looks on the chosen day. ")));
    EXPECT_TRUE(Said.contains(
        QStringLiteral("Next true phase after noon: full moon, Friday 31 August 2012")))
        << Said.toStdString();
}

TEST_F(TruePhaseWindowTest, PictureNamesThePhaseAfterNoon) {
    WritePreferences(DefaultLines()); // +1
    Start(2026, 12, 17);
    // The first quarter of 06:43 that morning is past at noon; the full moon follows.
    const QString Tip = Form->Panel1->toolTip();
    EXPECT_TRUE(LineAt(Tip, UT(2026, 12, 24, 1, 28, 9), 1)
                    .startsWith(QStringLiteral("Next true phase after noon: full moon")))
        << Tip.toStdString();
}

TEST_F(TruePhaseWindowTest, TipsFollowTheChosenTimeZone) {
    WritePreferences(DefaultLines()); // +1
    Start(2012, 8, 15);
    ClickItem(Form->ListBox3, QStringLiteral("-5"));
    ASSERT_EQ(Form->TimeZoneOffset, -5);
    EXPECT_FALSE(LineAt(Form->fullmoon->toolTip(), UT(2012, 8, 31, 13, 58, 5), -5).isEmpty())
        << Form->fullmoon->toolTip().toStdString();
    EXPECT_FALSE(LineAt(Form->Panel1->toolTip(), UT(2012, 8, 17, 15, 54, 25), -5).isEmpty())
        << Form->Panel1->toolTip().toStdString();
}

} // namespace
