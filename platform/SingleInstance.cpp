#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr char Request[] = "show\n";
constexpr char Reply[] = "shown\n";
// How long a later start waits between attempts to reach a copy that is still starting.
constexpr int RetryInterval = 20;
// A connection that has not sent its request this long after it was accepted is dropped.
constexpr int RequestTimeout = 2000;
// At most this many connections wait for their request at once; more wait in the listen queue.
constexpr int MaxPendingConnections = 4;
// How long the copy stops accepting when accepting fails (no descriptor left).
constexpr int AcceptPause = 1000;

// A directory of the user's own that nobody else may enter.
bool IsPrivateDirectory(const QByteArray &Path) {
    struct stat St {};
    return lstat(Path.constData(), &St) == 0 && S_ISDIR(St.st_mode) && St.st_uid == getuid() &&
           (St.st_mode & 077) == 0;
}

// Whether the process at the other end of a connected socket runs as this user.
bool PeerIsUser(int Socket) {
    struct ucred Peer {};
    socklen_t Size = sizeof Peer;
    return getsockopt(Socket, SOL_SOCKET, SO_PEERCRED, &Peer, &Size) == 0 && Size == sizeof Peer &&
           Peer.uid == getuid();
}

bool SocketAddress(const QString &Path, sockaddr_un &Address) {
    const QByteArray Native = QFile::encodeName(Path);
    if (Native.isEmpty() || static_cast<size_t>(Native.size()) >= sizeof Address.sun_path)
        return false;
    std::memset(&Address, 0, sizeof Address);
    Address.sun_family = AF_UNIX;
    std::memcpy(Address.sun_path, Native.constData(), static_cast<size_t>(Native.size()));
    return true;
}

// Connects to the socket, or answers -1. The connection does not wait: a copy whose listen queue
// is full (it is stopped, or others fill it) refuses it, and the caller tries again in its time.
int Connect(const sockaddr_un &Address) {
    const int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (Socket < 0)
        return -1;
    if (connect(Socket, reinterpret_cast<const sockaddr *>(&Address), sizeof Address) != 0) {
        close(Socket);
        return -1;
    }
    return Socket;
}

// How long a start waits for the bus itself (not for another program) to answer.
constexpr int BusTimeout = 500;

QDBusMessage BusDaemonCall(const QString &Method) {
    return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                          QStringLiteral("/org/freedesktop/DBus"),
                                          QStringLiteral("org.freedesktop.DBus"), Method);
}

enum TReply { rShown, rGone, rTimeout };

// Waits up to Milliseconds for the reply on Socket: the copy showed itself, or it went away
// without answering (it was ending), or it did not answer in time.
TReply ReadReply(int Socket, int Milliseconds) {
    QElapsedTimer Clock;
    Clock.start();
    QByteArray Got;
    while (!Got.contains('\n')) {
        const int Left = Milliseconds - static_cast<int>(Clock.elapsed());
        pollfd P{Socket, POLLIN, 0};
        if (Left <= 0 || poll(&P, 1, Left) <= 0)
            return rTimeout;
        char Buffer[16];
        const ssize_t N = read(Socket, Buffer, sizeof Buffer);
        if (N <= 0)
            return rGone;
        Got.append(Buffer, static_cast<qsizetype>(N));
    }
    return Got == Reply ? rShown : rGone;
}
} // namespace

TSingleInstance::TSingleInstance(const QString &Directory, const QString &Name) {
    if (!Directory.isEmpty()) {
        FLockPath = Directory + QLatin1Char('/') + Name + QStringLiteral(".lock");
        FSocketPath = Directory + QLatin1Char('/') + Name + QStringLiteral(".socket");
    }
}

namespace {
// The object path of org.freedesktop.Application for a bus name: its dots as slashes.
QString ApplicationPath(const QString &BusName) {
    return QLatin1Char('/') + QString(BusName).replace(QLatin1Char('.'), QLatin1Char('/'));
}

// The uid of a connection on the bus, or nothing when the bus does not say in time.
std::optional<uint> ConnectionUser(QDBusConnection &Bus, const QString &Name, int Milliseconds) {
    QDBusMessage Ask = BusDaemonCall(QStringLiteral("GetConnectionUnixUser"));
    Ask << Name;
    const QDBusMessage Reply = Bus.call(Ask, QDBus::Block, std::max(Milliseconds, 1));
    if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().isEmpty())
        return std::nullopt;
    return Reply.arguments().constFirst().toUInt();
}
} // namespace

