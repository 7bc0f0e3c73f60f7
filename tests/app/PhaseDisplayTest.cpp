// The phase display through the window: the month's phase-day labels and good-fishing marks,
// the target picture and its tray icon, and the picture walk of the animation timer.
#include "FormFixture.h"

#include <set>
#include <vector>

namespace {
class PhaseDisplayTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        WritePreferences(DefaultLines());
    }
    std::set<int> MarkedDays() const {
        std::set<int> Days;
        for (int D = 1; D <= 31; ++D)
            if (Form->QvCalendar->Marks(D))
                Days.insert(D);
        return Days;
    }
    static std::set<int> Range(std::initializer_list<std::pair<int, int>> Spans) {
        std::set<int> Days;
        for (auto [From, To] : Spans)
            for (int D = From; D <= To; ++D)
                Days.insert(D);
        return Days;
    }
};

struct TMonthCase {
    int Year, Month;
    const char *NewMoon, *FirstQuarter, *FullMoon, *LastQuarter;
};

TEST_F(PhaseDisplayTest, PhaseDayLabelsOfTheChosenMonth) {
    // nullptr: the label is not checked for that month.
    const TMonthCase Cases[] = {
        {2000, 1, "6", "13", "21", "29"},
        {2000, 2, "4", "11", "19", "27"},
        {2000, 7, "1, 31", nullptr, nullptr, nullptr},
        {2001, 1, nullptr, "1, 31", nullptr, nullptr},
        {2001, 10, nullptr, nullptr, "2, 31", nullptr},
        {2002, 8, nullptr, nullptr, nullptr, "1, 31"},
        {2023, 8, nullptr, nullptr, "1, 31", nullptr},
    };
    Start(2000, 1, 15);
    for (const auto &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Year << "-" << C.Month);
        ChooseMonth(C.Year, C.Month);
        const std::pair<TLabel *, const char *> Labels[] = {{Form->newmoon, C.NewMoon},
                                                            {Form->firstq, C.FirstQuarter},
                                                            {Form->fullmoon, C.FullMoon},
                                                            {Form->lastq, C.LastQuarter}};
        for (auto [Label, Expected] : Labels) {
            if (!Expected)
                continue;
            EXPECT_EQ(Label->Caption(), QString::fromLatin1(Expected))
                << Label->objectName().toStdString();
        }
    }
}

TEST_F(PhaseDisplayTest, GoodFishingDaysAreMarkedOnlyWithTheBoxChecked) {
    Start(2000, 1, 15);
    EXPECT_TRUE(MarkedDays().empty());
    ClickBox(Form->Checkfiske);
    ASSERT_TRUE(Form->Checkfiske->Checked());
    EXPECT_EQ(MarkedDays(), Range({{1, 3}, {6, 11}, {19, 23}, {31, 31}}));
    ChooseMonth(2000, 2);
    EXPECT_EQ(MarkedDays(), Range({{1, 2}, {5, 9}, {18, 21}}));
    // Another day of the same month gives the same marks.
    ClickDay(25);
    EXPECT_EQ(MarkedDays(), Range({{1, 2}, {5, 9}, {18, 21}}));
    ClickBox(Form->Checkfiske);
    EXPECT_TRUE(MarkedDays().empty());
}

// The display writes the mark of every scanned day, whatever the day held before, and leaves the
// days after the scan (29 February, the 31st of a 30-day month) alone; without the box it clears
// every scanned day.
TEST_F(PhaseDisplayTest, MarksOfScannedDaysAreRewrittenAndLaterDaysKept) {
    struct TCase {
        int Year, Month, Scanned;
    };
    const TCase Cases[] = {{2000, 1, 31}, {2000, 2, 28}, {2001, 2, 28}, {2000, 4, 30}};
    Start(2000, 1, 15);
    auto DisplayOver = [this](bool Marked) {
        for (int D = 1; D <= 31; ++D)
            Form->QvCalendar->SetMark(D, Marked);
        Form->Button1->Click();
        return MarkedDays();
    };
    for (bool Box : {false, true}) {
        if (Form->Checkfiske->Checked() != Box)
            ClickBox(Form->Checkfiske);
        for (const TCase &C : Cases) {
            SCOPED_TRACE(testing::Message() << C.Year << "-" << C.Month << " box " << Box);
            ChooseMonth(C.Year, C.Month);
            const std::set<int> FromNone = DisplayOver(false);
            const std::set<int> FromAll = DisplayOver(true);
            std::set<int> Later, ScannedFromAll;
            for (int D : FromAll)
                (D > C.Scanned ? Later : ScannedFromAll).insert(D);
            EXPECT_EQ(Later, Range({{C.Scanned + 1, 31}}));
            EXPECT_EQ(ScannedFromAll, FromNone);
            if (Box)
                EXPECT_FALSE(FromNone.empty());
            else
                EXPECT_TRUE(FromNone.empty());
        }
    }
}

