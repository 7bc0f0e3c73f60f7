// The shell layer, the popup menu and the input readers.
#include "TrayFixture.h"
#include "tray/QtShell.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTest>
#include <algorithm>
#include <memory>
#include <ostream>

// Each scope's end must bring back the shell that was current before it: first Outer, then the Qt
// shell.
TEST(CurrentShell, RecordingShellReplacesTheQtShellWhileItLives) {
    EXPECT_EQ(&CurrentShell(), &QtShell());
    {
        TRecordingShell Outer;
        EXPECT_EQ(&CurrentShell(), &Outer);
        {
            TRecordingShell Inner;
            EXPECT_EQ(&CurrentShell(), &Inner);
            TNotifyIconData Data;
            // The call goes to the current shell, here Inner, which answers its Result, true by
            // default. It is not passed on, so Outer records nothing.
            EXPECT_TRUE(Shell_NotifyIcon(NIM_ADD, Data));
            EXPECT_EQ(Inner.Calls.size(), 1u);
            EXPECT_TRUE(Outer.Calls.empty());
        }
        EXPECT_EQ(&CurrentShell(), &Outer);
    }
    EXPECT_EQ(&CurrentShell(), &QtShell());
}

// Goes through three states in order: a live window without a record, a live window with one, and
// a record whose window is gone. The middle one alone gets the message.
TEST(RecordingShell, DeliversOnlyToLiveWindowsItHasARecordFor) {
    TRecordingShell Shell;
    TMessage Got;
    auto Window = std::make_unique<TMessageWindow>([&](TMessage &M) { Got = M; });
    const uintptr_t Wnd = Window->Handle();
    EXPECT_FALSE(Shell.SendMouseMessage(Wnd, WM_LBUTTONDOWN)); // no record names it yet

    TNotifyIconData Data;
    Data.hWnd = Wnd;
    Data.uID = 3;
    // The number returns as the message's Msg, the icon's id as its WParam and the mouse message
    // as its LParam.
    Data.uCallbackMessage = 0x0900;
    Shell.NotifyIcon(NIM_ADD, Data);
    EXPECT_TRUE(Shell.SendMouseMessage(Wnd, WM_RBUTTONUP));
    EXPECT_EQ(Got.Msg, 0x0900u);
    EXPECT_EQ(Got.WParam, 3u);
    EXPECT_EQ(Got.LParam, static_cast<intptr_t>(WM_RBUTTONUP));

    Window.reset();
    // The handle's value outlives the window but no longer leads to one, so delivery fails
    // although the record is still there. CallsFor reads the records alone and still finds the one
    // call.
    EXPECT_FALSE(Shell.SendMouseMessage(Wnd, WM_LBUTTONDOWN));
    EXPECT_EQ(Shell.CallsFor(Wnd).size(), 1u);
}

// Offscreen there is no notification area: the Qt shell answers false for the add but keeps
// the icon, hidden, for when one appears; the component's flag follows the request.
class QtShellTest : public testing::Test {
protected:
    QtShellTest() {
        TPopupMenu::SetPopupHook([](TPopupMenu &, QPoint) {});
    }
    // The hook is shared by all menus, so it must be cleared for later tests that open a real
    // menu.
    ~QtShellTest() override { TPopupMenu::SetPopupHook({}); }
};

// An XEmbed tray's tip shows the description as its second line.
TEST_F(QtShellTest, TheTipsSecondLineIsTheDescription) {
    TTrayIcon Tray(nullptr, true);
    Tray.SetHint("Lunaro 2.0");
    Tray.SetShowHint(true);
    Tray.SetDescription("Full moon, 100 % lit");
    Tray.Loaded();
    // The shell's icon is looked up by the component's window handle and its icon id, 1.
    QSystemTrayIcon *Icon = QtShellTrayIcon(Tray.IconData().hWnd, 1);
    ASSERT_NE(Icon, nullptr);
    EXPECT_EQ(Icon->toolTip(), "Lunaro 2.0\nFull moon, 100 % lit");
    Tray.SetDescription("Waning gibbous, 99 % lit");
    // SetDescription changes the component alone; the shell's icon gets the text with ModifyIcon.
    // SetShowHint below needs no such call.
    EXPECT_EQ(Icon->toolTip(), "Lunaro 2.0\nFull moon, 100 % lit") << "until the next call";
    Tray.ModifyIcon();
    EXPECT_EQ(Icon->toolTip(), "Lunaro 2.0\nWaning gibbous, 99 % lit");
    Tray.SetShowHint(false);
    EXPECT_EQ(Icon->toolTip(), "");
}

