// The program on the desktops people use, end to end: the real executable runs on X11 (the X
// server of the test command) and on Wayland (a headless weston the test starts), with a session
// bus of the test's own on which the test is the notification area (a StatusNotifierItem watcher
// and host) and a screen reader (AT-SPI), through which it presses the window's buttons.
#include "AtSpi.h"
#include "Services.h"
#include "StatusNotifierHost.h"

#include <QDBusVariant>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace {
const QString Title = QStringLiteral("Lunaro 2.0");

// A window of the program as the desktop sees it.
struct TWindow {
    QString Id;   // the X window, or empty on Wayland
    QString Type; // "normal", "popup" (a menu)
    QRect Box;
};

QString Describe(const QList<TWindow> &Windows) {
    QStringList Parts;
    for (const TWindow &W : Windows)
        Parts << QStringLiteral("%1 %2 %3,%4 %5x%6")
                     .arg(W.Type, W.Id)
                     .arg(W.Box.x())
                     .arg(W.Box.y())
                     .arg(W.Box.width())
                     .arg(W.Box.height());
    return Parts.isEmpty() ? QStringLiteral("no window") : Parts.join(QStringLiteral("; "));
}

// The mapped windows of a process on the X display: its managed windows, and the ones that
// bypass the window manager (menus).
QList<TWindow> X11Windows(qint64 Pid) {
    QList<TWindow> Result;
    const std::optional<QString> Ids =
        RunCommand("xdotool", {"search", "--all", "--onlyvisible", "--pid", QString::number(Pid)});
    for (const QString &Id : Ids.value_or(QString()).split('\n', Qt::SkipEmptyParts)) {
        const std::optional<QString> Info = RunCommand("xwininfo", {"-id", Id});
        if (!Info)
            continue; // gone meanwhile
        TWindow W{Id, "normal", QRect()};
        int X = 0, Y = 0, Width = 0, Height = 0;
        for (QString Line : Info->split('\n')) {
            Line = Line.trimmed();
            const int Value = Line.section(':', 1).trimmed().toInt();
            if (Line.startsWith("Absolute upper-left X:"))
                X = Value;
            else if (Line.startsWith("Absolute upper-left Y:"))
                Y = Value;
            else if (Line.startsWith("Width:"))
                Width = Value;
            else if (Line.startsWith("Height:"))
                Height = Value;
            else if (Line == QLatin1String("Override Redirect State: yes"))
                W.Type = "popup";
        }
        W.Box = QRect(X, Y, Width, Height);
        Result << W;
    }
    return Result;
}

