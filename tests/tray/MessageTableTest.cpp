// The hidden window's procedure: the shell's mouse messages become events, clicks and popups.
#include "TrayFixture.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

namespace {
QString ButtonName(TMouseButton B) {
    switch (B) {
    case mbLeft:
        return "L";
    case mbRight:
        return "R";
    case mbMiddle:
        return "M";
    }
    return "?";
}

// The table's order sets the order of the letters, whatever order the flags were added in: keys in
// capitals, then buttons in small letters. Ctrl with the left button gives "Cl", and an empty set
// gives an empty string.
QString ShiftName(TShiftState S) {
    QString R;
    const std::pair<TShiftStateFlag, const char *> Flags[] = {{ssShift, "S"}, {ssAlt, "A"},
                                                              {ssCtrl, "C"},  {ssLeft, "l"},
                                                              {ssRight, "r"}, {ssMiddle, "m"}};
    for (const auto &[Flag, Name] : Flags)
        if (S.Contains(Flag))
            R += Name;
    return R;
}
} // namespace

// A loaded, visible component whose events and popups are written to one log.
class MessageTableTest : public TrayFixture {
protected:
    MessageTableTest() : Tray(nullptr, true) {
        Tray.SetPopupMenu(&Menu);
        Tray.Loaded();
        Tray.OnClick = [this](QObject *Sender) { Log("click", Sender); };
        Tray.OnDblClick = [this](QObject *Sender) { Log("dblclick", Sender); };
        Tray.OnMouseDown = [this](QObject *Sender, TMouseButton B, TShiftState S, int X, int Y) {
            // The two-argument arg fills %1 and %2 in one go; each later arg fills the lowest
            // marker left, so X lands in %3 and Y in %4.
            Log(QString("down %1 %2 %3,%4").arg(ButtonName(B), ShiftName(S)).arg(X).arg(Y), Sender);
        };
        Tray.OnMouseUp = [this](QObject *Sender, TMouseButton B, TShiftState S, int X, int Y) {
            Log(QString("up %1 %2 %3,%4").arg(ButtonName(B), ShiftName(S)).arg(X).arg(Y), Sender);
        };
        Tray.OnMouseMove = [this](QObject *Sender, TShiftState S, int X, int Y) {
            Log(QString("move %1 %2,%3").arg(ShiftName(S)).arg(X).arg(Y), Sender);
        };
        // A popup is noted twice: in Events, to check its place among the other events, and in
        // Popups, to check its details. PopupComponent is read inside the hook, so the record
        // holds its value at the moment of opening.
        TPopupMenu::SetPopupHook([this](TPopupMenu &M, QPoint P) {
            Events << QString("popup %1,%2").arg(P.x()).arg(P.y());
            Popups.push_back({&M, M.PopupComponent, P});
        });
    }

    // A wrong sender changes the entry's text, so each comparison with the expected log checks the
    // sender too.
    void Log(const QString &Event, QObject *Sender) {
        Events << (Sender == &Tray ? Event : Event + " (wrong sender)");
    }

    // Delivers the mouse messages as the shell does.
    void Deliver(const std::vector<uint32_t> &Messages) {
        // A failed ASSERT leaves Deliver but not the test that called it, which goes on with the
        // messages delivered so far.
        for (uint32_t M : Messages)
            ASSERT_TRUE(Shell.SendMouseMessage(Tray.IconData().hWnd, M));
    }

    // Members are destroyed in reverse order, so Tray goes before the menu it points to.
    TPopupMenu Menu;
    TTrayIcon Tray;
    QStringList Events;
};

struct MessageCase {
    const char *Name;
    bool LeftPopup;
    std::vector<uint32_t> Messages;
    QStringList Events;
};

// Google Test finds this overload by its argument and uses it to print the parameter; without it
// the output would show the raw bytes of the struct.
void PrintTo(const MessageCase &C, std::ostream *Out) {
    *Out << C.Name;
}

class MessageSequenceTest : public MessageTableTest,
                            public testing::WithParamInterface<MessageCase> {};

// The cursor is at (1200, 10) and no key is down.
TEST_P(MessageSequenceTest, FiresTheEventsInOrder) {
    const MessageCase &C = GetParam();
    Tray.SetLeftPopup(C.LeftPopup);
    Deliver(C.Messages);
    EXPECT_EQ(Events, C.Events);
    // Holds for each row of the table, since a row with a left press also has the left release
    // that ends it.
    EXPECT_FALSE(Tray.ClickPending());
}

