// The tray icon component through the Qt shell on a real session bus, with the test as the panel
// (a StatusNotifierWatcher and host): what the component does reaches the panel as the protocol
// expects it. The test starts its own bus before the application object exists, so that the
// shell's session bus is that one; it needs a display of the test command (X11).
#include "Services.h"
#include "StatusNotifierHost.h"

#include "platform/PopupMenu.h"
#include "tray/TrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A picture of one colour, told apart by its red.
QIcon Picture(int N) {
    QPixmap P(16, 16);
    P.fill(QColor(N * 5, 40, 80));
    return QIcon(P);
}

class ItemOnTheBusTest : public testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs the X display of the test command";
        ASSERT_TRUE(Watcher.Running());
        Menu.Add("Open1", "Open");
        Menu.Add("N1", "-");
        Menu.Add("Close1", "Exit");
        Tray.SetHint("Lunaro 2.0");
        Tray.SetShowHint(true);
        Tray.SetPopupMenu(&Menu);
        Tray.SetLeftPopup(true);
        Tray.SetIcon(Picture(0));
        TPopupMenu::SetPopupHook([](TPopupMenu &, QPoint) {});
        connect(&Watcher);
        Tray.Loaded();
        ASSERT_TRUE(QTest::qWaitFor([&] { return Watcher.Items().size() == 1; }, WaitMs));
        Item = Watcher.Items().constFirst();
    }
    void TearDown() override { TPopupMenu::SetPopupHook({}); }

    void connect(TStatusNotifierWatcher *W) {
        QObject::connect(W, &TStatusNotifierWatcher::ItemRegistered, [this] { ++Registrations; });
    }

    QDBusConnection Bus = QDBusConnection::sessionBus();
    TStatusNotifierWatcher Watcher{Bus};
    TPopupMenu Menu;
    TTrayIcon Tray{nullptr, true};
    TStatusNotifierWatcher::TItem Item;
    int Registrations = 0;
};

// The main window shows a new picture by removing the icon and adding it again; on the panel
// that is a new image of the same item, not a new item.
TEST_F(ItemOnTheBusTest, NewPicturesAreNewIconsOfOneRegistration) {
    TSignalCounter NewIcons(Bus, Item.Service, Item.Path, "org.kde.StatusNotifierItem", "NewIcon");
    for (int N = 1; N <= 50; ++N) {
        Tray.SetIcon(Picture(N));
        Tray.SetIconVisible(false);
        Tray.SetIconVisible(true);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return NewIcons.Count() >= 50; }, WaitMs))
        << NewIcons.Count();
    QTest::qWait(300);
    EXPECT_EQ(NewIcons.Count(), 50);
    EXPECT_EQ(Registrations, 1);
    ASSERT_EQ(Watcher.Items().size(), 1);
    EXPECT_EQ(Watcher.Items().constFirst().Key(), Item.Key());

    const std::optional<TItemProperties> Properties = ReadItem(Bus, Item);
    ASSERT_TRUE(Properties);
    ASSERT_FALSE(Properties->IconPixmap.isEmpty());
    EXPECT_EQ(QColor(Properties->IconPixmap.constFirst().pixel(8, 8)), QColor(250, 40, 80))
        << "the panel reads the last picture";

    // Removed for good, it leaves the panel.
    Tray.SetIconVisible(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Watcher.Items().isEmpty(); }, WaitMs));
}