class DesktopTest : public testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        Platform = QString::fromLatin1(GetParam());
        if (Platform == QLatin1String("xcb")) {
            if (qEnvironmentVariableIsEmpty("DISPLAY"))
                GTEST_SKIP() << "no X display (the test command runs the tests under Xvfb)";
            for (const char *Tool : {"xdotool", "xprop"})
                if (QStandardPaths::findExecutable(Tool).isEmpty())
                    GTEST_SKIP() << Tool << " is not installed";
            ASSERT_TRUE(RuntimeParent.isValid());
            Runtime = RuntimeParent.path();
        } else {
            for (const char *Tool : {"weston", "weston-debug"})
                if (QStandardPaths::findExecutable(Tool).isEmpty())
                    GTEST_SKIP() << Tool << " is not installed";
            Weston = std::make_unique<TWeston>();
            ASSERT_TRUE(Weston->Running()) << Weston->Error().toStdString();
            Runtime = Weston->RuntimeDir();
        }
        Bus = std::make_unique<TPrivateBus>("session");
        ASSERT_TRUE(Bus->Running()) << Bus->Error().toStdString();
        Watcher = std::make_unique<TStatusNotifierWatcher>(Bus->Connection());
        ASSERT_TRUE(Watcher->Running());
        A11y = std::make_unique<TAccessibilityBus>(Bus->Connection());
        ASSERT_TRUE(A11y->Running()) << A11y->Error().toStdString();
    }

    void TearDown() override {
        // The programs go before the desktop they run on.
        for (auto &P : Programs)
            if (P && testing::Test::HasFailure())
                std::cerr << "program output:\n" << P->Output().toStdString() << "\n";
        Programs.clear();
        A11y.reset();
        Watcher.reset();
        Bus.reset();
        Weston.reset();
    }

    bool Wayland() const { return Platform == QLatin1String("wayland"); }

    TProgram &StartProgram() {
        Programs.push_back(std::make_unique<TProgram>(Platform, Bus->Address(), Runtime));
        TProgram &P = *Programs.back();
        EXPECT_TRUE(P.Start()) << "the program does not start";
        return P;
    }

    // The program's item once it has registered with the watcher and answers. At start the
    // program adds its icon and at once replaces it by the day's phase; the first goes away.
    std::optional<TStatusNotifierWatcher::TItem> WaitItem(const TProgram &P) {
        std::optional<TStatusNotifierWatcher::TItem> Item;
        (void)QTest::qWaitFor(
            [&] {
                Item = Watcher->ItemOf(P.Pid());
                return Item && Watcher->ItemCount(P.Pid()) == 1 &&
                       ReadItem(Bus->Connection(), *Item).has_value();
            },
            WaitMs);
        return Watcher->ItemCount(P.Pid()) == 1 ? Item : std::nullopt;
    }

    // The program's windows on the screen now.
    QList<TWindow> Windows(const TProgram &P) const {
        if (!Wayland())
            return X11Windows(P.Pid());
        QList<TWindow> Result;
        for (const TWeston::TView &V : Weston->ViewsOf(P.Pid()))
            Result << TWindow{QString(),
                              V.Role == QLatin1String("xdg_toplevel") && V.Title == Title ? "normal"
                                                                                          : "popup",
                              V.Box};
        return Result;
    }
    std::optional<TWindow> MainWindow(const TProgram &P) const {
        for (const TWindow &W : Windows(P))
            if (W.Type == QLatin1String("normal"))
                return W;
        return std::nullopt;
    }
    // The main window once it is shown.
    std::optional<TWindow> WaitMainWindow(const TProgram &P) const {
        std::optional<TWindow> Window;
        (void)QTest::qWaitFor([&] { return (Window = MainWindow(P)).has_value(); }, WaitMs);
        return Window;
    }
    bool WaitMainWindowGone(const TProgram &P) const {
        return QTest::qWaitFor([&] { return !MainWindow(P).has_value(); }, WaitMs);
    }

    // Presses a button of the main window as a screen reader's user does.
    bool Press(const TProgram &P, const QString &Button) {
        const std::optional<TAccessibilityBus::TControl> Control =
            A11y->FindControl(P.Pid(), Button);
        return Control && A11y->DoAction(*Control, QStringLiteral("Press"));
    }
    // Presses the OK button of the program's message box.
    bool PressOk(const TProgram &P) {
        const std::optional<TAccessibilityBus::TControl> Control =
            A11y->FindControl(P.Pid(), QStringLiteral("OK"), WaitMs, 1);
        return Control && A11y->DoAction(*Control, QStringLiteral("Press"));
    }

    // The id of the exported menu's entry with the label.
    std::optional<int> MenuEntry(const TStatusNotifierWatcher::TItem &Item, const QString &Label) {
        const std::optional<TItemProperties> Properties = ReadItem(Bus->Connection(), Item);
        if (!Properties)
            return std::nullopt;
        const auto Layout = MenuLayout(Bus->Connection(), Item.Service, Properties->Menu);
        for (const TMenuEntry &E : Layout.value_or(QList<TMenuEntry>()))
            if (E.Label == Label)
                return E.Id;
        return std::nullopt;
    }
    bool ChooseInMenu(const TStatusNotifierWatcher::TItem &Item, const QString &Label) {
        const std::optional<TItemProperties> Properties = ReadItem(Bus->Connection(), Item);
        const std::optional<int> Id = MenuEntry(Item, Label);
        return Properties && Id &&
               SendMenuEvent(Bus->Connection(), Item.Service, Properties->Menu, *Id, "clicked");
    }

    // A program, not started yet, whose clock libfaketime (its library FakeTime) sets as the
    // FAKETIME text Clock gives it, in the zone. Its timers run with that clock when FakeTimers,
    // else as they do; with a fast clock so do its waits for the bus, the display and the
    // compositor, which a slow machine may then miss.
    TProgram &ProgramAtClock(const QString &FakeTime, const QString &Clock, const QString &Zone,
                             bool FakeTimers) {
        Programs.push_back(std::make_unique<TProgram>(Platform, Bus->Address(), Runtime));
        TProgram &P = *Programs.back();
        P.SetEnvironment("LD_PRELOAD", FakeTime);
        P.SetEnvironment("FAKETIME", Clock);
        P.SetEnvironment("FAKETIME_DONT_FAKE_MONOTONIC", FakeTimers ? "0" : "1");
        P.SetEnvironment("TZ", Zone);
        // Under AddressSanitizer the preloaded library comes before its runtime.
        P.SetEnvironment("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") +
                                             ":fast_unwind_on_malloc=0:verify_asan_link_order=0");
        return P;
    }

    QString Platform;
    QTemporaryDir RuntimeParent;
    QString Runtime;
    std::unique_ptr<TWeston> Weston;
    std::unique_ptr<TPrivateBus> Bus;
    std::unique_ptr<TStatusNotifierWatcher> Watcher;
    std::unique_ptr<TAccessibilityBus> A11y;
    std::vector<std::unique_ptr<TProgram>> Programs;
};