// In a left click the popup comes between "down" and "click", and "click" comes before "up". The
// entry "move  1200,10" has two spaces because the flags between them are empty. The row names
// become part of the test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Messages, MessageSequenceTest,
    testing::Values(MessageCase{"LeftClick",
                                false,
                                {WM_LBUTTONDOWN, WM_LBUTTONUP},
                                {"down L l 1200,10", "click", "up L l 1200,10"}},
                    MessageCase{"LeftClickWithLeftPopup",
                                true,
                                {WM_LBUTTONDOWN, WM_LBUTTONUP},
                                {"down L l 1200,10", "popup 1200,10", "click", "up L l 1200,10"}},
                    // As the shell reports a double click: down, up, dblclk, up. The second release
                    // fires no click, since no press came before it.
                    MessageCase{"LeftDoubleClick",
                                false,
                                {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
                                {"down L l 1200,10", "click", "up L l 1200,10", "dblclick",
                                 "up L l 1200,10"}},
                    MessageCase{"RightClickOpensTheMenuWithoutLeftPopup",
                                false,
                                {WM_RBUTTONDOWN, WM_RBUTTONUP},
                                {"down R r 1200,10", "popup 1200,10", "up R r 1200,10"}},
                    MessageCase{"RightClickWithLeftPopup",
                                true,
                                {WM_RBUTTONDOWN, WM_RBUTTONUP},
                                {"down R r 1200,10", "popup 1200,10", "up R r 1200,10"}},
                    MessageCase{"MiddleClickFiresNoClick",
                                true,
                                {WM_MBUTTONDOWN, WM_MBUTTONUP},
                                {"down M m 1200,10", "up M m 1200,10"}},
                    MessageCase{"RightAndMiddleDoubleClicks",
                                false,
                                {WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK},
                                {"dblclick", "dblclick"}},
                    MessageCase{"ReleaseWithoutPress", false, {WM_LBUTTONUP}, {"up L l 1200,10"}},
                    MessageCase{"Move", false, {WM_MOUSEMOVE}, {"move  1200,10"}},
                    MessageCase{"OtherMouseMessages", true, {0x020A, 0x0000, 0x0400}, {}}),
    [](const testing::TestParamInfo<MessageCase> &Info) { return std::string(Info.param.Name); });

// A left press opens the pending state. Releases of the other buttons leave it alone, and the left
// release ends it and fires the one click.
TEST_F(MessageTableTest, ClickIsPendingBetweenPressAndRelease) {
    Deliver({WM_LBUTTONDOWN});
    EXPECT_TRUE(Tray.ClickPending());
    Deliver({WM_RBUTTONUP, WM_MBUTTONUP});
    EXPECT_TRUE(Tray.ClickPending());
    Deliver({WM_LBUTTONUP});
    EXPECT_FALSE(Tray.ClickPending());
    // filter matches any part of an entry, so "dblclick" would count as well; no double click is
    // delivered here.
    EXPECT_EQ(Events.filter("click").size(), 1);
}

// The cursor moves between the two presses, so a position kept from the first one would show up in
// the second popup.
TEST_F(MessageTableTest, ThePopupNamesTheComponentAndUsesTheCursorOfTheMoment) {
    Tray.SetLeftPopup(true);
    Cursor = QPoint(5, 7);
    Deliver({WM_LBUTTONDOWN});
    Cursor = QPoint(640, 3);
    Deliver({WM_RBUTTONDOWN});
    // ASSERT and not EXPECT, because the lines below index Popups.
    ASSERT_EQ(Popups.size(), 2u);
    EXPECT_EQ(Popups[0].Menu, &Menu);
    EXPECT_EQ(Popups[0].Component, &Tray);
    EXPECT_EQ(Popups[0].Position, QPoint(5, 7));
    EXPECT_EQ(Popups[1].Position, QPoint(640, 3));
    EXPECT_EQ(Menu.PopupComponent, &Tray);
}

