// Hiding to the notification area, opening from it, the Exit commands and the hourly refresh.
#include "PlaceFixture.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace {
using TrayBehaviourTest = PlaceFixture;

TEST_F(TrayBehaviourTest, TrayIconAndMenuSettings) {
    EXPECT_EQ(Form->Traymoon->Hint(), "Lunaro 2.0");
    EXPECT_EQ(TipText(Form->Traymoon->IconData()), "Lunaro 2.0");
    EXPECT_TRUE(Form->Traymoon->ShowHint());
    EXPECT_TRUE(Form->Traymoon->IconVisible());
    EXPECT_TRUE(Form->Traymoon->LeftPopup());
    EXPECT_TRUE(Form->Traymoon->StartMinimized());
    EXPECT_EQ(Form->Traymoon->PopupMenu(), Form->PopupMenu1);
    ASSERT_EQ(Form->PopupMenu1->Count(), 3);
    EXPECT_EQ(Form->PopupMenu1->Items(0), Form->Open1);
    EXPECT_EQ(Form->Open1->Caption(), "Open");
    EXPECT_TRUE(Form->PopupMenu1->Items(1)->IsSeparator());
    EXPECT_EQ(Form->PopupMenu1->Items(2), Form->Close1);
    EXPECT_EQ(Form->Close1->Caption(), "Exit");
    EXPECT_EQ(Form->Timer2->Interval(), 3600000);
    EXPECT_TRUE(Form->Timer2->Running());
    EXPECT_EQ(Form->HiddenToTray, 0);
}

TEST_F(TrayBehaviourTest, HideLeavesOnlyTheIcon) {
    const size_t Deletes = ShellCalls(Form->Traymoon, NIM_DELETE);
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    EXPECT_EQ(Form->HiddenToTray, 1);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_TRUE(VisibleFlag(Form)); // shows again as it was
    EXPECT_FALSE(App.WindowVisible());
    EXPECT_FALSE(App.ShowMainForm);
    EXPECT_TRUE(Form->Traymoon->IconVisible());
    EXPECT_EQ(ShellCalls(Form->Traymoon, NIM_DELETE), Deletes);
}

// Hide, an hour, Open: the hourly refresh while hidden recomputes the phase display and the
// icon, the animation's end leaves the window hidden, and Open brings it back unchanged.
TEST_F(TrayBehaviourTest, HideThenAnHourThenOpen) {
    FinishAnimation();
    const QString Place = Form->latlong->Caption();
    const QString NewMoon = Form->newmoon->Caption();
    const int Lat1 = Form->ListLat1->ItemIndex();
    const int Picture = Form->CurrentPicture;
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    ASSERT_EQ(Form->HiddenToTray, 1);

    const size_t AddsBefore = ShellCalls(Form->Traymoon, NIM_ADD);
    Form->uppgang->SetCaption(QStringLiteral("stale"));
    Form->Timer2->Fire();
    EXPECT_GT(ShellCalls(Form->Traymoon, NIM_ADD), AddsBefore); // the icon shown anew
    EXPECT_EQ(Form->uppgang->Caption(), TForm1::FormatRiseSet(Form->QvCalendar->MoonRise()));
    EXPECT_TRUE(Form->Timer1->Enabled());
    FinishAnimation();
    EXPECT_EQ(Form->CurrentPicture, Picture); // the same selected day
    EXPECT_FALSE(Form->isVisible());
    EXPECT_FALSE(App.WindowVisible());

    // "Open" from the tray menu, as the user opens it with the icon.
    ASSERT_TRUE(Shell->SendMouseMessage(Form->Traymoon->IconData().hWnd, WM_LBUTTONDOWN));
    ASSERT_EQ(Popups.size(), 1u);
    EXPECT_EQ(Popups.back().Menu, Form->PopupMenu1);
    EXPECT_EQ(Popups.back().Position, *Cursor);
    Shell->SendMouseMessage(Form->Traymoon->IconData().hWnd, WM_LBUTTONUP);
    Form->Open1->Action()->trigger();

    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Form->isMinimized());
    EXPECT_TRUE(App.WindowVisible());
    EXPECT_EQ(Form->HiddenToTray, 0);
    EXPECT_EQ(Form->latlong->Caption(), Place);
    EXPECT_EQ(Form->newmoon->Caption(), NewMoon);
    EXPECT_EQ(Form->ListLat1->ItemIndex(), Lat1);
    EXPECT_TRUE(Form->map->isVisible());
    EXPECT_TRUE(Form->ListLat1->isVisible());

    // Shown again, the hourly refresh neither hides the window nor changes the icon.
    const size_t AddsShown = ShellCalls(Form->Traymoon, NIM_ADD);
    Form->Timer2->Fire();
    FinishAnimation();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(ShellCalls(Form->Traymoon, NIM_ADD), AddsShown);
}