// The item's properties as the panel reads them, and a new tip as NewToolTip.
TEST_F(ItemOnTheBusTest, TheItemTellsItsKindStatusAndTipAndThatItIsAMenu) {
    const std::optional<TItemProperties> Properties = ReadItem(Bus, Item);
    ASSERT_TRUE(Properties);
    EXPECT_EQ(Properties->Id, "lunaro");
    EXPECT_EQ(Properties->Status, "Active");
    EXPECT_EQ(Properties->ToolTipTitle, "Lunaro 2.0");
    EXPECT_TRUE(Properties->ItemIsMenu);
    QList<int> Sizes;
    for (const QImage &I : Properties->IconPixmap)
        Sizes << I.width();
    EXPECT_EQ(Sizes, QList<int>({16, 22, 24, 32, 48}));

    TSignalCounter NewToolTips(Bus, Item.Service, Item.Path, "org.kde.StatusNotifierItem",
                               "NewToolTip");
    Tray.SetHint("Full moon");
    EXPECT_TRUE(QTest::qWaitFor([&] { return NewToolTips.Count() == 1; }, WaitMs));
    EXPECT_EQ(ReadItem(Bus, Item)->ToolTipTitle, "Full moon");

    Tray.SetLeftPopup(false);
    Tray.ModifyIcon();
    EXPECT_FALSE(ReadItem(Bus, Item)->ItemIsMenu);
}

// What the panel sends reaches the component's events as the presses it stands for.
TEST_F(ItemOnTheBusTest, ThePanelsClicksReachTheComponentsEvents) {
    QStringList Events;
    Tray.OnMouseDown = [&](QObject *, TMouseButton B, TShiftState, int, int) {
        Events << QStringLiteral("down %1").arg(B);
    };
    Tray.OnClick = [&](QObject *) { Events << "click"; };
    struct TCase {
        const char *Method;
        QStringList Expected;
    };
    const TCase Cases[] = {
        {"Activate", {QStringLiteral("down %1").arg(mbLeft), "click"}},
        {"ContextMenu", {QStringLiteral("down %1").arg(mbRight)}},
        {"SecondaryActivate", {QStringLiteral("down %1").arg(mbMiddle)}},
    };
    for (const TCase &C : Cases) {
        Events.clear();
        ASSERT_TRUE(CallItem(Bus, Item, C.Method, 10, 10)) << C.Method;
        EXPECT_TRUE(QTest::qWaitFor([&] { return Events.size() >= C.Expected.size(); }, WaitMs));
        EXPECT_EQ(Events, C.Expected) << C.Method;
    }
}
} // namespace

// A bus of the test's own, started before anything can connect to another one: it listens in a
// folder of its own and starts no services of the machine.
int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // the names only: no bus, no display
    char Folder[] = "/tmp/lunaro-bus-XXXXXX";
    if (!mkdtemp(Folder))
        return 1;
    const std::string Config = std::string(Folder) + "/bus.conf";
    if (FILE *F = std::fopen(Config.c_str(), "w")) {
        std::fprintf(F,
                     "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                     "busconfig.dtd\">\n<busconfig><type>session</type><listen>unix:dir=%s"
                     "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow "
                     "send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                     "<allow own=\"*\"/></policy></busconfig>\n",
                     Folder);
        std::fclose(F);
    }
    int Address[2];
    if (pipe(Address) != 0)
        return 1;
    const pid_t Daemon = fork();
    if (Daemon == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(Address[1], STDOUT_FILENO);
        execlp("dbus-daemon", "dbus-daemon", ("--config-file=" + Config).c_str(), "--nofork",
               "--print-address", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(Address[1]);
    char Line[512] = {};
    ssize_t Got = 0;
    for (ssize_t N; Got < static_cast<ssize_t>(sizeof Line) - 1 && !std::strchr(Line, '\n') &&
                    (N = read(Address[0], Line + Got, sizeof Line - 1 - Got)) > 0;)
        Got += N;
    if (char *End = std::strchr(Line, '\n'))
        *End = 0;
    else
        return 1;
    setenv("DBUS_SESSION_BUS_ADDRESS", Line, 1);
    int Result = 1;
    {
        QApplication App(argc, argv);
        Result = RUN_ALL_TESTS();
    }
    kill(Daemon, SIGTERM);
    waitpid(Daemon, nullptr, 0);
    QDir(QString::fromLocal8Bit(Folder)).removeRecursively();
    return Result;
}