TEST_P(DesktopTest, TheIconIsAStatusNotifierItemWithItsTitleTipPicturesAndMenu) {
    TProgram &P = StartProgram();
    const auto Item = WaitItem(P);
    ASSERT_TRUE(Item) << "no item registered with the watcher";
    const std::optional<TItemProperties> Properties = ReadItem(Bus->Connection(), *Item);
    ASSERT_TRUE(Properties) << "the item's properties cannot be read";
    EXPECT_EQ(Properties->Title, Title);
    EXPECT_EQ(Properties->ToolTipTitle, Title);
    // Below it the day's phase, e.g. "Waxing gibbous, 87 % lit — full moon Friday 25 December,
    // 12:00".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z][a-z ]+, \\d+ % lit \u2014 [a-z ]+ "
                                                  "[A-Z][a-z]+ \\d+ [A-Z][a-z]+, \\d\\d:\\d\\d$"))
                    .match(Properties->ToolTipDescription)
                    .hasMatch())
        << Properties->ToolTipDescription.toStdString();
    EXPECT_EQ(Properties->Id, "lunaro");
    EXPECT_EQ(Properties->Status, "Active");

    // The day's phase in the sizes panels ask for, each a picture and not an empty square.
    QList<int> Sizes;
    for (const QImage &Image : Properties->IconPixmap) {
        Sizes << Image.width();
        EXPECT_EQ(Image.height(), Image.width());
        bool Drawn = false;
        for (int Y = 0; Y < Image.height() && !Drawn; ++Y)
            for (int X = 0; X < Image.width() && !Drawn; ++X)
                Drawn = qAlpha(Image.pixel(X, Y)) > 0;
        EXPECT_TRUE(Drawn) << "the " << Image.width() << " px picture is empty";
    }
    std::sort(Sizes.begin(), Sizes.end());
    EXPECT_EQ(Sizes, QList<int>({16, 22, 24, 32, 48}));

    // The menu is exported, for the host to show it itself.
    ASSERT_FALSE(Properties->Menu.isEmpty());
    EXPECT_NE(Properties->Menu, "/NO_DBUSMENU");
    const auto Layout = MenuLayout(Bus->Connection(), Item->Service, Properties->Menu);
    ASSERT_TRUE(Layout) << "the menu's layout cannot be read";
    QStringList Entries;
    for (const TMenuEntry &E : *Layout) {
        Entries << (E.Type == QLatin1String("separator") ? QStringLiteral("-") : E.Label);
        EXPECT_TRUE(E.Enabled && E.Visible) << E.Label.toStdString();
    }
    EXPECT_EQ(Entries, QStringList({"Open", "-", "Exit"}));
}

TEST_P(DesktopTest, HideLeavesTheIconOpenBringsTheWindowBackAndExitEndsTheProgram) {
    TProgram &P = StartProgram();
    const auto Item = WaitItem(P);
    ASSERT_TRUE(Item);
    const std::optional<TWindow> Shown = WaitMainWindow(P);
    ASSERT_TRUE(Shown) << Describe(Windows(P)).toStdString();

    ASSERT_TRUE(Press(P, "Hide")) << "no Hide button to press";
    EXPECT_TRUE(WaitMainWindowGone(P)) << Describe(Windows(P)).toStdString();
    ASSERT_TRUE(Watcher->ItemOf(P.Pid()));
    EXPECT_EQ(Watcher->ItemOf(P.Pid())->Key(), Item->Key()) << "the icon stays as it was";

    ASSERT_TRUE(ChooseInMenu(*Item, "Open"));
    const std::optional<TWindow> Back = WaitMainWindow(P);
    ASSERT_TRUE(Back);
    EXPECT_EQ(Back->Box.size(), Shown->Box.size());
    EXPECT_EQ(Windows(P).size(), 1) << Describe(Windows(P)).toStdString();

    ASSERT_TRUE(ChooseInMenu(*Item, "Exit"));
    EXPECT_EQ(P.WaitForExit(), std::optional<int>(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Watcher->Items().isEmpty(); }, WaitMs))
        << "the icon stays in the notification area";
}

// A window hidden to an icon that nobody shows any more could not be brought back: when the
// panel goes away, with its watcher or leaving the watcher, the window shows (minimized).
TEST_P(DesktopTest, WhenThePanelGoesAwayTheHiddenWindowComesBack) {
    for (const bool WatcherToo : {true, false}) {
        SCOPED_TRACE(WatcherToo ? "the watcher goes" : "the host goes, the watcher stays");
        if (!Watcher) {
            Watcher = std::make_unique<TStatusNotifierWatcher>(Bus->Connection());
            ASSERT_TRUE(Watcher->Running());
        }
        TProgram &P = StartProgram();
        ASSERT_TRUE(WaitItem(P));
        ASSERT_TRUE(WaitMainWindow(P));
        ASSERT_TRUE(Press(P, "Hide"));
        ASSERT_TRUE(WaitMainWindowGone(P));
        if (WatcherToo)
            Watcher.reset();
        else
            Watcher->UnregisterHost();
        EXPECT_TRUE(WaitMainWindow(P)) << Describe(Windows(P)).toStdString();
        EXPECT_TRUE(P.Running());
        P.Kill();
    }
}

TEST_P(DesktopTest, ActivateAndContextMenuOpenTheMenuOnlyWhereThePointerIsKnown) {
    TProgram &P = StartProgram();
    const auto Item = WaitItem(P);
    ASSERT_TRUE(Item);
    const std::optional<TWindow> Shown = WaitMainWindow(P);
    ASSERT_TRUE(Shown);
    const QRect Main = Shown->Box;
    // Where the user clicked the icon: the pointer, which an X11 program can read.
    const QPoint Click(Main.right() + 150, Main.top() + 40);
    if (!Wayland()) {
        ASSERT_TRUE(RunCommand(
            "xdotool", {"mousemove", QString::number(Click.x()), QString::number(Click.y())}));
    }

    for (const char *Method : {"Activate", "ContextMenu"}) {
        SCOPED_TRACE(Method);
        ASSERT_TRUE(CallItem(Bus->Connection(), *Item, Method, Click.x(), Click.y()));
        if (Wayland()) {
            // Nothing may be placed by the pointer there: no window opens, none moves.
            QTest::qWait(700);
            const QList<TWindow> Now = Windows(P);
            ASSERT_EQ(Now.size(), 1) << Describe(Now).toStdString();
            EXPECT_EQ(Now[0].Box, Main);
            continue;
        }
        std::optional<TWindow> Menu;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const TWindow &W : Windows(P))
                    if (W.Type == QLatin1String("popup"))
                        Menu = W;
                return Menu.has_value();
            },
            WaitMs))
            << Describe(Windows(P)).toStdString();
        EXPECT_EQ(Menu->Box.topLeft(), Click);
        ASSERT_TRUE(RunCommand("xdotool", {"key", "Escape"}));
        EXPECT_TRUE(QTest::qWaitFor([&] { return Windows(P).size() == 1; }, WaitMs))
            << Describe(Windows(P)).toStdString();
    }
}