TSingleInstance::~TSingleInstance() {
    if (FOnBus) {
        // The name goes with the connection too; released here, it is free at once.
        QDBusConnection Bus = QDBusConnection::sessionBus();
        Bus.unregisterObject(ApplicationPath(BusName));
        QDBusMessage Release = BusDaemonCall(QStringLiteral("ReleaseName"));
        Release << BusName;
        Bus.send(Release);
    }
    delete FNotifier;
    if (FListen >= 0) {
        close(FListen);
        unlink(QFile::encodeName(FSocketPath).constData());
    }
    // The lock file stays: removing it could let two later starts lock two different files.
    if (FLock >= 0)
        close(FLock);
}

TSingleInstance::TClaim TSingleInstance::Claim() {
    if (!BusName.isEmpty() && QDBusConnection::sessionBus().isConnected())
        return ClaimBus();
    return ClaimLock();
}

TSingleInstance::TClaim TSingleInstance::ClaimLock() {
    sockaddr_un Address{};
    if (FLockPath.isEmpty() || !SocketAddress(FSocketPath, Address))
        return ciUnavailable;
    QElapsedTimer Clock;
    Clock.start();
    for (;;) {
        FLock = open(QFile::encodeName(FLockPath).constData(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (FLock < 0)
            return ciUnavailable;
        if (flock(FLock, LOCK_EX | LOCK_NB) == 0) {
            // A socket a killed copy left is in the way; only the lock's holder removes it.
            unlink(Address.sun_path);
            FListen = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (FListen >= 0 &&
                (bind(FListen, reinterpret_cast<const sockaddr *>(&Address), sizeof Address) != 0 ||
                 listen(FListen, 8) != 0)) {
                close(FListen);
                FListen = -1;
            }
            return ciFirst;
        }
        const bool Held = errno == EWOULDBLOCK;
        close(FLock);
        FLock = -1;
        if (!Held)
            return ciUnavailable;

        // The holder listens right after it takes the lock; until then the socket may be missing
        // or be one a killed copy left. A holder that ends meanwhile leaves the lock to this start.
        const int Socket = Connect(Address);
        if (Socket >= 0) {
            TReply Got = rGone;
            if (PeerIsUser(Socket) && send(Socket, Request, sizeof Request - 1, MSG_NOSIGNAL) ==
                                          static_cast<ssize_t>(sizeof Request - 1))
                Got = ReadReply(Socket, AnswerTimeout - static_cast<int>(Clock.elapsed()));
            close(Socket);
            if (Got == rShown)
                return ciAnswered;
            if (Got == rTimeout)
                return ciNoAnswer;
        }
        if (Clock.elapsed() + RetryInterval >= AnswerTimeout)
            return ciNoAnswer;
        QThread::msleep(RetryInterval);
    }
}

// org.freedesktop.Application of the one copy: Activate brings its window back. Callers of
// another user are refused, as the lock's socket refuses them.
class TApplicationObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit TApplicationObject(TSingleInstance *Instance)
        : QObject(Instance), FInstance(Instance) {}

public slots:
    void Activate(const QVariantMap &) {
        QDBusConnection Bus = connection();
        const std::optional<uint> Caller = ConnectionUser(Bus, message().service(), BusTimeout);
        if (!Caller || *Caller != getuid()) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("not this user's program"));
            return;
        }
        if (FInstance->FOnActivate)
            FInstance->FOnActivate(FInstance);
    }
    void Open(const QStringList &, const QVariantMap &) {
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("the program opens no files"));
    }
    void ActivateAction(const QString &, const QVariantList &, const QVariantMap &) {
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("the program has no actions"));
    }

private:
    TSingleInstance *FInstance;
};

