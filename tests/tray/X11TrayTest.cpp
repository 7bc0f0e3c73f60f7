// The tray icon component against a real notification area: an X server with the tray host
// trayer (tools/with-tray.sh). Real pointer input comes from xdotool.
#include "platform/Input.h"
#include "platform/PopupMenu.h"
#include "tray/QtShell.h"
#include "tray/TrayIcon.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <signal.h>

namespace {
constexpr int WaitMs = 5000;

const QStringList TrayerArguments{"--edge",  "top", "--align",  "right", "--widthtype",   "pixel",
                                  "--width", "200", "--height", "32",    "--SetDockType", "true"};

QString Run(const QString &Program, const QStringList &Arguments) {
    QProcess P;
    P.start(Program, Arguments);
    if (!P.waitForFinished(WaitMs) || P.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(P.readAllStandardOutput());
}

bool Xdotool(const QStringList &Arguments) {
    return QProcess::execute("xdotool", Arguments) == 0;
}

// The screen area of the tray host's panel: the largest window of the class trayer.
QRect TrayHostArea() {
    QRect Best;
    const QStringList Windows =
        Run("xdotool", {"search", "--class", "trayer"}).split('\n', Qt::SkipEmptyParts);
    for (const QString &Window : Windows) {
        int X = 0, Y = 0, W = 0, H = 0;
        const QStringList Lines =
            Run("xdotool", {"getwindowgeometry", "--shell", Window}).split('\n');
        for (const QString &Line : Lines) {
            const QString Value = Line.section('=', 1);
            if (Line.startsWith("X="))
                X = Value.toInt();
            else if (Line.startsWith("Y="))
                Y = Value.toInt();
            else if (Line.startsWith("WIDTH="))
                W = Value.toInt();
            else if (Line.startsWith("HEIGHT="))
                H = Value.toInt();
        }
        const QRect R(X, Y, W, H);
        if (R.width() * R.height() > Best.width() * Best.height())
            Best = R;
    }
    return Best;
}

QIcon MoonIcon() {
    QPixmap P(16, 16);
    P.fill(Qt::yellow);
    return QIcon(P);
}

// Whether the icon sits embedded in the tray host's panel.
bool Embedded(const QSystemTrayIcon *Icon) {
    if (!Icon || !Icon->isVisible())
        return false;
    const QRect G = Icon->geometry();
    return G.topLeft() != QPoint(0, 0) && !G.isEmpty() && TrayHostArea().contains(G.center());
}

bool WaitEmbedded(const TTrayIcon &Tray) {
    return QTest::qWaitFor(
        [&] { return Embedded(QtShellTrayIcon(Tray.IconData().hWnd, Tray.IconData().uID)); },
        WaitMs);
}

QString ButtonName(TMouseButton B) {
    return B == mbLeft ? "L" : B == mbRight ? "R" : "M";
}
} // namespace

class X11TrayTest : public testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb")
            GTEST_SKIP() << "no X display (DISPLAY is unset or the server cannot be reached)";
        if (QStandardPaths::findExecutable("xdotool").isEmpty())
            GTEST_SKIP() << "xdotool is not installed";
        // Waited for once: a tray host that is not there at the first test will not come.
        static const bool TrayAvailable =
            QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 2000);
        if (!TrayAvailable)
            GTEST_SKIP() << "no notification area on the display (start a tray host, e.g. with "
                            "tools/with-tray.sh)";
        Tray = MakeTray("Lunaro 2.0");
        ASSERT_TRUE(WaitEmbedded(*Tray)) << "the icon was not embedded in the notification area";
    }

    std::unique_ptr<TTrayIcon> MakeTray(const QString &Hint, bool Visible = true) {
        auto T = std::make_unique<TTrayIcon>(nullptr, true);
        T->SetIconVisible(Visible);
        T->SetHint(Hint);
        T->SetShowHint(true);
        T->SetIcon(MoonIcon());
        T->OnClick = [this](QObject *) { Events << "click"; };
        T->OnDblClick = [this](QObject *) { Events << "dblclick"; };
        T->OnMouseDown = [this](QObject *, TMouseButton B, TShiftState, int X, int Y) {
            Events << "down " + ButtonName(B);
            Positions << QPoint(X, Y);
        };
        T->OnMouseUp = [this](QObject *, TMouseButton B, TShiftState, int, int) {
            Events << "up " + ButtonName(B);
        };
        T->Loaded();
        return T;
    }

    QSystemTrayIcon *Icon() const { return QtShellTrayIcon(Tray->IconData().hWnd, 1); }
    QPoint IconCentre() const { return Icon()->geometry().center(); }

    // Moves the pointer to the icon's centre and clicks Button, Repeat times.
    bool ClickIcon(int Button, int Repeat = 1) {
        const QPoint C = IconCentre();
        return Xdotool({"mousemove", QString::number(C.x()), QString::number(C.y())}) &&
               Xdotool({"click", "--repeat", QString::number(Repeat), "--delay", "60",
                        QString::number(Button)});
    }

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
    const QPoint Centre = IconCentre();
    ASSERT_TRUE(ClickIcon(1));
    ASSERT_TRUE(WaitEvents(3)) << Events.join(", ").toStdString();
    QTest::qWait(100); // nothing more follows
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
    ASSERT_TRUE(ClickIcon(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Menu.Menu()->isVisible(); }, WaitMs));
    EXPECT_EQ(Menu.PopupComponent, Tray.get());
    EXPECT_EQ(Menu.PopupPoint(), Centre);
    // The menu opens at the pointer, moved only as far as it needs to stay on the screen.
    const QRect Geometry = Menu.Menu()->geometry();
    const QRect Screen = Menu.Menu()->screen()->geometry();
    EXPECT_TRUE(Screen.contains(Geometry));
    EXPECT_EQ(Geometry.top(), Centre.y());
    EXPECT_TRUE(Geometry.left() == Centre.x() || Geometry.right() == Screen.right())
        << Geometry.left() << " " << Geometry.right();
    ASSERT_TRUE(WaitEvents(2));
    EXPECT_EQ(Events, QStringList({"down R", "up R"}));

    Menu.Menu()->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Menu.Menu()->isVisible(); }, WaitMs));
}