// With AutoPopup off the menu is left untouched: it does not open, and its PopupComponent stays
// null.
TEST_F(MessageTableTest, MenuWithoutAutoPopupOpensOnNeitherButton) {
    Tray.SetLeftPopup(true);
    Menu.AutoPopup = false;
    Deliver({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP});
    EXPECT_TRUE(Popups.empty());
    EXPECT_EQ(Events.filter("click").size(), 1); // the events still fire
    EXPECT_EQ(Menu.PopupComponent, nullptr);
}

TEST_F(MessageTableTest, UnreadableCursorOpensNoMenu) {
    // An empty Cursor makes the position unreadable. The press must still be logged; the filter
    // below leaves its coordinates unchecked.
    Cursor.reset();
    Deliver({WM_RBUTTONDOWN});
    EXPECT_TRUE(Popups.empty());
    EXPECT_EQ(Events.filter("down R").size(), 1);
}

TEST_F(MessageTableTest, NoMenuAttachedOpensNothing) {
    Tray.SetPopupMenu(nullptr);
    // LeftPopup is on so that either button would open a menu if one were attached.
    Tray.SetLeftPopup(true);
    Deliver({WM_LBUTTONDOWN, WM_RBUTTONDOWN});
    EXPECT_TRUE(Popups.empty());
}

// Stands outside the fixture because the menu has to die before the component, and so sets up its
// own shell and popup hook. The component must notice the loss by itself: PopupMenu answers null
// after the reset.
TEST(MessageTableMenuLifetime, DestroyedMenuIsNotUsed) {
    TRecordingShell Shell;
    std::vector<QPoint> Popups;
    TPopupMenu::SetPopupHook([&](TPopupMenu &, QPoint P) { Popups.push_back(P); });
    TTrayIcon Tray;
    auto Menu = std::make_unique<TPopupMenu>();
    Tray.SetPopupMenu(Menu.get());
    Tray.SetIconVisible(true);
    Menu.reset();
    EXPECT_EQ(Tray.PopupMenu(), nullptr);
    // True shows that the message reached the window, so the empty Popups below is not due to a
    // lost delivery.
    EXPECT_TRUE(Shell.SendMouseMessage(Tray.IconData().hWnd, WM_RBUTTONDOWN));
    EXPECT_TRUE(Popups.empty());
    // The hook refers to the local Popups and must be gone before the test returns.
    TPopupMenu::SetPopupHook({});
}

struct ShiftCase {
    const char *Name;
    std::vector<int> Keys;
    QString Shift;
};

// Quoted, so that the empty string of a case without flags can be seen.
void PrintTo(const ShiftCase &C, std::ostream *Out) {
    *Out << '"' << C.Shift.toStdString() << '"';
}

class ShiftStateTest : public MessageTableTest, public testing::WithParamInterface<ShiftCase> {};

// The keyboard state is read when the message is handled and joins the button's flag.
TEST_P(ShiftStateTest, KeysDownJoinTheButtonFlag) {
    KeysDown = GetParam().Keys;
    Deliver({WM_LBUTTONDOWN, WM_MOUSEMOVE});
    ASSERT_EQ(Events.size(), 2);
    // With Ctrl down the entries read "down L Cl 1200,10" and "move C 1200,10": the button's flag
    // belongs to the press and is not carried over to the move.
    EXPECT_EQ(Events[0], QString("down L %1l 1200,10").arg(GetParam().Shift));
    EXPECT_EQ(Events[1], QString("move %1 1200,10").arg(GetParam().Shift));
}

// AllThree lists Shift, Ctrl, Alt but expects "SAC", the order of ShiftName's table.
// MouseButtonsOnly shows that mouse buttons held down add no flag; the flag comes from the
// message.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShiftStateTest,
    testing::Values(ShiftCase{"NoKey", {}, ""}, ShiftCase{"Shift", {VK_SHIFT}, "S"},
                    ShiftCase{"Control", {VK_CONTROL}, "C"}, ShiftCase{"Alt", {VK_MENU}, "A"},
                    ShiftCase{"AllThree", {VK_SHIFT, VK_CONTROL, VK_MENU}, "SAC"},
                    ShiftCase{"MouseButtonsOnly", {VK_LBUTTON, VK_RBUTTON}, ""}),
    [](const testing::TestParamInfo<ShiftCase> &Info) { return std::string(Info.param.Name); });