TEST_F(QtShellTest, AddWithoutNotificationAreaAnswersFalseAndKeepsTheIcon) {
    // The test rests on there being no notification area; with one, the answers below would
    // differ.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    TTrayIcon Tray(nullptr, true);
    Tray.SetHint("Lunaro 2.0");
    Tray.SetShowHint(true);
    Tray.Loaded();
    // The flag is true although the shell answered false for the add.
    EXPECT_TRUE(Tray.IconVisible());
    EXPECT_FALSE(Tray.AddIcon()); // already kept

    QSystemTrayIcon *Icon = QtShellTrayIcon(Tray.IconData().hWnd, 1);
    ASSERT_NE(Icon, nullptr);
    EXPECT_FALSE(Icon->isVisible());
    EXPECT_EQ(Icon->toolTip(), "Lunaro 2.0");
    // Changing the kept icon succeeds even while it is hidden, and SetHint reaches it without a
    // further call.
    EXPECT_TRUE(Tray.ModifyIcon());
    Tray.SetHint("Full moon");
    EXPECT_EQ(Icon->toolTip(), "Full moon");

    EXPECT_TRUE(Tray.DeleteIcon());
    EXPECT_EQ(QtShellTrayIcon(Tray.IconData().hWnd, 1), nullptr);
    // With the icon gone there is nothing left to delete or change, so both calls answer false.
    EXPECT_FALSE(Tray.DeleteIcon());
    EXPECT_FALSE(Tray.ModifyIcon());
}

// Panels ask for 16, 22, 24, 32 and 48 pixels: the icon has each size, a size the picture has
// as it is, whole multiples of a small picture with sharp pixels, the others scaled smoothly.
TEST_F(QtShellTest, TheIconHasTheSizesPanelsAskFor) {
    // Squares of one pixel in two colours show up any smoothing. The plain red picture of 24
    // pixels tells which of the two a scaled size was made from.
    QImage Checker(16, 16, QImage::Format_ARGB32);
    for (int Y = 0; Y < 16; ++Y)
        for (int X = 0; X < 16; ++X)
            Checker.setPixel(X, Y, (X + Y) % 2 ? qRgb(255, 255, 0) : qRgb(0, 0, 128));
    QImage Own24(24, 24, QImage::Format_ARGB32);
    Own24.fill(Qt::red);
    QIcon Picture(QPixmap::fromImage(Checker));
    Picture.addPixmap(QPixmap::fromImage(Own24));

    TTrayIcon Tray;
    Tray.SetIcon(Picture);
    Tray.SetIconVisible(true);
    QSystemTrayIcon *Icon = QtShellTrayIcon(Tray.IconData().hWnd, 1);
    ASSERT_NE(Icon, nullptr);
    QList<int> Sizes;
    for (const QSize &S : Icon->icon().availableSizes())
        Sizes << S.width();
    // Sorted so that the test does not depend on the order in which the icon lists its sizes.
    std::sort(Sizes.begin(), Sizes.end());
    EXPECT_EQ(Sizes, QList<int>({16, 22, 24, 32, 48}));

    // Icon is captured by reference, so after each new lookup below the lambda reads the new icon.
    // The ratio 1.0 keeps the pixmap at S by S pixels on any display.
    auto Image = [&](int S) { return Icon->icon().pixmap(QSize(S, S), 1.0).toImage(); };
    EXPECT_EQ(Image(16).convertToFormat(QImage::Format_ARGB32), Checker);
    EXPECT_EQ(Image(24).convertToFormat(QImage::Format_ARGB32), Own24);
    // 32 px from the 24 px picture (the nearest larger one is none: the largest serves).
    EXPECT_EQ(Image(32).pixel(16, 16), qRgb(255, 0, 0));
    // 22 px from the 24 px picture too, the nearest larger one.
    EXPECT_EQ(Image(22).pixel(11, 11), qRgb(255, 0, 0));

    // A picture of 16 px only: 32 and 48 keep its squares sharp, 22 and 24 are smoothed.
    Tray.SetIcon(QIcon(QPixmap::fromImage(Checker)));
    // Hiding and showing the icon hands the new picture to the shell. Icon is then looked up
    // again, since the old pointer belongs to the icon that was taken away.
    Tray.SetIconVisible(false);
    Tray.SetIconVisible(true);
    Icon = QtShellTrayIcon(Tray.IconData().hWnd, 1);
    ASSERT_NE(Icon, nullptr);
    for (int S : {32, 48}) {
        const QImage Big = Image(S);
        // The factor is 2 for 32 and 3 for 48. At 48, pixel (47, 5) must equal pixel (15, 1) of
        // the small picture.
        const int F = S / 16;
        bool Sharp = true;
        for (int Y = 0; Y < S; ++Y)
            for (int X = 0; X < S; ++X)
                Sharp = Sharp && Big.pixel(X, Y) == Checker.pixel(X / F, Y / F);
        EXPECT_TRUE(Sharp) << S << " px";
    }
    const QImage Smooth = Image(24);
    EXPECT_EQ(Smooth.size(), QSize(24, 24));
    // 24 is one and a half times 16, so the squares cannot all grow by the same whole number.
    // Smoothing mixes the two colours into further ones, which the set counts.
    QSet<QRgb> Colours;
    for (int Y = 0; Y < 24; ++Y)
        for (int X = 0; X < 24; ++X)
            Colours.insert(Smooth.pixel(X, Y));
    EXPECT_GT(Colours.size(), 2) << "24 px is blended, not blocks of two colours";

    // And an icon without a picture still takes its place.
    Tray.SetIcon(QIcon());
    Tray.SetIconVisible(false);
    Tray.SetIconVisible(true);
    Icon = QtShellTrayIcon(Tray.IconData().hWnd, 1);
    ASSERT_NE(Icon, nullptr);
    // The five sizes are there even without a picture, and the middle of the 16 pixel one is fully
    // transparent.
    EXPECT_EQ(Icon->icon().availableSizes().size(), 5);
    EXPECT_EQ(qAlpha(Image(16).pixel(8, 8)), 0);
}

