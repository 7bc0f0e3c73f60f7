/*
 * Starts the processes a desktop test depends on and takes them down again: a D-Bus daemon, a
 * weston compositor and the tested program. The constructors of the bus and the compositor start
 * their process and wait until it is usable, keeping the reason of most failures as text, while
 * the program starts only on request. The bus address and the compositor's runtime directory are
 * handed to the program through its environment, so both have to be up first. Most waits run the
 * test's event loop, but running a helper command blocks it.
 */
#include "Services.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace {
// A child that ends with the test: should the test crash, no bus, compositor or program of it
// stays behind.
void EndWithTheTest(QProcess &Process) {
    // Runs in the child between fork and exec, so it has to be set before start(). The kernel ties
    // this signal to the thread that forked: the child dies when that thread ends, even if the
    // process lives on.
    Process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Stops a child: asks it to end, then ends it.
void Stop(QProcess &Process) {
    if (Process.state() == QProcess::NotRunning)
        return;
    Process.terminate();
    // SIGTERM gets five seconds to work, then SIGKILL follows. The second wait reaps the child, so
    // the process object is not destroyed with a running one.
    if (!Process.waitForFinished(5000)) {
        Process.kill();
        Process.waitForFinished(5000);
    }
}

// Mode 0700 is what a runtime directory must have: its owner alone may enter. An empty string
// tells of a failure of either step.
QString MakePrivateDir(const QString &Path) {
    if (!QDir().mkpath(Path) || chmod(QFile::encodeName(Path).constData(), 0700) != 0)
        return {};
    return Path;
}
} // namespace

std::optional<QString> RunCommand(const QString &Program, const QStringList &Arguments,
                                  const QProcessEnvironment &Environment) {
    QProcess P;
    P.setProcessEnvironment(Environment);
    P.start(Program, Arguments);
    // A program that cannot be started fails here too, as waitForFinished() then returns false.
    // The wait blocks without running the test's event loop, so the command must not need an
    // answer from the test itself.
    if (!P.waitForFinished(WaitMs) || P.exitStatus() != QProcess::NormalExit || P.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(P.readAllStandardOutput());
}

// --- TPrivateBus ---

TPrivateBus::TPrivateBus(const QString &Name) : FName(Name) {
    if (!FDir.isValid()) {
        FError = QStringLiteral("no temporary directory");
        return;
    }
    // A session bus that listens in the test's directory and starts no services of the machine.
    const QString Config = FDir.filePath("bus.conf");
    QFile F(Config);
    if (!F.open(QIODevice::WriteOnly))
        return;
    F.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type><listen>unix:dir=" +
            QFile::encodeName(FDir.path()) +
            "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
            "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
            "<allow own=\"*\"/></policy></busconfig>\n");
    F.close();
    EndWithTheTest(FDaemon);
    FDaemon.start("dbus-daemon", {"--config-file=" + Config, "--nofork", "--print-address"});
    if (!FDaemon.waitForStarted(WaitMs)) {
        FError = QStringLiteral("dbus-daemon does not start: ") + FDaemon.errorString();
        return;
    }
    // Waits for a whole line, not just for some bytes, so the address is never read half written.
    if (!QTest::qWaitFor([this] { return FDaemon.canReadLine(); }, WaitMs)) {
        FError = QStringLiteral("dbus-daemon gave no address");
        return;
    }
    FAddress = QString::fromLocal8Bit(FDaemon.readLine()).trimmed();
    // Qt keeps the connection in a process-wide table under FName, so two buses alive at once need
    // different names. The destructor uses the same name to drop it.
    FConnection = QDBusConnection::connectToBus(FAddress, FName);
    if (!FConnection.isConnected())
        FError = QStringLiteral("cannot connect to the bus: ") + FConnection.lastError().message();
}

TPrivateBus::~TPrivateBus() {
    QDBusConnection::disconnectFromBus(FName);
    Stop(FDaemon);
}

qint64 TPrivateBus::OwnerPid(const QString &Name) {
    // The bus daemon answers this itself. A name nobody owns gives an error reply, which becomes
    // 0.
    const QDBusReply<uint> Pid = FConnection.interface()->servicePid(Name);
    return Pid.isValid() ? Pid.value() : 0;
}

// --- TWeston ---

