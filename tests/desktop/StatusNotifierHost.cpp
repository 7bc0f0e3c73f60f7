/*
 * Plays the desktop's side of the tray icon protocol on a D-Bus connection, so that a test can see
 * and use a program's icon without a real panel. Registrations come in through the adaptor, which
 * passes them to the watcher; the watcher finds the sender's process id, keeps the item and emits
 * signals that the adaptor relays to the bus. The free functions then act as the host: they read
 * an item's properties and menu, and call its methods. Apart from menu events, which are only
 * sent, their calls go through one helper that keeps the event loop running while it waits.
 */
#include "StatusNotifierHost.h"

#include "Services.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {
// Names fixed by the protocols: programs look for the watcher under the first one, and the others
// choose the interface of a call to an item or its menu.
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString ItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString MenuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// An image of the protocol: width, height and ARGB32 pixels in network byte order.
QImage ReadImage(const QDBusArgument &Argument) {
    int Width = 0, Height = 0;
    QByteArray Data;
    Argument.beginStructure();
    Argument >> Width >> Height >> Data;
    Argument.endStructure();
    // The byte count must fit the size before the pixels are read, or the loop would run past the
    // data: 22 by 22 needs 1936 bytes. The structure has been consumed by now, so a bad image does
    // not disturb the reading of the next one.
    if (Width <= 0 || Height <= 0 || Data.size() != Width * Height * 4)
        return {};
    QImage Image(Width, Height, QImage::Format_ARGB32);
    for (int Y = 0; Y < Height; ++Y) {
        const auto *Row = reinterpret_cast<const quint32 *>(Data.constData()) + Y * Width;
        auto *Out = reinterpret_cast<quint32 *>(Image.scanLine(Y));
        // Format_ARGB32 holds each pixel as a 32-bit number in the machine's byte order. The bytes
        // FF 00 80 40 become 0xFF008040 on any machine.
        for (int X = 0; X < Width; ++X)
            Out[X] = qFromBigEndian(Row[X]);
    }
    return Image;
}

QList<QImage> ReadImages(const QDBusArgument &Argument) {
    QList<QImage> Result;
    Argument.beginArray();
    // An image that could not be read stays in the list as a null image, so the count matches what
    // the program sent.
    while (!Argument.atEnd())
        Result << ReadImage(Argument);
    Argument.endArray();
    return Result;
}

// The title and the text of a tool tip (icon name, images, title, text).
std::pair<QString, QString> ReadToolTip(const QDBusArgument &Argument) {
    QString IconName, Title, Text;
    Argument.beginStructure();
    Argument >> IconName;
    // The argument is a stream read strictly in order: the images are read and dropped to get to
    // the title behind them.
    ReadImages(Argument);
    Argument >> Title >> Text;
    Argument.endStructure();
    return {Title, Text};
}

// One node of a menu layout (id, properties, children); children are read as entries when asked.
TMenuEntry ReadLayoutNode(const QDBusArgument &Argument, QList<TMenuEntry> *Children) {
    TMenuEntry Entry;
    QVariantMap Properties;
    Argument.beginStructure();
    Argument >> Entry.Id >> Properties;
    Argument.beginArray();
    while (!Argument.atEnd()) {
        QDBusVariant Child;
        Argument >> Child;
        // Each child comes wrapped in a variant that holds a node of its own. The null list means
        // that deeper levels are read but not collected, so a caller gets the direct children of
        // the top node only.
        const TMenuEntry E = ReadLayoutNode(qvariant_cast<QDBusArgument>(Child.variant()), nullptr);
        if (Children)
            *Children << E;
    }
    Argument.endArray();
    Argument.endStructure();
    // Menus leave out properties that have their default value, so a missing one has to be read as
    // that default: a node without "enabled" is enabled.
    Entry.Type = Properties.value("type", QStringLiteral("standard")).toString();
    // Underscores mark the access key, so "_Quit" becomes "Quit". All of them go, including one
    // meant to be shown.
    Entry.Label = Properties.value("label").toString().remove(QLatin1Char('_'));
    Entry.Enabled = Properties.value("enabled", true).toBool();
    Entry.Visible = Properties.value("visible", true).toBool();
    return Entry;
}
} // namespace