TEST_F(QtShellTest, UnknownWindowIsRefused) {
    TNotifyIconData Data;
    Data.cbSize = NotifyIconDataSize;
    // No window has this handle, so adding is refused and no icon is kept; changing and deleting
    // then find nothing. The 7 below is none of these three messages and is refused as well.
    Data.hWnd = 0x1234;
    Data.uID = 1;
    EXPECT_FALSE(QtShell().NotifyIcon(NIM_ADD, Data));
    EXPECT_EQ(QtShellTrayIcon(0x1234, 1), nullptr);
    EXPECT_FALSE(QtShell().NotifyIcon(NIM_MODIFY, Data));
    EXPECT_FALSE(QtShell().NotifyIcon(NIM_DELETE, Data));
    EXPECT_FALSE(QtShell().NotifyIcon(7, Data));
}

struct ActivationCase {
    const char *Name;
    QSystemTrayIcon::ActivationReason Reason;
    QStringList Events;
};

void PrintTo(const ActivationCase &C, std::ostream *Out) {
    *Out << C.Name;
}

class QtShellActivationTest : public QtShellTest,
                              public testing::WithParamInterface<ActivationCase> {};

// Qt reports activations; the shell posts each as the press and release the component expects.
TEST_P(QtShellActivationTest, ActivationArrivesAsPressAndRelease) {
    TTrayIcon Tray;
    QStringList Events;
    Tray.OnMouseDown = [&](QObject *, TMouseButton B, TShiftState, int, int) {
        // The button is logged as its number: 0 for left, 1 for right, 2 for middle.
        Events << QString("down %1").arg(int(B));
    };
    Tray.OnMouseUp = [&](QObject *, TMouseButton B, TShiftState, int, int) {
        Events << QString("up %1").arg(int(B));
    };
    Tray.OnClick = [&](QObject *) { Events << "click"; };
    Tray.OnDblClick = [&](QObject *) { Events << "dblclick"; };
    Tray.SetIconVisible(true);
    QSystemTrayIcon *Icon = QtShellTrayIcon(Tray.IconData().hWnd, 1);
    ASSERT_NE(Icon, nullptr);

    // Emitting the signal by hand takes the place of a real notification area, which is absent
    // offscreen.
    emit Icon->activated(GetParam().Reason);
    EXPECT_TRUE(Events.isEmpty()); // posted, not sent
    // Runs the event loop once, which delivers the posted messages to the component's window.
    QCoreApplication::processEvents();
    EXPECT_EQ(Events, GetParam().Events);
}

// A double click comes as "dblclick" and a release without a press before it, so it brings neither
// "down" nor "click". An unknown reason posts nothing that reaches the events.
INSTANTIATE_TEST_SUITE_P(
    Reasons, QtShellActivationTest,
    testing::Values(
        ActivationCase{"Trigger", QSystemTrayIcon::Trigger, {"down 0", "click", "up 0"}},
        ActivationCase{"Context", QSystemTrayIcon::Context, {"down 1", "up 1"}},
        ActivationCase{"DoubleClick", QSystemTrayIcon::DoubleClick, {"dblclick", "up 0"}},
        ActivationCase{"MiddleClick", QSystemTrayIcon::MiddleClick, {"down 2", "up 2"}},
        ActivationCase{"Unknown", QSystemTrayIcon::Unknown, {}}),
    [](const testing::TestParamInfo<ActivationCase> &Info) {
        return std::string(Info.param.Name);
    });