TEST_F(PhaseDisplayTest, LeapDayIsNeitherScannedNorCleared) {
    Start(2000, 2, 15);
    Form->QvCalendar->SetMark(29, true);
    ClickDay(29); // the display runs for the 15th, then for the 29th
    ASSERT_EQ(Form->QvCalendar->Day(), 29);
    EXPECT_TRUE(Form->QvCalendar->Marks(29));
    for (TLabel *L : {Form->newmoon, Form->firstq, Form->fullmoon, Form->lastq})
        EXPECT_FALSE(L->Caption().contains(QStringLiteral("29"))) << L->Caption().toStdString();
}

struct TTargetCase {
    int Day;
    int Target;
    int Image; // the picture shown at the end of the walk and the tray icon's number
};

TEST_F(PhaseDisplayTest, StartWalksFromNewMoonToTheDaysPicture) {
    const TTargetCase Cases[] = {
        {6, 1, 24},   // waxing just after new moon
        {21, 17, 13}, // waning just after full moon
        {1, 27, 21},  // waning crescent
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(testing::Message() << "2000-01-" << C.Day);
        Start(2000, 1, C.Day);
        EXPECT_EQ(Form->TargetPicture, C.Target);
        EXPECT_EQ(Form->CurrentPicture, 1);
        EXPECT_EQ(VisibleImage(), 0); // nothing shows before the first tick
        EXPECT_EQ(LastTrayPicture().cacheKey(), Form->TrayIcon(C.Image)->Icon().cacheKey());
        // One tick per index from 1 to the target, and one to show the picture when already
        // there.
        EXPECT_EQ(FinishAnimation(), std::max(C.Target - 1, 1));
        EXPECT_EQ(VisibleImage(), C.Image);
        EXPECT_EQ(Form->CurrentPicture, C.Target);
        Form.reset();
    }
}

TEST_F(PhaseDisplayTest, WalkShowsEveryIndexInTurn) {
    Start(2000, 1, 1);
    ASSERT_EQ(Form->TargetPicture, 27);
    for (int Index = 2; Index <= 27; ++Index) {
        ASSERT_TRUE(Form->Timer1->Enabled()) << Index;
        Form->Timer1->Fire();
        EXPECT_EQ(Form->CurrentPicture, Index);
        EXPECT_EQ(VisibleImage(), PictureNumberOf(Index)) << Index;
    }
    EXPECT_FALSE(Form->Timer1->Enabled());
}

TEST_F(PhaseDisplayTest, NewDisplayDuringAWalkTurnsItAround) {
    Start(2000, 1, 1); // target 27
    for (int I = 0; I < 5; ++I)
        Form->Timer1->Fire();
    ASSERT_EQ(Form->CurrentPicture, 6);
    ClickDay(6); // target 1
    EXPECT_EQ(Form->TargetPicture, 1);
    EXPECT_EQ(VisibleImage(), 0);
    EXPECT_TRUE(Form->Timer1->Enabled());
    EXPECT_EQ(FinishAnimation(), 5);
    EXPECT_EQ(VisibleImage(), 24);
}

TEST_F(PhaseDisplayTest, TrayIconFollowsOnlyTheFirstDisplayWhileShown) {
    Start(2000, 2, 15);
    EXPECT_EQ(Form->TargetPicture, 12);
    EXPECT_EQ(LastTrayPicture().cacheKey(), Form->TrayIcon(10)->Icon().cacheKey());
    const size_t Calls = Shell->CallsFor(Form->Traymoon->IconData().hWnd).size();
    ClickDay(4); // new moon: another picture, same tray icon
    EXPECT_EQ(Form->TargetPicture, 1);
    EXPECT_EQ(Shell->CallsFor(Form->Traymoon->IconData().hWnd).size(), Calls);
    ClickDay(19);
    EXPECT_EQ(Form->TargetPicture, 17);
    EXPECT_EQ(Shell->CallsFor(Form->Traymoon->IconData().hWnd).size(), Calls);
    // While hidden to the tray, a display refreshes the icon (removed and added again).
    Form->HiddenToTray = 1;
    Form->Button1->Click();
    const auto After = Shell->CallsFor(Form->Traymoon->IconData().hWnd);
    ASSERT_EQ(After.size(), Calls + 2);
    EXPECT_EQ(After[Calls].Message, NIM_DELETE);
    EXPECT_EQ(After[Calls + 1].Message, NIM_ADD);
    EXPECT_EQ(After[Calls + 1].Icon.cacheKey(), Form->TrayIcon(13)->Icon().cacheKey());
    Form->HiddenToTray = 0;
}
} // namespace