TEST_F(X11TrayTest, DoubleClickGivesTheShellsOrderOfEvents) {
    ASSERT_TRUE(ClickIcon(1, 2));
    ASSERT_TRUE(WaitEvents(5)) << Events.join(", ").toStdString();
    QTest::qWait(100);
    EXPECT_EQ(Events, QStringList({"down L", "click", "up L", "dblclick", "up L"}));
}

// Kills the tray host that tools/with-tray.sh started (its process id is in the file named by
// LUNARO_TRAY_PIDFILE) and starts it again, writing the new id there; the guard makes sure a
// tray host runs again when the test ends.
class TrayHostRestart {
public:
    TrayHostRestart() : FPidFile(qEnvironmentVariable("LUNARO_TRAY_PIDFILE")) {}
    ~TrayHostRestart() {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            Start();
    }
    bool Known() const { return Pid() > 0; }
    bool Kill() const { return Known() && ::kill(Pid(), SIGTERM) == 0; }
    bool Start() const {
        // Detached, with its output away from ours, so that the test's runner does not wait for it.
        QProcess Trayer;
        Trayer.setProgram("trayer");
        Trayer.setArguments(TrayerArguments);
        Trayer.setStandardInputFile(QProcess::nullDevice());
        Trayer.setStandardOutputFile(QProcess::nullDevice());
        Trayer.setStandardErrorFile(QProcess::nullDevice());
        qint64 NewPid = 0;
        if (!Trayer.startDetached(&NewPid))
            return false;
        QFile F(FPidFile);
        return F.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               F.write(QByteArray::number(NewPid) + '\n') > 0;
    }

private:
    pid_t Pid() const {
        QFile F(FPidFile);
        if (FPidFile.isEmpty() || !F.open(QIODevice::ReadOnly))
            return 0;
        return static_cast<pid_t>(F.readAll().trimmed().toLongLong());
    }
    QString FPidFile;
};

TEST_F(X11TrayTest, IconsComeBackWhenTheTrayHostRestarts) {
    TrayHostRestart Host;
    if (!Host.Known())
        GTEST_SKIP() << "the tray host was not started by tools/with-tray.sh";
    ASSERT_TRUE(Host.Kill());
    ASSERT_TRUE(QTest::qWaitFor([] { return !QSystemTrayIcon::isSystemTrayAvailable(); }, WaitMs));

    // An icon added while the notification area is away waits for it.
    auto Late = MakeTray("Late", false);
    EXPECT_FALSE(Late->AddIcon());
    EXPECT_TRUE(Late->IconVisible());

    ASSERT_TRUE(Host.Start());
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, WaitMs));
    EXPECT_TRUE(WaitEmbedded(*Tray));
    EXPECT_TRUE(WaitEmbedded(*Late));
    EXPECT_EQ(Icon()->toolTip(), "Lunaro 2.0");

    // And it still answers the pointer.
    ASSERT_TRUE(ClickIcon(1));
    ASSERT_TRUE(WaitEvents(3)) << Events.join(", ").toStdString();
    EXPECT_EQ(Events, QStringList({"down L", "click", "up L"}));
}