// The component is destroyed between the posting and the delivery, so the waiting messages must
// find no window. QPointer turns null when its object is deleted, which lets the last check see
// that the icon went too.
TEST_F(QtShellTest, ActivationAfterTheComponentIsGoneIsDropped) {
    auto Tray = std::make_unique<TTrayIcon>();
    bool Clicked = false;
    Tray->OnClick = [&](QObject *) { Clicked = true; };
    Tray->SetIconVisible(true);
    QPointer<QSystemTrayIcon> Icon = QtShellTrayIcon(Tray->IconData().hWnd, 1);
    ASSERT_TRUE(Icon);
    emit Icon->activated(QSystemTrayIcon::Trigger);
    Tray.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Clicked);
    EXPECT_FALSE(Icon); // deleted with the icon
}

TEST(PopupMenu, ItemsRunTheirHandlerWithTheItemAsSender) {
    TPopupMenu Menu;
    QObject *Sender = nullptr;
    int Clicks = 0;
    TMenuItem *Open = Menu.Add("Open1", "Open", [&](QObject *S) {
        Sender = S;
        ++Clicks;
    });
    // The caption "-" makes a separator, which counts as an item and has an action of its own in
    // the menu.
    TMenuItem *N1 = Menu.Add("N1", "-");
    TMenuItem *Close = Menu.Add("Close1", "Exit");
    ASSERT_EQ(Menu.Count(), 3);
    EXPECT_EQ(Menu.Items(0), Open);
    EXPECT_EQ(Open->objectName(), "Open1");
    EXPECT_TRUE(N1->IsSeparator());
    EXPECT_TRUE(N1->Action()->isSeparator());
    EXPECT_EQ(Close->Action()->text(), "Exit");
    EXPECT_EQ(Menu.Menu()->actions().size(), 3);

    Open->Action()->trigger();
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Sender, Open);
    Close->Action()->trigger(); // no handler: nothing happens
    EXPECT_EQ(Clicks, 1);
}

// No popup hook is set here, so the real menu opens. It may become visible after Popup has
// returned, hence the wait of up to two seconds.
TEST(PopupMenu, PopupOpensTheMenuAtThePointWithoutBlocking) {
    TPopupMenu Menu;
    Menu.Add("Open1", "Open");
    Menu.Popup(40, 50);
    EXPECT_EQ(Menu.PopupPoint(), QPoint(40, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Menu.Menu()->isVisible(); }, 2000));
    EXPECT_EQ(Menu.Menu()->pos(), QPoint(40, 50));
    // Closed again so that no open menu is left for the tests that follow.
    Menu.Menu()->hide();
}

TEST(Input, SeamsReplaceTheRealState) {
    // A key that is down gives a negative number, so callers test the sign. An empty source, as
    // set below, brings back the real keyboard.
    SetKeyStateSource([](int Key) { return Key == VK_SHIFT ? KeyDownState : int16_t{0}; });
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    SetKeyStateSource({});
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0); // no key is down offscreen

    QPoint P;
    // An empty optional stands for a cursor that cannot be read, and GetCursorPos then answers
    // false.
    SetCursorPosSource([] { return std::optional<QPoint>(); });
    EXPECT_FALSE(GetCursorPos(P));
    SetCursorPosSource([] { return std::optional<QPoint>(QPoint(3, 4)); });
    EXPECT_TRUE(GetCursorPos(P));
    EXPECT_EQ(P, QPoint(3, 4));
    // Without a source the position comes from Qt's own cursor, which the next line moves.
    SetCursorPosSource({});
    QCursor::setPos(300, 40);
    EXPECT_TRUE(GetCursorPos(P));
    EXPECT_EQ(P, QPoint(300, 40));
}

TEST(Input, ShiftStateIsASetOfFlags) {
    TShiftState S = ssShift | ssCtrl;
    EXPECT_TRUE(S.Contains(ssShift));
    EXPECT_TRUE(S.Contains(ssCtrl));
    EXPECT_FALSE(S.Contains(ssAlt));
    S |= ssLeft;
    EXPECT_EQ(S, ssShift | ssCtrl | ssLeft);
    // S contains ssLeft but is not equal to it: equality compares the whole set.
    EXPECT_NE(S, TShiftState(ssLeft));
    EXPECT_TRUE(TShiftState().Empty());
}