QDBusMessage CallAndWait(QDBusConnection &Connection, const QDBusMessage &Call) {
    // An asynchronous call, because the program may call the watcher in this very process before
    // it answers. A blocking call would leave that request waiting. The extra second of the wait
    // lets Qt's own time-out reply arrive first.
    QDBusPendingCall Pending = Connection.asyncCall(Call, WaitMs);
    (void)QTest::qWaitFor([&] { return Pending.isFinished(); }, WaitMs + 1000);
    // Callers get a message in either case and need to check its type only.
    return Pending.isFinished() ? Pending.reply()
                                : Call.createErrorReply(QDBusError::Timeout, "no answer");
}

// --- TStatusNotifierWatcher ---

TStatusNotifierWatcher::TStatusNotifierWatcher(QDBusConnection Connection)
    : FConnection(Connection) {
    // The adaptor carries the methods and signals seen on the bus and belongs to the watcher as
    // its child. It exists before the object is registered, so no caller meets the object without
    // it.
    new TStatusNotifierWatcherAdaptor(this);
    // Starts with no names to watch; each registration adds the service of its item.
    FOwners = new QDBusServiceWatcher(QString(), FConnection,
                                      QDBusServiceWatcher::WatchForUnregistration, this);
    connect(FOwners, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString &Service) { ServiceGone(Service); });
    FHostService =
        QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
    // The object comes before the names: a program may call as soon as it sees the watcher's name
    // appear. The chain stops at the first failure, for example when another process owns the
    // name.
    FRunning = FConnection.registerObject(QStringLiteral("/StatusNotifierWatcher"), this) &&
               FConnection.registerService(WatcherService) &&
               FConnection.registerService(FHostService);
    // Sets the flag directly, not through the adaptor, so no signal about a new host goes out
    // here.
    if (FRunning)
        RegisterStatusNotifierHost(FHostService);
}

TStatusNotifierWatcher::~TStatusNotifierWatcher() {
    FConnection.unregisterService(FHostService);
    FConnection.unregisterService(WatcherService);
    FConnection.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
}

std::optional<TStatusNotifierWatcher::TItem> TStatusNotifierWatcher::ItemOf(qint64 Pid) const {
    std::optional<TItem> Result;
    // New items are appended, so with several of one process the latest wins. The result is a copy
    // and outlives changes of the list.
    for (const TItem &I : FItems)
        if (I.Pid == Pid)
            Result = I;
    return Result;
}

qsizetype TStatusNotifierWatcher::ItemCount(qint64 Pid) const {
    return std::count_if(FItems.begin(), FItems.end(),
                         [Pid](const TItem &I) { return I.Pid == Pid; });
}

void TStatusNotifierWatcher::RegisterStatusNotifierItem(const QString &ServiceOrPath,
                                                        const QDBusMessage &Message) {
    // Programs register in two ways. A service name stands for the usual object path; an argument
    // that starts with a slash is a path, and its service is then the sender's unique bus name,
    // such as ":1.42".
    TItem Item{ServiceOrPath, QStringLiteral("/StatusNotifierItem"), 0};
    if (ServiceOrPath.startsWith(QLatin1Char('/'))) {
        Item.Service = Message.service();
        Item.Path = ServiceOrPath;
    }
    // Registering the same key again changes nothing and emits no second signal.
    for (const TItem &I : FItems)
        if (I.Key() == Item.Key())
            return;
    // Watched first, then asked for: a name that leaves after the answer is heard leaving, and
    // one that has left already (a program may drop an icon at once) is not kept.
    FOwners->addWatchedService(Item.Service);
    const QDBusReply<uint> Pid = FConnection.interface()->servicePid(Item.Service);
    if (!Pid.isValid()) {
        // Another item of the same service may still depend on the watch, so it is dropped only
        // when there is none.
        if (std::none_of(FItems.begin(), FItems.end(),
                         [&](const TItem &I) { return I.Service == Item.Service; }))
            FOwners->removeWatchedService(Item.Service);
        return;
    }
    Item.Pid = Pid.value();
    FItems << Item;
    // Emitted after the item is stored, so a listener that asks for the list finds it there.
    emit ItemRegistered(Item.Key());
}

