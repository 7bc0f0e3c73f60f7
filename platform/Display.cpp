/*
 * Tests whether a display is named at all, and holds Qt's messages back while the application
 * object is created. TDisplayOpening installs HoldMessage, which queues messages in the shared
 * Holding, or on a fatal one prints the prepared line and exits. The destructor puts the previous
 * handler back before it replays the queue, so the replay does not land in the queue again and
 * Holding outlives its use by the handler.
 */
#include "platform/Display.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The platform chosen on the command line with "-platform NAME", empty when none is.
QByteArray PlatformArgument(int argc, char *argv[]) {
    // Stops one short of the end, so a last "-platform" without a name counts as none; of several,
    // the first wins.
    for (int I = 1; I + 1 < argc; ++I)
        if (std::strcmp(argv[I], "-platform") == 0)
            return argv[I + 1];
    return {};
}

// The display the program tries to open, named as the user gave it.
QString DisplayName(const QByteArray &PlatformArgument) {
    const QByteArray Platform =
        PlatformArgument.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : PlatformArgument;
    if (!Platform.isEmpty())
        return QStringLiteral("the display platform \"%1\"").arg(QString::fromLocal8Bit(Platform));
    const QByteArray X11 = qgetenv("DISPLAY");
    if (!X11.isEmpty())
        return QStringLiteral("the display \"%1\"").arg(QString::fromLocal8Bit(X11));
    return QStringLiteral("the Wayland display \"%1\"")
        .arg(QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY")));
}

struct THeldMessage {
    QtMsgType Type;
    QString Text;
    // Copies of the context's strings, which are only lent for the duration of the handler call.
    QByteArray File, Function, Category;
    int Line;
};

struct THolding {
    QMutex Lock;
    QtMessageHandler Previous = nullptr;
    QByteArray Display; // the line for a display that cannot be opened
    QList<THeldMessage> Messages;
};
THolding *Holding = nullptr;

void HoldMessage(QtMsgType Type, const QMessageLogContext &Context, const QString &Text) {
    // Qt may log from several threads at once, and they share one queue.
    QMutexLocker Locker(&Holding->Lock);
    if (Type == QtFatalMsg) {
        // The display or its platform plugin could not be opened: Qt would abort now.
        std::fputs(Holding->Display.constData(), stderr);
        // _Exit flushes no streams and runs no destructors or exit handlers, so the line is pushed
        // out first.
        std::fflush(stderr);
        std::_Exit(1);
    }
    Holding->Messages.append(
        {Type, Text, Context.file, Context.function, Context.category, Context.line});
}
} // namespace

QString MissingDisplay(int argc, char *argv[]) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !PlatformArgument(argc, argv).isEmpty())
        return {};
    return QStringLiteral(
        "lunaro: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set).");
}

TDisplayOpening::TDisplayOpening(int argc, char *argv[]) {
    Holding = new THolding;
    Holding->Display = QStringLiteral("lunaro: cannot open %1.\n")
                           .arg(DisplayName(PlatformArgument(argc, argv)))
                           .toLocal8Bit();
    // Comes last: from here on a message may arrive, and HoldMessage needs Holding and its line
    // ready.
    Holding->Previous = qInstallMessageHandler(HoldMessage);
}

TDisplayOpening::~TDisplayOpening() {
    qInstallMessageHandler(Holding->Previous);
    // A string that was null in the context is passed on as null again, not as "".
    const auto Text = [](const QByteArray &B) { return B.isNull() ? nullptr : B.constData(); };
    for (const THeldMessage &M : Holding->Messages) {
        const QMessageLogContext Context(Text(M.File), M.Line, Text(M.Function), Text(M.Category));
        qt_message_output(M.Type, Context, M.Text);
    }
    delete Holding;
    Holding = nullptr;
}

void SendPixelsWithoutSharedMemory() {
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}