TWeston::TWeston() {
    if (!FDir.isValid())
        return;
    FRuntime = MakePrivateDir(FDir.filePath("runtime"));
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("XDG_RUNTIME_DIR", FRuntime);
    // Nothing of a surrounding desktop session reaches this weston; the headless backend needs no
    // parent display.
    Environment.remove("WAYLAND_DISPLAY");
    Environment.remove("DISPLAY");
    FWeston.setProcessEnvironment(Environment);
    FWeston.setStandardOutputFile(FDir.filePath("weston.log"));
    // Both streams share one file, so the error stream must append and not truncate it. The log is
    // read back below as the error text.
    FWeston.setStandardErrorFile(FDir.filePath("weston.log"), QIODevice::Append);
    EndWithTheTest(FWeston);
    // --no-config keeps the machine's own weston settings out, and --idle-time=0 stops it from
    // going idle during a long test.
    FWeston.start("weston", {"--backend=headless-backend.so", "--socket=" + SocketName(),
                             "--idle-time=0", "--no-config", "--debug"});
    if (!FWeston.waitForStarted(WaitMs)) {
        FError = QStringLiteral("weston does not start: ") + FWeston.errorString();
        return;
    }
    // Ready once its socket is there and it answers weston-debug.
    const QString Socket = FRuntime + QLatin1Char('/') + SocketName();
    if (!QTest::qWaitFor(
            [&] {
                // The cheap checks come first: weston-debug is run only once there is a socket to
                // connect to.
                return FWeston.state() == QProcess::Running && QFile::exists(Socket) &&
                       Views().has_value();
            },
            WaitMs)) {
        QFile Log(FDir.filePath("weston.log"));
        Log.open(QIODevice::ReadOnly);
        FError = QStringLiteral("weston is not ready: ") + QString::fromLocal8Bit(Log.readAll());
    }
}

TWeston::~TWeston() {
    Stop(FWeston);
}

bool TWeston::Running() const {
    // FError stays set after a failed start, so a weston that becomes ready too late still counts
    // as not running.
    return FError.isEmpty() && FWeston.state() == QProcess::Running;
}

std::optional<QList<TWeston::TView>> TWeston::Views() const {
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("XDG_RUNTIME_DIR", FRuntime);
    Environment.insert("WAYLAND_DISPLAY", SocketName());
    // Exit code zero is not enough: without the heading the output is no scene graph, and an empty
    // list would wrongly say that weston shows nothing.
    const std::optional<QString> Graph = RunCommand("weston-debug", {"scene-graph"}, Environment);
    if (!Graph || !Graph->contains("Weston scene graph"))
        return std::nullopt;
    // "View 0 (role xdg_toplevel, PID 1234, surface ID 7, top-level window 'Lunaro 2.0' of
    // lunaro, 0x...):" and on a later line "position: (215, 141) -> (527, 246)".
    static const QRegularExpression ViewLine(
        QStringLiteral(R"(View \d+ \(role ([^,]*), PID (\d+),(?:.*top-level window '(.*)' of)?)"));
    // Coordinates may be negative, as a view can reach beyond the output's left or top edge.
    static const QRegularExpression Position(
        QStringLiteral(R"(position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))"));
    QList<TView> Result;
    for (const QString &Line : Graph->split('\n')) {
        if (const QRegularExpressionMatch M = ViewLine.match(Line); M.hasMatch()) {
            // The title is empty for a view without a top-level window, such as a popup. The null
            // box marks that the position is still to come; only the first position line after a
            // view fills it.
            Result << TView{M.captured(1), M.captured(2).toLongLong(), M.captured(3), QRect()};
        } else if (const QRegularExpressionMatch P = Position.match(Line);
                   P.hasMatch() && !Result.isEmpty() && Result.last().Box.isNull()) {
            // The graph's second corner lies just outside the view, while QRect counts its bottom
            // right point as inside, hence the -1. (215, 141) -> (527, 246) ends at (526, 245),
            // which is 312 wide and 105 high.
            Result.last().Box = QRect(QPoint(P.captured(1).toInt(), P.captured(2).toInt()),
                                      QPoint(P.captured(3).toInt() - 1, P.captured(4).toInt() - 1));
        }
    }
    return Result;
}

QList<TWeston::TView> TWeston::ViewsOf(qint64 Pid) const {
    QList<TView> Result;
    // A failed weston-debug gives an empty list here, just like a client without views; call
    // Views() to tell them apart.
    for (const TView &V : Views().value_or(QList<TView>()))
        if (V.Pid == Pid)
            Result << V;
    return Result;
}

// --- TProgram ---