TSingleInstance::TClaim TSingleInstance::ClaimBus() {
    QDBusConnection Bus = QDBusConnection::sessionBus();
    QElapsedTimer Clock;
    Clock.start();
    for (;;) {
        QDBusMessage Request = BusDaemonCall(QStringLiteral("RequestName"));
        Request << BusName << 4u; // DBUS_NAME_FLAG_DO_NOT_QUEUE
        const QDBusMessage Got = Bus.call(Request, QDBus::Block, BusTimeout);
        if (Got.type() != QDBusMessage::ReplyMessage || Got.arguments().isEmpty())
            return ClaimLock(); // a bus that does not answer: the lock decides
        const uint Result = Got.arguments().constFirst().toUInt();
        if (Result == 1 || Result == 4) { // the primary owner, or it was already
            // Registered at once: a later start that asks while this copy starts is answered
            // from the event loop, once it runs.
            FBusObject = new TApplicationObject(this);
            Bus.registerObject(ApplicationPath(BusName), FBusObject,
                               QDBusConnection::ExportAllSlots);
            FOnBus = true;
            return ciFirst;
        }
        // Another copy owns it: ask it to show itself, if it is this user's.
        const std::optional<uint> Owner = ConnectionUser(Bus, BusName, BusTimeout);
        if (Owner && *Owner != getuid())
            return ciUnavailable;
        if (Owner) {
            QDBusMessage Activate = QDBusMessage::createMethodCall(
                BusName, ApplicationPath(BusName), QStringLiteral("org.freedesktop.Application"),
                QStringLiteral("Activate"));
            Activate << QVariantMap();
            const int Left = AnswerTimeout - static_cast<int>(Clock.elapsed());
            const QDBusMessage Reply = Bus.call(Activate, QDBus::Block, std::max(Left, 1));
            if (Reply.type() == QDBusMessage::ReplyMessage)
                return ciAnswered;
            const QString Error = Reply.errorName();
            if (Error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
                Error == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
                return ciNoAnswer;
        }
        // The owner ended meanwhile: the name may be free now.
        if (Clock.elapsed() + RetryInterval >= AnswerTimeout)
            return ciNoAnswer;
        QThread::msleep(RetryInterval);
    }
}

void TSingleInstance::Serve(std::function<void(QObject *Sender)> OnActivate) {
    FOnActivate = std::move(OnActivate);
    if (FListen < 0 || FNotifier)
        return;
    FNotifier = new QSocketNotifier(FListen, QSocketNotifier::Read);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] { Accept(); });
}

void TSingleInstance::Accept() {
    while (FPending < MaxPendingConnections) {
        const int Connection = accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (Connection < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                // No descriptor left (or another failure that would repeat at once): the socket
                // stays readable, so the copy stops listening for a while instead of spinning.
                FNotifier->setEnabled(false);
                FPaused = true;
                QTimer::singleShot(AcceptPause, this, [this] {
                    FPaused = false;
                    ListenAgain();
                });
            }
            return;
        }
        if (!PeerIsUser(Connection)) {
            close(Connection);
            continue;
        }
        // The request follows the connection; it is read when it is there, so that a caller that
        // sends nothing holds up nothing, and dropped when it does not come in time.
        ++FPending;
        auto *Notifier = new QSocketNotifier(Connection, QSocketNotifier::Read, this);
        auto *Limit = new QTimer(Notifier);
        Limit->setSingleShot(true);
        auto Done = [this, Notifier, Connection](bool Read) {
            Notifier->setEnabled(false);
            Notifier->deleteLater();
            --FPending;
            if (Read)
                Answer(Connection);
            else
                close(Connection);
            ListenAgain();
        };
        connect(Notifier, &QSocketNotifier::activated, this, [Done] { Done(true); });
        connect(Limit, &QTimer::timeout, this, [Done] { Done(false); });
        Limit->start(RequestTimeout);
    }
    // As many as it keeps wait already: the rest wait in the listen queue.
    FNotifier->setEnabled(false);
}

void TSingleInstance::ListenAgain() {
    if (FNotifier && FPending < MaxPendingConnections && !FPaused)
        FNotifier->setEnabled(true);
}

void TSingleInstance::Answer(int Connection) {
    char Buffer[sizeof Request] = {};
    const ssize_t N = read(Connection, Buffer, sizeof Request - 1);
    if (N == static_cast<ssize_t>(sizeof Request - 1) &&
        std::memcmp(Buffer, Request, sizeof Request - 1) == 0) {
        if (FOnActivate)
            FOnActivate(this);
        send(Connection, Reply, sizeof Reply - 1, MSG_NOSIGNAL);
    }
    close(Connection);
}

QString TSingleInstance::UserRuntimeDirectory() {
    const QByteArray Runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!Runtime.isEmpty() && IsPrivateDirectory(Runtime))
        return QFile::decodeName(Runtime);
    const QByteArray Fallback =
        QFile::encodeName(QDir::tempPath()) + "/lunaro-" + QByteArray::number(getuid());
    mkdir(Fallback.constData(), 0700); // one that is there already must pass the same test
    if (IsPrivateDirectory(Fallback))
        return QFile::decodeName(Fallback);
    return {};
}

#include "SingleInstance.moc"