// Hosts that honour ItemIsMenu (KDE Plasma, the AppIndicator extension) open the exported menu
// themselves on a left click, at the icon, on X11 and Wayland alike: they ask AboutToShow and read
// the layout, and the program opens no menu of its own. Every call gets an answer, one for an
// entry or a property the menu does not have an error at once.
TEST_P(DesktopTest, ALeftClickOpensTheMenuThroughAHostThatHonoursItemIsMenu) {
    TProgram &P = StartProgram();
    const auto Item = WaitItem(P);
    ASSERT_TRUE(Item);
    ASSERT_TRUE(WaitMainWindow(P));
    const std::optional<TItemProperties> Properties = ReadItem(Bus->Connection(), *Item);
    ASSERT_TRUE(Properties);
    EXPECT_TRUE(Properties->ItemIsMenu) << "the menu opens on the left button";
    ASSERT_TRUE(Press(P, "Hide"));
    ASSERT_TRUE(WaitMainWindowGone(P));

    const auto Layout = MenuLayout(Bus->Connection(), Item->Service, Properties->Menu);
    ASSERT_TRUE(Layout) << "the menu's layout cannot be read";
    QStringList Entries;
    for (const TMenuEntry &E : *Layout)
        Entries << (E.Type == QLatin1String("separator") ? QStringLiteral("-") : E.Label);
    EXPECT_EQ(Entries, QStringList({"Open", "-", "Exit"}));
    QTest::qWait(300);
    EXPECT_TRUE(Windows(P).isEmpty()) << Describe(Windows(P)).toStdString();

    struct TCase {
        int Id;
        const char *Property;
    };
    for (const TCase &C : {TCase{99999, "label"}, TCase{1, "no-such-property"}}) {
        const QDBusMessage Reply =
            MenuProperty(Bus->Connection(), Item->Service, Properties->Menu, C.Id, C.Property);
        EXPECT_EQ(Reply.errorName(), "org.freedesktop.DBus.Error.InvalidArgs")
            << C.Id << " " << C.Property << ": " << Reply.errorMessage().toStdString();
    }
    const QVariant Label =
        MenuProperty(Bus->Connection(), Item->Service, Properties->Menu, 1, "label")
            .arguments()
            .value(0);
    EXPECT_EQ(Label.canConvert<QDBusVariant>() ? Label.value<QDBusVariant>().variant().toString()
                                               : Label.toString(),
              "Open");

    ASSERT_TRUE(ChooseInMenu(*Item, "Open"));
    EXPECT_TRUE(WaitMainWindow(P));
}

// Another desktop session of the same user (a second login, a remote desktop) has a bus of its
// own; its start runs a copy of its own there. Two starts on one bus give one copy.
TEST_P(DesktopTest, CopiesOnTwoSessionBusesBothRunAndTwoStartsOnOneBusGiveOne) {
    TPrivateBus OtherBus("other-session");
    ASSERT_TRUE(OtherBus.Running()) << OtherBus.Error().toStdString();
    TStatusNotifierWatcher OtherWatcher(OtherBus.Connection());
    ASSERT_TRUE(OtherWatcher.Running());
    TProgram &First = StartProgram();
    ASSERT_TRUE(WaitItem(First));
    ASSERT_TRUE(WaitMainWindow(First));
    // The same runtime folder, as a user's sessions share it.
    Programs.push_back(std::make_unique<TProgram>(Platform, OtherBus.Address(), Runtime));
    TProgram &Second = *Programs.back();
    ASSERT_TRUE(Second.Start());
    EXPECT_TRUE(QTest::qWaitFor([&] { return OtherWatcher.ItemCount(Second.Pid()) == 1; }, WaitMs))
        << Second.Output().toStdString();
    EXPECT_TRUE(Second.Running());
    EXPECT_TRUE(First.Running());
    EXPECT_EQ(Bus->OwnerPid("org.lunaro.Lunaro"), First.Pid());
    EXPECT_EQ(OtherBus.OwnerPid("org.lunaro.Lunaro"), Second.Pid());

    TProgram &Third = StartProgram();
    EXPECT_EQ(Third.WaitForExit(), std::optional<int>(0)) << Third.Output().toStdString();
    EXPECT_EQ(Watcher->Items().size(), 1);
    EXPECT_TRUE(First.Running());
    Second.Kill(); // before its bus goes
}