void TStatusNotifierWatcher::RegisterStatusNotifierHost(const QString &) {
    FHostRegistered = true;
}

void TStatusNotifierWatcher::UnregisterHost() {
    // Only the host leaves: the watcher keeps its own name and its items. The flag falls before
    // the signal, so a program that reacts by asking gets the new state.
    FConnection.unregisterService(FHostService);
    FHostRegistered = false;
    emit HostUnregistered();
}

QStringList TStatusNotifierWatcher::RegisteredStatusNotifierItems() const {
    QStringList Result;
    for (const TItem &I : FItems)
        Result << I.Key();
    return Result;
}

void TStatusNotifierWatcher::ServiceGone(const QString &Service) {
    // Runs backwards because removeAt() moves the later items down; going forwards would skip the
    // one after each removal. One service may have several items.
    for (qsizetype I = FItems.size() - 1; I >= 0; --I) {
        if (FItems[I].Service == Service) {
            // Copied before the removal, as the signal needs the key once the item is gone.
            const QString Key = FItems[I].Key();
            FItems.removeAt(I);
            emit ItemUnregistered(Key);
        }
    }
    // No item of this service is left. Should the name come back, its next registration adds the
    // watch again.
    FOwners->removeWatchedService(Service);
}

TStatusNotifierWatcherAdaptor::TStatusNotifierWatcherAdaptor(TStatusNotifierWatcher *Watcher)
    : QDBusAbstractAdaptor(Watcher), FWatcher(Watcher) {
    // Signals connected to signals: what the watcher emits inside the process leaves on the bus as
    // the adaptor's signal.
    connect(Watcher, &TStatusNotifierWatcher::ItemRegistered, this,
            &TStatusNotifierWatcherAdaptor::StatusNotifierItemRegistered);
    connect(Watcher, &TStatusNotifierWatcher::ItemUnregistered, this,
            &TStatusNotifierWatcherAdaptor::StatusNotifierItemUnregistered);
    connect(Watcher, &TStatusNotifierWatcher::HostUnregistered, this,
            &TStatusNotifierWatcherAdaptor::StatusNotifierHostUnregistered);
}

QStringList TStatusNotifierWatcherAdaptor::RegisteredStatusNotifierItems() const {
    return FWatcher->RegisteredStatusNotifierItems();
}

bool TStatusNotifierWatcherAdaptor::IsStatusNotifierHostRegistered() const {
    return FWatcher->IsStatusNotifierHostRegistered();
}

void TStatusNotifierWatcherAdaptor::RegisterStatusNotifierItem(const QString &Service,
                                                               const QDBusMessage &Message) {
    // The message goes along because it alone names the sender, which is needed when the program
    // gives just a path.
    FWatcher->RegisterStatusNotifierItem(Service, Message);
}

void TStatusNotifierWatcherAdaptor::RegisterStatusNotifierHost(const QString &Service) {
    FWatcher->RegisterStatusNotifierHost(Service);
    // Sent after the flag is set, and for each call, also when a host was registered before.
    emit StatusNotifierHostRegistered();
}

// --- What a host does with an item ---