TEST_F(TrayBehaviourTest, RightPressOpensTheMenuToo) {
    ASSERT_TRUE(Shell->SendMouseMessage(Form->Traymoon->IconData().hWnd, WM_RBUTTONDOWN));
    ASSERT_EQ(Popups.size(), 1u);
    EXPECT_EQ(Popups.back().Menu, Form->PopupMenu1);
}

TEST_F(TrayBehaviourTest, OpenWhileShownEndsInNormalState) {
    Form->Open1->Click();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Form->HiddenToTray, 0);

    Form->showMinimized();
    ASSERT_TRUE(Form->isMinimized());
    Form->Open1->Click();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_FALSE(Form->isMinimized());
    EXPECT_FALSE(Form->isMaximized());
}

// Exit, from the tray menu while hidden or with the button, ends the message loop, and the
// icon leaves the notification area as the window goes.
TEST_F(TrayBehaviourTest, ExitEndsTheProgramAndRemovesTheIcon) {
    struct TCase {
        const char *Name;
        bool Hide;
        std::function<void(TForm1 *)> Exit;
    };
    const TCase Cases[] = {
        {"tray menu while hidden", true, [](TForm1 *F) { F->Close1->Action()->trigger(); }},
        {"Exit button", false, [](TForm1 *F) { QTest::mouseClick(F->Button3, Qt::LeftButton); }},
        {"title bar", false, [](TForm1 *F) { F->close(); }},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        if (!Form) {
            Form = new TForm1;
            App.SetMainForm(Form);
            Form->show();
        }
        if (C.Hide)
            QTest::mouseClick(Form->Button2, Qt::LeftButton);
        const uintptr_t Window = Form->Traymoon->IconData().hWnd;
        bool Ended = false;
        QTimer::singleShot(0, Form, [&] { C.Exit(Form); });
        // A guard in case the window does not end the loop.
        QTimer Guard;
        Guard.setSingleShot(true);
        QObject::connect(&Guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        Guard.start(5000);
        Ended = App.Run() == 0;
        EXPECT_TRUE(Ended);
        EXPECT_FALSE(Form->isVisible());

        const size_t Before = Shell->CallsFor(Window).size();
        delete Form;
        Form = nullptr;
        const auto Calls = Shell->CallsFor(Window);
        ASSERT_EQ(Calls.size(), Before + 1);
        EXPECT_EQ(Calls.back().Message, NIM_DELETE);
    }
}

// The notification area goes away while the window is hidden there: at once the window shows
// minimized, as Hide leaves it without a notification area; Hide works again once it is back.
TEST_F(TrayBehaviourTest, WindowHiddenWhenTheAreaGoesShowsMinimized) {
    FinishAnimation();
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    ASSERT_EQ(Form->HiddenToTray, 1);
    ASSERT_FALSE(Form->isVisible());
    // While the area is there the window stays hidden.
    QTest::qWait(1500);
    EXPECT_EQ(Form->HiddenToTray, 1);
    EXPECT_FALSE(Form->isVisible());

    Shell->SetHasArea(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Form->HiddenToTray == 0; }, 5000));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Form->isMinimized());
    EXPECT_TRUE(App.ShowMainForm);
    EXPECT_TRUE(Form->Traymoon->IconVisible()); // the icon waits for the area
    // The hourly refresh and its animation leave it so.
    Form->Timer2->Fire();
    FinishAnimation();
    EXPECT_TRUE(Form->isMinimized());
    EXPECT_EQ(Form->HiddenToTray, 0);

    Shell->SetHasArea(true);
    Form->showNormal();
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    EXPECT_EQ(Form->HiddenToTray, 1);
    EXPECT_FALSE(Form->isVisible());
    QTest::qWait(1500);
    EXPECT_EQ(Form->HiddenToTray, 1);
}

// Without a notification area a hidden window could not be brought back: Hide minimizes it.
class NoTrayTest : public PlaceFixture {
protected:
    bool ShellAnswers() const override { return false; }
};

TEST_F(NoTrayTest, HideMinimizesInstead) {
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    EXPECT_EQ(Form->HiddenToTray, 0);
    EXPECT_TRUE(Form->isMinimized());
    EXPECT_TRUE(VisibleFlag(Form));
    // The hourly refresh and its animation leave it as it is.
    Form->Timer2->Fire();
    FinishAnimation();
    EXPECT_TRUE(Form->isMinimized());
    EXPECT_EQ(Form->HiddenToTray, 0);
}

// The same on the real Qt shell where the desktop has no notification area (offscreen).
class NoTrayQtShellTest : public PlaceFixture {
protected:
    bool UseRecordingShell() const override { return false; }
};

TEST_F(NoTrayQtShellTest, HideMinimizesInstead) {
    if (QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "this desktop has a notification area";
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    EXPECT_EQ(Form->HiddenToTray, 0);
    EXPECT_TRUE(Form->isMinimized());
}
} // namespace