// Every desktop sends SIGTERM at logout: the program ends as "Exit" does, its icon leaves the
// panel, and nothing is saved.
TEST_P(DesktopTest, EndSignalsEndTheProgramAsExitDoes) {
    for (const int Signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(Signal));
        TProgram &P = StartProgram();
        ASSERT_TRUE(WaitItem(P));
        ASSERT_TRUE(WaitMainWindow(P));
        const QByteArray Saved = P.Preferences();
        P.Signal(Signal);
        EXPECT_EQ(P.WaitForExit(), std::optional<int>(0)) << "ended by the signal itself";
        EXPECT_TRUE(QTest::qWaitFor([&] { return Watcher->Items().isEmpty(); }, WaitMs));
        EXPECT_EQ(P.Preferences(), Saved);
    }
}

// On Wayland Qt handles the compositor's answer to a frame on a thread of its own; a window that
// went on the main thread just then freed the answer's callback a second time, and the program
// aborted (or hung). Here the answer is held until the window goes: SIGTERM comes from inside the
// answer to the first frame, while the start still runs, and to a later one; Hide is pressed,
// and the first start's message box is answered, during a later one.
TEST_P(DesktopTest, WindowsGoSafelyWhileAFrameIsAnswered) {
    if (!Wayland())
        GTEST_SKIP() << "on X11 no thread of Qt's handles frames";
    QTemporaryDir Arms;
    ASSERT_TRUE(Arms.isValid());
    enum TGoing { EndAtFirstFrame, EndLater, Hide, MessageOk };
    const std::pair<TGoing, const char *> Cases[] = {
        {EndAtFirstFrame, "an end signal at the first frame"},
        {EndLater, "an end signal at a later frame"},
        {Hide, "Hide at a later frame"},
        {MessageOk, "a message box answered at a later frame"}};
    for (const auto &[Going, Name] : Cases) {
        SCOPED_TRACE(Name);
        const bool EndSignal = Going == EndAtFirstFrame || Going == EndLater;
        const QString Arm = Arms.filePath(QString::fromLatin1(Name));
        const auto Hold = [&] {
            QFile Armed(Arm);
            return Armed.open(QIODevice::WriteOnly);
        };
        const auto Held = [&](int Ms) {
            return QTest::qWaitFor([&] { return !QFile::exists(Arm); }, Ms);
        };
        Programs.push_back(std::make_unique<TProgram>(Platform, Bus->Address(), Runtime));
        TProgram &P = *Programs.back();
        P.SetEnvironment("LD_PRELOAD", QStringLiteral(LUNARO_HELD_FRAME_ANSWER));
        P.SetEnvironment("LUNARO_TEST_HOLD_FRAME", Arm);
        P.SetEnvironment("LUNARO_TEST_HOLD_FRAME_SIGNAL", EndSignal ? "TERM" : "");
        // Under AddressSanitizer the preloaded library comes before its runtime.
        P.SetEnvironment("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") +
                                             ":fast_unwind_on_malloc=0:verify_asan_link_order=0");
        if (Going == EndAtFirstFrame) {
            ASSERT_TRUE(Hold());
        }
        if (Going == MessageOk)
            P.WithoutPreferences(); // the first start's message
        ASSERT_TRUE(P.Start());
        if (Going == EndLater) {
            ASSERT_TRUE(WaitItem(P));
            ASSERT_TRUE(WaitMainWindow(P));
            ASSERT_TRUE(Hold());
            if (!Held(2000)) {
                // Any drawing makes a frame; without one soon, a pressed button is drawn. The
                // press may go unanswered: the program may end before it replies.
                (void)Press(P, "Save");
            }
        } else if (Going != EndAtFirstFrame) {
            std::optional<TStatusNotifierWatcher::TItem> Item;
            if (Going == Hide) {
                Item = WaitItem(P);
                ASSERT_TRUE(Item);
                ASSERT_TRUE(WaitMainWindow(P));
            }
            const auto Button = Going == Hide
                                    ? A11y->FindControl(P.Pid(), QStringLiteral("Hide"))
                                    : A11y->FindControl(P.Pid(), QStringLiteral("OK"), WaitMs, 1);
            ASSERT_TRUE(Button);
            // The window of the button (the message box, or the main window).
            const std::optional<TWindow> Before = MainWindow(P);
            ASSERT_TRUE(Before);
            ASSERT_TRUE(Hold());
            // Pressed, the button is drawn so: the frame whose answer is held.
            ASSERT_TRUE(A11y->DoAction(*Button, QStringLiteral("Press")));
            ASSERT_TRUE(Held(WaitMs));
            if (Going == Hide) {
                EXPECT_TRUE(WaitMainWindowGone(P)) << Describe(Windows(P)).toStdString();
            } else {
                // The start goes on; the main window shows once it has ended.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        const std::optional<TWindow> W = MainWindow(P);
                        return W && W->Box != Before->Box;
                    },
                    WaitMs))
                    << Describe(Windows(P)).toStdString();
                Item = WaitItem(P);
                ASSERT_TRUE(Item) << P.Output().toStdString();
            }
            EXPECT_TRUE(P.Running()) << P.Output().toStdString();
            ASSERT_TRUE(ChooseInMenu(*Item, "Exit"));
        }
        EXPECT_EQ(P.WaitForExit(), std::optional<int>(0)) << P.Output().toStdString();
        EXPECT_FALSE(QFile::exists(Arm)) << "no frame was answered";
        EXPECT_TRUE(QTest::qWaitFor([&] { return Watcher->Items().isEmpty(); }, WaitMs));
    }
}

