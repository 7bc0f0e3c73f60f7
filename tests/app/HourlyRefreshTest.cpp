// The hourly refresh across midnight: a selection still on the day shown as today follows the
// new day, with the lists, the phase display, the marks, the times and the tray icon, whether
// the window is shown or hidden; a day the user chose stays chosen.
#include "FormFixture.h"

#include <QApplication>

#include <vector>

namespace {
// What the window shows of the selected day.
struct TShown {
    int Year, Month, Day;
    QString YearItem, MonthItem;
    QString NewMoon, FirstQuarter, FullMoon, LastQuarter;
    QString MoonRise, MoonSet, SunRise, SunSet;
    std::vector<bool> Marks;
    int TargetPicture;
    int32_t SpringStart;

    bool operator==(const TShown &) const = default;
};

void PrintTo(const TShown &S, std::ostream *Os) {
    *Os << S.Year << '-' << S.Month << '-' << S.Day << " lists " << S.YearItem.toStdString() << '/'
        << S.MonthItem.toStdString() << " new " << S.NewMoon.toStdString() << " rise "
        << S.MoonRise.toStdString() << " target " << S.TargetPicture;
}

class HourlyRefreshTest : public FormFixture {
protected:
    // Starts the window with good fishing days shown, the clock at the given time.
    void StartAt(TDateTime When) {
        QStringList Lines = DefaultLines();
        Lines[5] = "1";
        WritePreferences(Lines);
        Clock = When;
        SetClock([this] { return Clock; });
        Form = std::make_unique<TForm1>();
        App.SetMainForm(Form.get());
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        FinishAnimation();
    }

    TShown Shown() const {
        TQvCalendar *C = Form->QvCalendar;
        TShown S{C->Year(),
                 C->Month(),
                 C->Day(),
                 Form->ListBox1->Items(Form->ListBox1->ItemIndex()),
                 Form->ListBox2->Items(Form->ListBox2->ItemIndex()),
                 Form->newmoon->Caption(),
                 Form->firstq->Caption(),
                 Form->fullmoon->Caption(),
                 Form->lastq->Caption(),
                 Form->uppgang->Caption(),
                 Form->nedgang->Caption(),
                 Form->soluppgang->Caption(),
                 Form->solnedgang->Caption(),
                 {},
                 Form->TargetPicture,
                 C->SpringStart()};
        for (int D = 1; D <= 31; ++D)
            S.Marks.push_back(C->Marks(D));
        return S;
    }

    // The tray icon's picture at 16 pixels.
    QImage TrayImage() const { return LastTrayPicture().pixmap(16).toImage(); }

    TDateTime Clock = 0;
};

TDateTime At(int Year, int Month, int Day, int Hour, int Minute) {
    return EncodeDate(Year, Month, Day) + (Hour * 60 + Minute) / 1440.0;
}

TEST_F(HourlyRefreshTest, SelectionOnTodayFollowsTheNewDayShownAndHidden) {
    const struct {
        const char *Case;
        TDateTime Before, After;
        bool Hidden;
    } Cases[] = {
        {"next day in the month, shown", At(2000, 2, 14, 23, 30), At(2000, 2, 15, 0, 30), false},
        {"next day in the month, hidden", At(2000, 2, 14, 23, 30), At(2000, 2, 15, 0, 30), true},
        {"into the next month, shown", At(2000, 1, 31, 23, 10), At(2000, 2, 1, 0, 10), false},
        {"into the next month, hidden", At(2000, 1, 31, 23, 10), At(2000, 2, 1, 0, 10), true},
        {"into the next year, hidden", At(2000, 12, 31, 23, 59), At(2001, 1, 1, 0, 59), true},
        {"three days later, shown", At(2000, 3, 5, 22, 0), At(2000, 3, 8, 9, 0), false},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Case);
        // What a start on the new day shows.
        StartAt(C.After);
        const TShown Fresh = Shown();
        const QImage FreshTray = TrayImage();
        Form.reset();

        StartAt(C.Before);
        const TShown Old = Shown();
        ASSERT_NE(Old, Fresh);
        if (C.Hidden)
            ClickButton(Form->Button2);
        Clock = C.After;
        Form->Timer2->Fire();
        FinishAnimation();
        EXPECT_EQ(Shown(), Fresh);
        EXPECT_EQ(TrayImage(), FreshTray);
        EXPECT_EQ(Form->isVisible(), !C.Hidden);
        // The next hour of the same day changes nothing.
        Clock = C.After + 1 / 24.0;
        Form->Timer2->Fire();
        FinishAnimation();
        EXPECT_EQ(Shown(), Fresh);
        Form.reset();
    }
}

