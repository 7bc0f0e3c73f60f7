// The desktop services an end-to-end test starts and stops itself: a private D-Bus bus, a
// headless Wayland compositor, and the program as a child process in a working directory of its
// own.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

// How long a test waits for anything the desktop or the program does: a hang ends the test.
inline constexpr int WaitMs = 15000;

// A D-Bus message bus of the test's own (dbus-daemon with a configuration that activates nothing),
// and the test's connection to it.
class TPrivateBus {
public:
    // Starts the bus; Name tells the connection apart from others of the test.
    explicit TPrivateBus(const QString &Name);
    ~TPrivateBus();
    TPrivateBus(const TPrivateBus &) = delete;
    TPrivateBus &operator=(const TPrivateBus &) = delete;

    bool Running() const { return !FAddress.isEmpty() && FConnection.isConnected(); }
    // Why the bus did not start, when it did not.
    const QString &Error() const { return FError; }
    const QString &Address() const { return FAddress; }
    QDBusConnection &Connection() { return FConnection; }
    // The process id of the connection that owns a bus name, or 0.
    qint64 OwnerPid(const QString &Name);

private:
    QTemporaryDir FDir;
    QProcess FDaemon;
    QString FAddress;
    QString FError;
    QString FName;
    QDBusConnection FConnection{QString()};
};

// weston on its headless backend, with its debug protocol on so that weston-debug can list what it
// shows. It runs in its own runtime directory, which the program shares.
class TWeston {
public:
    TWeston();
    ~TWeston();
    TWeston(const TWeston &) = delete;
    TWeston &operator=(const TWeston &) = delete;

    bool Running() const;
    const QString &Error() const { return FError; }
    const QString &RuntimeDir() const { return FRuntime; }
    static QString SocketName() { return QStringLiteral("lunaro-test-wayland"); }

    // A surface weston shows, as its scene graph lists it.
    struct TView {
        QString Role;  // "xdg_toplevel", "xdg_popup", ...
        qint64 Pid;    // of the client
        QString Title; // of a top-level window
        QRect Box;     // on the output, frame included
    };
    // What weston shows now; nothing when weston-debug fails.
    std::optional<QList<TView>> Views() const;
    // The views of one client.
    QList<TView> ViewsOf(qint64 Pid) const;

private:
    QTemporaryDir FDir;
    QString FRuntime;
    QProcess FWeston;
    QString FError;
};

// The program's executable run as a child in a working directory of its own (with a preferences
// file, so that no message box waits at start), on a chosen Qt platform and session bus.
class TProgram {
public:
    // RuntimeDir is the user's runtime directory for the child (its one-copy lock lives there).
    TProgram(const QString &Platform, const QString &BusAddress, const QString &RuntimeDir);
    ~TProgram();
    TProgram(const TProgram &) = delete;
    TProgram &operator=(const TProgram &) = delete;

    static QString Executable();
    // Sets a variable of the program's environment, before Start.
    void SetEnvironment(const QString &Name, const QString &Value);
    // Before Start: no preferences file, as at a first start (its message box then waits).
    void WithoutPreferences() { FWithPreferences = false; }
    // Starts the program; false when it could not be started.
    bool Start();
    // Starts it as the desktop entry does: no arguments, with Home as the home folder and the
    // working folder, XDG_CONFIG_HOME as given, and no preferences file written beforehand.
    bool StartFromTheMenu(const QString &Home, const QString &ConfigHome);
    qint64 Pid() const { return FProcess.processId(); }
    bool Running() const { return FProcess.state() != QProcess::NotRunning; }
    // Waits for the program to end by itself; its exit code, or nothing on a time-out or a crash.
    std::optional<int> WaitForExit(int Ms = WaitMs);
    // Ends it as SIGKILL does, leaving whatever it had set up behind.
    void Kill();
    // Sends it a signal.
    void Signal(int Number);
    // Its preferences file as it is now.
    QByteArray Preferences() const;
    // What the program wrote to its standard output and error.
    QString Output();

private:
    QTemporaryDir FWorkDir;
    QProcess FProcess;
    QProcessEnvironment FEnvironment;
    QString FOutput;
    bool FWithPreferences = true;
};

// Runs a command to its end; its standard output, or nothing when it failed.
std::optional<QString>
RunCommand(const QString &Program, const QStringList &Arguments,
           const QProcessEnvironment &Environment = QProcessEnvironment::systemEnvironment());