// A panel that holds the watcher's name but answers nothing: the window shows as quickly as
// ever (Qt's own item waited 25 s for it).
TEST_P(DesktopTest, APanelThatNeverAnswersDoesNotDelayTheWindow) {
    Watcher.reset();
    QProcess Silent;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("LUNARO_TEST_SILENT_WATCHER", Bus->Address());
    Silent.setProcessEnvironment(Environment);
    Silent.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    Silent.start(QCoreApplication::applicationFilePath(), QStringList());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Silent.canReadLine(); }, WaitMs));
    ASSERT_TRUE(Bus->OwnerPid("org.kde.StatusNotifierWatcher") == Silent.processId());

    QElapsedTimer Clock;
    Clock.start();
    TProgram &P = StartProgram();
    EXPECT_TRUE(WaitMainWindow(P)) << P.Output().toStdString();
    // As long as a start takes anyway, under a sanitizer on a busy machine too; Qt's own item
    // waited 25 s more.
    EXPECT_LT(Clock.elapsed(), 10000);
    P.Kill();
    Silent.kill();
    Silent.waitForFinished(WaitMs);
}

TEST_P(DesktopTest, ASecondStartBringsTheRunningCopyBackAndAKilledCopyStopsNoStart) {
    TProgram &First = StartProgram();
    ASSERT_TRUE(WaitItem(First));
    ASSERT_TRUE(WaitMainWindow(First));
    ASSERT_TRUE(Press(First, "Hide"));
    ASSERT_TRUE(WaitMainWindowGone(First));

    // Started again (from another directory): the running copy's window comes back, and the new
    // start ends.
    TProgram &Second = StartProgram();
    EXPECT_EQ(Second.WaitForExit(), std::optional<int>(0)) << Second.Output().toStdString();
    EXPECT_TRUE(WaitMainWindow(First));
    EXPECT_EQ(Watcher->Items().size(), 1) << "one icon";
    EXPECT_TRUE(First.Running());

    // A killed copy leaves its lock and socket behind; the next start runs all the same.
    First.Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Watcher->Items().isEmpty(); }, WaitMs));
    TProgram &Third = StartProgram();
    EXPECT_TRUE(WaitItem(Third)) << Third.Output().toStdString();
    EXPECT_TRUE(WaitMainWindow(Third));
    EXPECT_TRUE(Third.Running());
}

// Started from the desktop menu, in the home folder: the preferences go to the user's
// configuration folder, which Save makes, and nothing is written into the home folder.
TEST_P(DesktopTest, FromTheMenuSaveWritesThePreferencesIntoTheConfigurationFolder) {
    QTemporaryDir Home;
    ASSERT_TRUE(Home.isValid());
    const QString ConfigHome = Home.filePath("config");
    Programs.push_back(std::make_unique<TProgram>(Platform, Bus->Address(), Runtime));
    TProgram &P = *Programs.back();
    ASSERT_TRUE(P.StartFromTheMenu(Home.path(), ConfigHome));
    // No file yet: the first start says so, as before.
    ASSERT_TRUE(PressOk(P)) << "no message box about the missing file";
    ASSERT_TRUE(WaitMainWindow(P));
    ASSERT_TRUE(Press(P, "Save"));
    const QString Saved = ConfigHome + "/lunaro/lupref.ini";
    QFile File(Saved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return File.exists(); }, WaitMs)) << Saved.toStdString();
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_TRUE(File.readAll().startsWith("59\r\n-18\r\n1\r\n12\r\n"));
    struct stat Folder;
    ASSERT_EQ(::stat(QFile::encodeName(ConfigHome + "/lunaro").constData(), &Folder), 0);
    EXPECT_EQ(Folder.st_mode & 0777, 0700u) << "the folder is the user's only";
    EXPECT_FALSE(QFile::exists(Home.filePath("lupref.ini")));
    // The box that says so; the program goes on after it.
    ASSERT_TRUE(PressOk(P)) << "no message box after Save";
    EXPECT_TRUE(P.Running());
}

// On X11 the main window is a normal window that keeps off the task bar and the pager, also
// after it was hidden and the window manager dropped its states, as it does when a window is
// withdrawn.
using X11DesktopTest = DesktopTest;

