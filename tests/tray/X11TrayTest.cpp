// The tray icon component against a real notification area: an X server with the tray host
// trayer (tools/with-tray.sh). Real pointer input comes from xdotool.
#include "support/X11Tray.h"
#include "platform/Input.h"
#include "platform/PopupMenu.h"
#include "tray/QtShell.h"
#include "tray/TrayIcon.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QStandardPaths>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
using namespace x11tray;

QIcon MoonIcon() {
    QPixmap P(16, 16);
    P.fill(Qt::yellow);
    return QIcon(P);
}

// Looks the Qt icon up afresh on every poll instead of keeping a pointer, as it may not exist yet
// or may have been replaced. qWaitFor handles events between polls, which the embedding needs.
bool WaitEmbedded(const TTrayIcon &Tray) {
    return QTest::qWaitFor(
        [&] { return Embedded(QtShellTrayIcon(Tray.IconData().hWnd, Tray.IconData().uID)); },
        WaitMs);
}

// Any button other than left or right is written as M.
QString ButtonName(TMouseButton B) {
    return B == mbLeft ? "L" : B == mbRight ? "R" : "M";
}
} // namespace

class X11TrayTest : public testing::Test {
protected:
    // A skip returns before Tray is made, and GoogleTest then leaves out the test body, so the
    // tests can use Tray without a null check.
    void SetUp() override {
        if (const QString Missing = MissingTrayHost(); !Missing.isEmpty())
            GTEST_SKIP() << Missing.toStdString();
        Tray = MakeTray("Lunaro 2.0");
        ASSERT_TRUE(WaitEmbedded(*Tray)) << "the icon was not embedded in the notification area";
    }

    // Sets everything, handlers included, before Loaded adds the icon, so no event can arrive
    // without a handler. With Visible false, Loaded adds nothing and the caller decides when to
    // call AddIcon.
    std::unique_ptr<TTrayIcon> MakeTray(const QString &Hint, bool Visible = true) {
        auto T = std::make_unique<TTrayIcon>(nullptr, true);
        T->SetIconVisible(Visible);
        T->SetHint(Hint);
        T->SetShowHint(true);
        T->SetIcon(MoonIcon());
        // All handlers write to the same list, which makes the order between different kinds of
        // event testable.
        T->OnClick = [this](QObject *) { Events << "click"; };
        T->OnDblClick = [this](QObject *) { Events << "dblclick"; };
        T->OnMouseDown = [this](QObject *, TMouseButton B, TShiftState, int X, int Y) {
            Events << "down " + ButtonName(B);
            // Only presses store a position, so one full click gives one entry in Positions.
            Positions << QPoint(X, Y);
        };
        T->OnMouseUp = [this](QObject *, TMouseButton B, TShiftState, int, int) {
            Events << "up " + ButtonName(B);
        };
        T->Loaded();
        return T;
    }

    // Null while the icon is not added, so IconCentre and ClickIcon need an icon that is in place.
    // The id 1 is the uID each component sends.
    QSystemTrayIcon *Icon() const { return QtShellTrayIcon(Tray->IconData().hWnd, 1); }
    QPoint IconCentre() const { return Icon()->geometry().center(); }

    // Moves the pointer to the icon's centre and clicks Button, Repeat times.
    bool ClickIcon(int Button, int Repeat = 1) {
        // Read anew for each click, since the icon may have moved, for example after the host
        // restarts.
        const QPoint C = IconCentre();
        return Xdotool({"mousemove", QString::number(C.x()), QString::number(C.y())}) &&
               Xdotool({"click", "--repeat", QString::number(Repeat), "--delay", "60",
                        QString::number(Button)});
    }

    // Also returns true when more events than Count have arrived. The callers therefore compare
    // the whole list afterwards.
    bool WaitEvents(int Count) {
        return QTest::qWaitFor([&] { return Events.size() >= Count; }, WaitMs);
    }

    std::unique_ptr<TTrayIcon> Tray;
    QStringList Events;
    QList<QPoint> Positions;
};

TEST_F(X11TrayTest, IconIsEmbeddedWithItsTip) {
    EXPECT_EQ(Icon()->toolTip(), "Lunaro 2.0");
    Tray->SetHint("Full moon");
    EXPECT_EQ(Icon()->toolTip(), "Full moon");
    Tray->SetShowHint(false);
    EXPECT_EQ(Icon()->toolTip(), "");

    // Removed and added again, as the main window does for a new picture.
    Tray->SetIconVisible(false);
    EXPECT_EQ(Icon(), nullptr);
    EXPECT_TRUE(Tray->AddIcon());
    EXPECT_TRUE(WaitEmbedded(*Tray));
}

