// Helpers for tests against a real notification area: an X server with the tray host trayer
// started by tools/with-tray.sh. Real pointer input and window geometry come from xdotool.
#pragma once

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTest>
#include <signal.h>

namespace x11tray {
inline constexpr int WaitMs = 5000;

inline const QStringList TrayerArguments{"--edge",      "top",   "--align",       "right",
                                         "--widthtype", "pixel", "--width",       "200",
                                         "--height",    "32",    "--SetDockType", "true"};

inline QString Run(const QString &Program, const QStringList &Arguments) {
    QProcess P;
    P.start(Program, Arguments);
    if (!P.waitForFinished(WaitMs) || P.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(P.readAllStandardOutput());
}

inline bool Xdotool(const QStringList &Arguments) {
    return QProcess::execute("xdotool", Arguments) == 0;
}

// The screen area of the tray host's panel: the largest window of the class trayer.
inline QRect TrayHostArea() {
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

// Whether the icon sits embedded in the tray host's panel.
inline bool Embedded(const QSystemTrayIcon *Icon) {
    if (!Icon || !Icon->isVisible())
        return false;
    const QRect G = Icon->geometry();
    return G.topLeft() != QPoint(0, 0) && !G.isEmpty() && TrayHostArea().contains(G.center());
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
    TrayHostRestart(const TrayHostRestart &) = delete;
    TrayHostRestart &operator=(const TrayHostRestart &) = delete;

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

// Waits, once for the whole run, for a notification area: a tray host that is not there at the
// first test will not come.
inline bool TrayAvailableAtStart() {
    static const bool Available =
        QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 2000);
    return Available;
}

// Why the tests of a real notification area cannot run here, or "" when they can: an X display,
// xdotool and a tray host are needed.
inline QString MissingTrayHost() {
    if (QGuiApplication::platformName() != "xcb")
        return "no X display (DISPLAY is unset or the server cannot be reached)";
    if (QStandardPaths::findExecutable("xdotool").isEmpty())
        return "xdotool is not installed";
    if (!TrayAvailableAtStart())
        return "no notification area on the display (start a tray host, e.g. with "
               "tools/with-tray.sh)";
    return {};
}
} // namespace x11tray