TEST_P(X11DesktopTest, TheMainWindowIsANormalWindowOffTheTaskBarAndPager) {
    TProgram &P = StartProgram();
    const auto Item = WaitItem(P);
    ASSERT_TRUE(Item);
    const std::optional<TWindow> Shown = WaitMainWindow(P);
    ASSERT_TRUE(Shown);
    const QString Id = Shown->Id;
    auto States = [&] {
        return RunCommand("xprop", {"-id", Id, "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE"})
            .value_or(QString());
    };
    // Each state once: the window manager reads a set.
    auto ExpectOffTheTaskBar = [&](const char *When) {
        const QString S = States();
        EXPECT_EQ(S.count("_NET_WM_STATE_SKIP_TASKBAR"), 1) << When << ": " << S.toStdString();
        EXPECT_EQ(S.count("_NET_WM_STATE_SKIP_PAGER"), 1) << When << ": " << S.toStdString();
        EXPECT_TRUE(S.contains("_NET_WM_WINDOW_TYPE_NORMAL")) << When << ": " << S.toStdString();
    };
    ExpectOffTheTaskBar("at start");

    // A window manager that keeps the states while the window is withdrawn.
    ASSERT_TRUE(Press(P, "Hide"));
    ASSERT_TRUE(WaitMainWindowGone(P));
    ASSERT_TRUE(ChooseInMenu(*Item, "Open"));
    ASSERT_TRUE(WaitMainWindow(P));
    ExpectOffTheTaskBar("after Hide and Open with the states kept");

    ASSERT_TRUE(Press(P, "Hide"));
    ASSERT_TRUE(WaitMainWindowGone(P));
    ASSERT_TRUE(RunCommand("xprop", {"-id", Id, "-remove", "_NET_WM_STATE"}));
    ASSERT_FALSE(States().contains("_NET_WM_STATE_SKIP_TASKBAR"));
    ASSERT_TRUE(ChooseInMenu(*Item, "Open"));
    const std::optional<TWindow> Back = WaitMainWindow(P);
    ASSERT_TRUE(Back);
    EXPECT_EQ(Back->Id, Id);
    ExpectOffTheTaskBar("after Hide and Open");
}

// libfaketime's library (Debian's libfaketime), or empty.
QString FakeTimeLibrary() {
    const QDir Lib(QStringLiteral("/usr/lib"));
    for (const QString &Arch : Lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString Path = Lib.filePath(Arch + QStringLiteral("/faketime/libfaketime.so.1"));
        if (QFileInfo::exists(Path))
            return Path;
    }
    return QString();
}

// A first start (no preferences file) whose message box stays open over midnight, with the
// clock a thousand times as fast, the program's timers too: the hourly refresh ticks while the
// box is open and the window is still being made, the second time after midnight. The program
// goes on with its box. (What the window shows once the box is closed is the widget tests'.)
// The box is looked for as the window system shows it: a screen reader's bus may time out in a
// program whose clock runs so fast.
TEST_P(DesktopTest, AFirstStartsMessageOpenOverMidnightEndsNothing) {
    const QString FakeTime = FakeTimeLibrary();
    if (FakeTime.isEmpty())
        GTEST_SKIP() << "libfaketime is not installed";
    // Half past ten in Berlin: the first hourly tick comes before midnight, the second after it.
    TProgram &P = ProgramAtClock(FakeTime, "@2024-03-30 21:30:00 x1000", "Europe/Berlin", true);
    P.WithoutPreferences();
    ASSERT_TRUE(P.Start());
    ASSERT_TRUE(WaitMainWindow(P)) << "no message box: " << P.Output().toStdString();
    // Twelve seconds are more than three hours of the program's clock.
    EXPECT_FALSE(QTest::qWaitFor([&] { return !P.Running(); }, 12000))
        << "the program ended while its first message was open";
    ASSERT_TRUE(P.Running()) << P.Output().toStdString();
    EXPECT_TRUE(MainWindow(P)) << Describe(Windows(P)).toStdString();
    P.Kill();
}

// Clocks at the ends of the days the calendar can show, whose local time in the zone lies past
// them: the program starts, shows its window with the true phases' tips and goes on.
TEST_P(DesktopTest, AnyClockStartsTheProgram) {
    const QString FakeTime = FakeTimeLibrary();
    if (FakeTime.isEmpty())
        GTEST_SKIP() << "libfaketime is not installed";
    const struct {
        const char *Clock, *Zone;
    } Cases[] = {
        {"@9999-12-31 23:59:50", "Europe/Berlin"},
        {"@0001-01-01 00:00:00", "America/New_York"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Clock);
        TProgram &P = ProgramAtClock(FakeTime, C.Clock, C.Zone, false);
        ASSERT_TRUE(P.Start());
        ASSERT_TRUE(WaitMainWindow(P)) << P.Output().toStdString();
        EXPECT_FALSE(QTest::qWaitFor([&] { return !P.Running(); }, 3000)) << "the program ended";
        ASSERT_TRUE(P.Running()) << P.Output().toStdString();
        ASSERT_TRUE(Press(P, "Exit"));
        EXPECT_EQ(P.WaitForExit(), std::optional<int>(0));
    }
}

