// Popup menus: radio items, a menu that belongs to its window, and the grid's context menu from
// the pointer and from the keyboard.
#include "platform/PopupMenu.h"
#include "platform/Grid.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(PopupMenu, RadioItemsExcludeEachOther) {
    TPopupMenu Menu;
    std::vector<QObject *> Clicked;
    auto Record = [&](QObject *Sender) { Clicked.push_back(Sender); };
    TMenuItem *A = Menu.Add(QStringLiteral("A"), QStringLiteral("a"), Record);
    Menu.Add(QStringLiteral("N"), QStringLiteral("-"));
    TMenuItem *B = Menu.Add(QStringLiteral("B"), QStringLiteral("b"), Record);
    TMenuItem *C = Menu.Add(QStringLiteral("C"), QStringLiteral("c"), Record);
    A->SetRadioItem(true);
    B->SetRadioItem(true);
    EXPECT_TRUE(A->RadioItem());
    EXPECT_FALSE(C->RadioItem());
    EXPECT_FALSE(A->Checked());

    A->SetChecked(true);
    C->SetChecked(true); // not a radio item: beside the others
    EXPECT_TRUE(A->Checked());
    B->SetChecked(true);
    EXPECT_FALSE(A->Checked());
    EXPECT_TRUE(B->Checked());
    EXPECT_TRUE(C->Checked());

    // Choosing an item checks it and runs its handler; choosing the checked one keeps it.
    A->Action()->trigger();
    EXPECT_TRUE(A->Checked());
    EXPECT_FALSE(B->Checked());
    A->Action()->trigger();
    EXPECT_TRUE(A->Checked());
    EXPECT_EQ(Clicked, (std::vector<QObject *>{A, A}));

    // An item that stops being a radio item leaves the group.
    B->SetRadioItem(false);
    B->SetChecked(true);
    EXPECT_TRUE(A->Checked());
    EXPECT_TRUE(B->Checked());
}

TEST(PopupMenu, MenuOfAWindowOpensAsItsPopup) {
    QWidget Window;
    Window.resize(200, 200);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    TPopupMenu Menu(nullptr, &Window);
    Menu.Add(QStringLiteral("A"), QStringLiteral("a"));
    EXPECT_EQ(Menu.Menu()->parentWidget(), &Window);
    const QPoint At = Window.mapToGlobal(QPoint(50, 60));
    Menu.Popup(At.x(), At.y());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu.Menu()));
    ASSERT_NE(Menu.Menu()->windowHandle(), nullptr);
    EXPECT_EQ(Menu.Menu()->windowHandle()->transientParent(), Window.windowHandle());
    EXPECT_EQ(Menu.PopupPoint(), At);
    Menu.Menu()->close();

    // A menu without a window is a window of its own.
    TPopupMenu Alone;
    EXPECT_EQ(Alone.Menu()->parentWidget(), nullptr);
}

TEST(PopupMenu, WindowThatGoesFirstTakesTheMenuAlong) {
    auto Window = std::make_unique<QWidget>();
    TPopupMenu Menu(nullptr, Window.get());
    Menu.Add(QStringLiteral("A"), QStringLiteral("a"));
    QPointer<QMenu> Shown = Menu.Menu();
    Window.reset();
    EXPECT_TRUE(Shown.isNull());
    EXPECT_EQ(Menu.Menu(), nullptr);
    // The menu itself goes later without touching what is gone.
}

// A 4 x 3 grid with a menu whose popups are recorded instead of shown.
class GridMenuTest : public testing::Test {
protected:
    void SetUp() override {
        Grid.SetColCount(4);
        Grid.SetRowCount(3);
        Grid.SetDefaultColWidth(40);
        Grid.SetDefaultRowHeight(20);
        Grid.resize(4 * 41, 3 * 21);
        Menu.Add(QStringLiteral("A"), QStringLiteral("a"));
        Grid.SetPopupMenu(&Menu);
        TPopupMenu::SetPopupHook([this](TPopupMenu &M, QPoint P) {
            EXPECT_EQ(&M, &Menu);
            Popups.push_back(P);
        });
        Grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Grid));
    }
    void TearDown() override { TPopupMenu::SetPopupHook({}); }

    QPoint CentreOf(int ACol, int ARow) const {
        const TRect R = Grid.CellRect(ACol, ARow);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    // What the platform sends for a right click or the Menu key.
    bool Request(QContextMenuEvent::Reason Reason, QPoint At) {
        QContextMenuEvent E(Reason, At, Grid.mapToGlobal(At));
        QApplication::sendEvent(&Grid, &E);
        return E.isAccepted();
    }

    TCustomGrid Grid;
    TPopupMenu Menu;
    std::vector<QPoint> Popups;
};

TEST_F(GridMenuTest, RightClickOpensTheMenuAtThePointer) {
    const QPoint At(70, 45);
    EXPECT_TRUE(Request(QContextMenuEvent::Mouse, At));
    EXPECT_EQ(Popups, std::vector<QPoint>{Grid.mapToGlobal(At)});
    EXPECT_EQ(Menu.PopupComponent, &Grid);
}

TEST_F(GridMenuTest, KeyboardOpensTheMenuOverTheCurrentCell) {
    ASSERT_EQ(Grid.Col(), 1);
    ASSERT_EQ(Grid.Row(), 1);
    const QPoint Cell = Grid.mapToGlobal(CentreOf(1, 1));
    // The Menu key, wherever the pointer happens to be.
    EXPECT_TRUE(Request(QContextMenuEvent::Keyboard, QPoint(2, 2)));
    // Shift+F10.
    QTest::keyClick(&Grid, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(Popups, (std::vector<QPoint>{Cell, Cell}));
    // F10 alone and other keys open nothing.
    QTest::keyClick(&Grid, Qt::Key_F10);
    QTest::keyClick(&Grid, Qt::Key_Right);
    EXPECT_EQ(Popups.size(), 2u);
    // After a move the menu follows the current cell.
    ASSERT_EQ(Grid.Col(), 2);
    QTest::keyClick(&Grid, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(Popups.size(), 3u);
    EXPECT_EQ(Popups.back(), Grid.mapToGlobal(CentreOf(2, 1)));
}

TEST_F(GridMenuTest, NoMenuWithoutAutoPopupOrWithoutAMenu) {
    Menu.AutoPopup = false;
    EXPECT_FALSE(Request(QContextMenuEvent::Mouse, QPoint(70, 45)));
    QTest::keyClick(&Grid, Qt::Key_F10, Qt::ShiftModifier);
    Menu.AutoPopup = true;
    Grid.SetPopupMenu(nullptr);
    EXPECT_FALSE(Request(QContextMenuEvent::Keyboard, QPoint(70, 45)));
    EXPECT_TRUE(Popups.empty());
}

TEST_F(GridMenuTest, MenuThatGoesIsForgotten) {
    auto Other = std::make_unique<TPopupMenu>();
    Grid.SetPopupMenu(Other.get());
    Other.reset();
    EXPECT_EQ(Grid.PopupMenu(), nullptr);
    EXPECT_FALSE(Request(QContextMenuEvent::Mouse, QPoint(70, 45)));
    EXPECT_TRUE(Popups.empty());
}

} // namespace