std::optional<TItemProperties> ReadItem(QDBusConnection &Connection,
                                        const TStatusNotifierWatcher::TItem &Item) {
    QDBusMessage GetAll =
        QDBusMessage::createMethodCall(Item.Service, Item.Path, PropertiesInterface, "GetAll");
    GetAll << ItemInterface;
    const QDBusMessage Reply = CallAndWait(Connection, GetAll);
    if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().isEmpty())
        return std::nullopt;
    // The property map arrives still packed as a D-Bus argument and is unpacked here. Simple
    // properties that are missing turn into empty strings or false below.
    const QVariantMap Properties =
        qdbus_cast<QVariantMap>(qvariant_cast<QDBusArgument>(Reply.arguments().constFirst()));
    TItemProperties Result;
    Result.Id = Properties.value("Id").toString();
    Result.Title = Properties.value("Title").toString();
    Result.Status = Properties.value("Status").toString();
    Result.ItemIsMenu = Properties.value("ItemIsMenu").toBool();
    Result.Menu = qvariant_cast<QDBusObjectPath>(Properties.value("Menu")).path();
    // Checked first, since without the property there would be no argument to read from; the
    // fields then keep their defaults.
    if (Properties.contains("ToolTip"))
        std::tie(Result.ToolTipTitle, Result.ToolTipDescription) =
            ReadToolTip(qvariant_cast<QDBusArgument>(Properties["ToolTip"]));
    if (Properties.contains("IconPixmap"))
        Result.IconPixmap = ReadImages(qvariant_cast<QDBusArgument>(Properties["IconPixmap"]));
    return Result;
}

std::optional<QList<TMenuEntry>> MenuLayout(QDBusConnection &Connection, const QString &Service,
                                            const QString &MenuPath) {
    QDBusMessage AboutToShow =
        QDBusMessage::createMethodCall(Service, MenuPath, MenuInterface, "AboutToShow");
    AboutToShow << 0;
    // Gives the program the chance to fill its menu before the layout is read. The answer is
    // ignored: a menu that refuses this call can still have a layout.
    CallAndWait(Connection, AboutToShow);
    QDBusMessage GetLayout =
        QDBusMessage::createMethodCall(Service, MenuPath, MenuInterface, "GetLayout");
    // From the root, node 0, at any depth (-1), with all properties (an empty list of names).
    GetLayout << 0 << -1 << QStringList();
    const QDBusMessage Reply = CallAndWait(Connection, GetLayout);
    // A good answer has two parts, the layout's revision and its root node; only the second is
    // used.
    if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().size() != 2)
        return std::nullopt;
    QList<TMenuEntry> Entries;
    ReadLayoutNode(qvariant_cast<QDBusArgument>(Reply.arguments().at(1)), &Entries);
    return Entries;
}

bool SendMenuEvent(QDBusConnection &Connection, const QString &Service, const QString &MenuPath,
                   int Id, const QString &EventId) {
    QDBusMessage Event = QDBusMessage::createMethodCall(Service, MenuPath, MenuInterface, "Event");
    // The types make up the call's signature: the wrapped empty string travels as a variant, and
    // 0u as the unsigned time stamp. A plain 0 would be sent as a signed number and not match.
    Event << Id << EventId << QVariant::fromValue(QDBusVariant(QString())) << 0u;
    // True means the message was queued, not that the program has acted on it, so the caller has
    // to wait for the effect.
    return Connection.send(Event);
}

bool CallItem(QDBusConnection &Connection, const TStatusNotifierWatcher::TItem &Item,
              const QString &Method, int X, int Y) {
    QDBusMessage Call =
        QDBusMessage::createMethodCall(Item.Service, Item.Path, ItemInterface, Method);
    // Fits the item methods that take a screen position, such as Activate. An error reply and a
    // time-out both give false.
    Call << X << Y;
    return CallAndWait(Connection, Call).type() == QDBusMessage::ReplyMessage;
}

QDBusMessage MenuProperty(QDBusConnection &Connection, const QString &Service,
                          const QString &MenuPath, int Id, const QString &Name) {
    QDBusMessage Call =
        QDBusMessage::createMethodCall(Service, MenuPath, MenuInterface, "GetProperty");
    Call << Id << Name;
    // The whole reply is returned, so a caller can tell an error from a value.
    return CallAndWait(Connection, Call);
}

TSignalCounter::TSignalCounter(QDBusConnection &Connection, const QString &Service,
                               const QString &Path, const QString &Interface, const QString &Name) {
    // The slot takes no arguments, so signals are heard whatever arguments they carry.
    Connection.connect(Service, Path, Interface, Name, this, SLOT(Heard()));
}