// The calendar with the pointer and the keys, as the user has it: a click on a day after the keys
// have moved the calendar into the next month shows that day in the picture. The program's clock
// stands on 31 December 2026 (libfaketime) in UTC; the preferences give the zone +1.
TEST_P(X11DesktopTest, TheMoonPictureShowsTheDayClickedAfterTheKeysLeftTheMonth) {
    const QString FakeTime = FakeTimeLibrary();
    if (FakeTime.isEmpty())
        GTEST_SKIP() << "libfaketime is not installed";
    auto &P = *Programs.emplace_back(std::make_unique<TProgram>(Platform, Bus->Address(), Runtime));
    P.SetEnvironment("LD_PRELOAD", FakeTime);
    P.SetEnvironment("FAKETIME", "@2026-12-31 12:00:00");
    P.SetEnvironment("FAKETIME_DONT_FAKE_MONOTONIC", "1"); // the timers run as they do
    P.SetEnvironment("TZ", "UTC");
    // Under AddressSanitizer the preloaded library comes before its runtime.
    P.SetEnvironment("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") +
                                         ":fast_unwind_on_malloc=0:verify_asan_link_order=0");
    ASSERT_TRUE(P.Start());
    ASSERT_TRUE(WaitMainWindow(P));
    const auto Calendar = A11y->FindControl(P.Pid(), "Calendar");
    const auto Picture = A11y->FindControl(P.Pid(), "Moon phase");
    ASSERT_TRUE(Calendar && Picture);
    const std::optional<QRect> Box = A11y->Extents(*Calendar);
    ASSERT_TRUE(Box && Box->width() > 0) << P.Output().toStdString();

    // A day's cell: weeks from Sunday, the first week row holding the 1st.
    const auto Click = [&](QDate Day) {
        const int Column = Day.dayOfWeek() % 7;
        const int Row = (Day.day() - 1 + QDate(Day.year(), Day.month(), 1).dayOfWeek() % 7) / 7 + 1;
        const int X = Box->x() + (2 * Column + 1) * Box->width() / 14;
        const int Y = Box->y() + (2 * Row + 1) * Box->height() / 14;
        return RunCommand("xdotool",
                          {"mousemove", QString::number(X), QString::number(Y), "click", "1"})
            .has_value();
    };
    // The picture's description says the Moon's age at noon of the day it shows (PyEphem: 22.2
    // days on 1 December 2026, 7.6 on 15 January 2027 and 12.6 on 20 January, at +1).
    QString Said;
    const auto Says = [&](const QString &Age) {
        return QTest::qWaitFor(
            [&] {
                Said = A11y->Description(*Picture).value_or(QString());
                return Said.contains(QStringLiteral("Age at noon: %1 days").arg(Age));
            },
            WaitMs);
    };

    ASSERT_TRUE(Says("22.4")) << Said.toStdString(); // 31 December
    ASSERT_TRUE(Click(QDate(2026, 12, 31)));
    // Right on the last day goes through the 1st of the month into 1 January; the picture stays
    // with December.
    ASSERT_TRUE(RunCommand("xdotool", {"key", "Right"}));
    ASSERT_TRUE(Says("22.2")) << Said.toStdString();
    ASSERT_TRUE(Click(QDate(2027, 1, 15)));
    EXPECT_TRUE(Says("7.6")) << Said.toStdString();
    ASSERT_TRUE(Click(QDate(2027, 1, 20)));
    EXPECT_TRUE(Says("12.6")) << Said.toStdString();
}

// The rise and set captions as the user reads them: on Saturday 30 March 2024 at 59 N 18 E in the
// zone +1 of the preferences, the program's clock at noon UT (libfaketime), they show PyEphem's
// times (the upper limb 34' below the horizon, no atmosphere) to within a second: sunrise
// 05:19:31, sunset 18:26:32, moonrise 00:28:27 and moonset 05:58:16.
TEST_P(X11DesktopTest, TheRiseAndSetCaptionsShowTheTimesToTheSecond) {
    const QString FakeTime = FakeTimeLibrary();
    if (FakeTime.isEmpty())
        GTEST_SKIP() << "libfaketime is not installed";
    auto &P = *Programs.emplace_back(std::make_unique<TProgram>(Platform, Bus->Address(), Runtime));
    P.SetEnvironment("LD_PRELOAD", FakeTime);
    P.SetEnvironment("FAKETIME", "@2024-03-30 12:00:00");
    P.SetEnvironment("FAKETIME_DONT_FAKE_MONOTONIC", "1");
    P.SetEnvironment("TZ", "UTC");
    P.SetEnvironment("LC_ALL", "C"); // captions as HH:mm:ss
    P.SetEnvironment("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") +
                                         ":fast_unwind_on_malloc=0:verify_asan_link_order=0");
    ASSERT_TRUE(P.Start());
    ASSERT_TRUE(WaitMainWindow(P));
    // A caption of the window that reads the time of day H:M:S, give or take a second (the
    // caption shows whole seconds).
    const auto Shows = [&](int H, int M, int S) {
        const QTime Time(H, M, S);
        QElapsedTimer Waited;
        Waited.start();
        while (Waited.elapsed() < WaitMs)
            for (int Off : {0, -1, 1})
                if (A11y->FindControl(P.Pid(),
                                      Time.addSecs(Off).toString(QStringLiteral("HH:mm:ss")), 100))
                    return true;
        return false;
    };
    EXPECT_TRUE(Shows(5, 19, 31)) << "sunrise";
    EXPECT_TRUE(Shows(18, 26, 32)) << "sunset";
    EXPECT_TRUE(Shows(0, 28, 27)) << "moonrise";
    EXPECT_TRUE(Shows(5, 58, 16)) << "moonset";
}

INSTANTIATE_TEST_SUITE_P(X11, DesktopTest, testing::Values("xcb"));
INSTANTIATE_TEST_SUITE_P(Wayland, DesktopTest, testing::Values("wayland"));
INSTANTIATE_TEST_SUITE_P(X11, X11DesktopTest, testing::Values("xcb"));
} // namespace