TEST_F(X11TrayTest, LeftClickArrivesAsPressAndReleaseAndFiresOnClick) {
    // Taken before the click, so the expected position does not depend on anything the click
    // changes.
    const QPoint Centre = IconCentre();
    ASSERT_TRUE(ClickIcon(1));
    ASSERT_TRUE(WaitEvents(3)) << Events.join(", ").toStdString();
    QTest::qWait(100); // nothing more follows
    // The click is reported between press and release, not after the release.
    EXPECT_EQ(Events, QStringList({"down L", "click", "up L"}));
    ASSERT_EQ(Positions.size(), 1);
    EXPECT_EQ(Positions[0], Centre); // the cursor position of the moment
}

TEST_F(X11TrayTest, RightPressOpensTheMenuAtThePointer) {
    TPopupMenu Menu;
    Menu.Add("Open1", "Open");
    Menu.Add("N1", "-");
    Menu.Add("Close1", "Exit");
    Tray->SetPopupMenu(&Menu);
    const QPoint Centre = IconCentre();
    // X numbers the buttons 1 for left and 3 for right.
    ASSERT_TRUE(ClickIcon(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Menu.Menu()->isVisible(); }, WaitMs));
    EXPECT_EQ(Menu.PopupComponent, Tray.get());
    EXPECT_EQ(Menu.PopupPoint(), Centre);
    // The menu opens at the pointer, moved only as far as it needs to stay on the screen.
    const QRect Geometry = Menu.Menu()->geometry();
    const QRect Screen = Menu.Menu()->screen()->geometry();
    EXPECT_TRUE(Screen.contains(Geometry));
    EXPECT_EQ(Geometry.top(), Centre.y());
    // On a screen 1280 wide, a menu 100 wide opened at x 1270 would not fit. It moves left until
    // its right edge is 1279, so its left edge no longer equals the pointer's x.
    EXPECT_TRUE(Geometry.left() == Centre.x() || Geometry.right() == Screen.right())
        << Geometry.left() << " " << Geometry.right();
    ASSERT_TRUE(WaitEvents(2));
    // A right click gives no click event, only press and release.
    EXPECT_EQ(Events, QStringList({"down R", "up R"}));

    // Closed and waited for, so that the open menu does not take the pointer input of a later
    // test.
    Menu.Menu()->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Menu.Menu()->isVisible(); }, WaitMs));
}

// Two clicks give five events, not six: the second press arrives as dblclick alone, with no second
// "down L" or "click".
TEST_F(X11TrayTest, DoubleClickGivesTheShellsOrderOfEvents) {
    ASSERT_TRUE(ClickIcon(1, 2));
    ASSERT_TRUE(WaitEvents(5)) << Events.join(", ").toStdString();
    QTest::qWait(100);
    EXPECT_EQ(Events, QStringList({"down L", "click", "up L", "dblclick", "up L"}));
}

TEST_F(X11TrayTest, IconsComeBackWhenTheTrayHostRestarts) {
    TrayHostRestart Host;
    if (!Host.Known())
        GTEST_SKIP() << "the tray host was not started by tools/with-tray.sh";
    ASSERT_TRUE(Host.Kill());
    // Qt notices the loss of the host only after a while. Without this wait, AddIcon below could
    // still find the old notification area and succeed.
    ASSERT_TRUE(QTest::qWaitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, WaitMs));

    // An icon added while the notification area is away waits for it.
    auto Late = MakeTray("Late", false);
    EXPECT_FALSE(Late->AddIcon());
    EXPECT_TRUE(Late->IconVisible());
    Late->SetHint("Late, renamed"); // kept for it meanwhile

    ASSERT_TRUE(Host.Start());
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, WaitMs));
    // Neither icon is added again by the test; both have to return by themselves.
    EXPECT_TRUE(WaitEmbedded(*Tray));
    EXPECT_TRUE(WaitEmbedded(*Late));
    EXPECT_EQ(Icon()->toolTip(), "Lunaro 2.0");
    EXPECT_EQ(QtShellTrayIcon(Late->IconData().hWnd, 1)->toolTip(), "Late, renamed");

    // And it still answers the pointer.
    ASSERT_TRUE(ClickIcon(1));
    ASSERT_TRUE(WaitEvents(3)) << Events.join(", ").toStdString();
    // Nothing was clicked earlier in this test, so the list holds this one click only.
    EXPECT_EQ(Events, QStringList({"down L", "click", "up L"}));
}