TProgram::TProgram(const QString &Platform, const QString &BusAddress, const QString &RuntimeDir) {
    FEnvironment = QProcessEnvironment::systemEnvironment();
    FEnvironment.insert("QT_QPA_PLATFORM", Platform);
    FEnvironment.insert("DBUS_SESSION_BUS_ADDRESS", BusAddress);
    FEnvironment.insert("XDG_RUNTIME_DIR", RuntimeDir);
    if (Platform == QLatin1String("wayland"))
        FEnvironment.insert("WAYLAND_DISPLAY", TWeston::SocketName());
    else
        FEnvironment.remove("WAYLAND_DISPLAY");
    // Nothing of the machine's desktop: its theme, a screen reader's bus on the X display.
    for (const char *Name : {"QT_QPA_PLATFORMTHEME", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                             "AT_SPI_BUS_ADDRESS", "QT_ACCESSIBILITY"})
        FEnvironment.remove(Name);
    // Under AddressSanitizer: whole stacks for the leak check, whose suppressions name the
    // libraries (Qt's Wayland plugins allocate from code that is unloaded at exit).
    FEnvironment.insert("ASAN_OPTIONS", FEnvironment.value("ASAN_OPTIONS") +
                                            QStringLiteral(":fast_unwind_on_malloc=0"));
    // QProcess takes a copy, so each later change of FEnvironment has to be handed over again, as
    // SetEnvironment and StartFromTheMenu do.
    FProcess.setProcessEnvironment(FEnvironment);
    FProcess.setProcessChannelMode(QProcess::MergedChannels);
    EndWithTheTest(FProcess);
}

TProgram::~TProgram() {
    Stop(FProcess);
}

QString TProgram::Executable() {
    return QStringLiteral(LUNARO_EXECUTABLE);
}

void TProgram::SetEnvironment(const QString &Name, const QString &Value) {
    FEnvironment.insert(Name, Value);
    FProcess.setProcessEnvironment(FEnvironment);
}

void TProgram::Signal(int Number) {
    // processId() is 0 when nothing runs, and kill() with 0 would signal the test's own process
    // group.
    if (FProcess.state() != QProcess::NotRunning)
        ::kill(static_cast<pid_t>(FProcess.processId()), Number);
}

QByteArray TProgram::Preferences() const {
    // Reads from FWorkDir only, not from the home folder given to StartFromTheMenu. A missing file
    // and an empty one both give an empty array.
    QFile F(FWorkDir.filePath("lupref.ini"));
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

bool TProgram::Start() {
    if (!FWorkDir.isValid())
        return false;
    // The default preferences: without a file the program would wait in a message box.
    QFile Preferences(FWorkDir.filePath("lupref.ini"));
    // With FWithPreferences off the file is not even opened, since opening it for writing would
    // create it.
    if (FWithPreferences &&
        (!Preferences.open(QIODevice::WriteOnly) ||
         Preferences.write("59\r\n-18\r\n1\r\n12\r\n0\r\n0\r\n0\r\n00\r\n00\r\n0\r\n") <= 0))
        return false;
    // Flushes the buffered text to disk before the child starts; otherwise it could find an empty
    // file.
    Preferences.close();
    FProcess.setWorkingDirectory(FWorkDir.path());
    FProcess.start(Executable(), QStringList());
    return FProcess.waitForStarted(WaitMs);
}

bool TProgram::StartFromTheMenu(const QString &Home, const QString &ConfigHome) {
    FEnvironment.insert("HOME", Home);
    FEnvironment.insert("XDG_CONFIG_HOME", ConfigHome);
    FProcess.setProcessEnvironment(FEnvironment);
    FProcess.setWorkingDirectory(Home);
    FProcess.start(Executable(), QStringList());
    return FProcess.waitForStarted(WaitMs);
}

// The test's own bus services answer the program meanwhile: the event loop runs while it waits.
std::optional<int> TProgram::WaitForExit(int Ms) {
    if (!QTest::qWaitFor([this] { return FProcess.state() == QProcess::NotRunning; }, Ms))
        return std::nullopt;
    // Death by a signal is no normal exit, so after Kill() this gives nothing rather than a code.
    if (FProcess.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return FProcess.exitCode();
}

void TProgram::Kill() {
    if (FProcess.state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(FProcess.processId()), SIGKILL);
    (void)QTest::qWaitFor([this] { return FProcess.state() == QProcess::NotRunning; }, WaitMs);
}

QString TProgram::Output() {
    // readAll() empties the process's buffer, so the text is gathered in FOutput and each call
    // returns everything read so far.
    FOutput += QString::fromLocal8Bit(FProcess.readAll());
    return FOutput;
}