TEST_F(HourlyRefreshTest, ADayTheUserChoseStaysChosen) {
    enum TChoice { AnotherDay, AnotherMonth };
    const struct {
        const char *Case;
        bool Hidden;
        TChoice Choice;
    } Cases[] = {
        {"another day of the month, shown", false, AnotherDay},
        {"another day of the month, hidden", true, AnotherDay},
        {"another month, shown", false, AnotherMonth},
        {"another month, hidden", true, AnotherMonth},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Case);
        StartAt(At(2000, 2, 14, 23, 30));
        if (C.Choice == AnotherDay)
            ClickDay(10);
        else
            ChooseMonth(2000, 5);
        FinishAnimation();
        const TShown Chosen = Shown();
        const QImage TrayBefore = TrayImage();
        if (C.Hidden)
            ClickButton(Form->Button2);
        Form->Timer2->Fire(); // while hidden the tray icon takes the chosen day's phase
        FinishAnimation();
        const QImage TrayOfChosenDay = TrayImage();
        Clock = At(2000, 2, 15, 0, 30);
        Form->Timer2->Fire();
        FinishAnimation();
        EXPECT_EQ(Shown(), Chosen);
        EXPECT_EQ(TrayImage(), C.Hidden ? TrayOfChosenDay : TrayBefore);
        Form.reset();
    }
}
// The first start has no preferences file, and its message box is open while the window is
// still being made; the timers run meanwhile, and the tray menu can be used. Left open over
// midnight, none of them touches the unfinished window; once it is complete, the next hourly
// refresh brings it to the new day as a start on that day shows it.
TEST_F(HourlyRefreshTest, AStartMessageOpenOverMidnightLeavesTheUnfinishedWindowAlone) {
    SetClock([this] { return Clock; });
    Clock = At(2024, 3, 31, 3, 0);
    Form = std::make_unique<TForm1>();
    FinishAnimation();
    const TShown Fresh = Shown();
    const QImage FreshTray = TrayImage();
    Form.reset();
    Messages.clear();

    Clock = At(2024, 3, 30, 23, 0);
    int Boxes = 0;
    SetMessageHandler([this, &Boxes](const TMessageText &M) {
        Messages << M.Text;
        if (Boxes++ > 0)
            return;
        TForm1 *Starting = nullptr;
        for (QWidget *W : QApplication::topLevelWidgets())
            if (auto *F = dynamic_cast<TForm1 *>(W))
                Starting = F;
        ASSERT_NE(Starting, nullptr);
        for (const TDateTime Hour :
             {At(2024, 3, 30, 23, 59), At(2024, 3, 31, 1, 0), At(2024, 3, 31, 2, 0)}) {
            Clock = Hour;
            for (TTimer *Timer :
                 {Starting->Timer1, Starting->Timer2, Starting->Timer3, Starting->Timer4})
                Timer->Fire();
        }
        Starting->Open1->Click();
        Starting->Close1->Click();
    });
    Form = std::make_unique<TForm1>();
    App.SetMainForm(Form.get());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    EXPECT_EQ(Messages, QStringList{"An error occurred while loading preferences"});
    // The window is as a start on the day before shows it.
    EXPECT_EQ(Form->QvCalendar->Day(), 30);
    EXPECT_TRUE(Form->Timer3->Enabled());
    EXPECT_TRUE(Form->isVisible());
    Clock = At(2024, 3, 31, 3, 0);
    Form->Timer2->Fire();
    FinishAnimation();
    EXPECT_EQ(Shown(), Fresh);
    EXPECT_EQ(TrayImage(), FreshTray);
    EXPECT_EQ(Boxes, 1);
}
} // namespace
