/*
 * Serves the address of a private accessibility bus on the session bus, then acts as a client on
 * that private bus. A process id leads to the program's unique bus name, and from its root object
 * a search by name through the children yields a TControl. That service and path pair is what the
 * action, description and extents calls take. Every query is a D-Bus call whose reply is checked
 * before it is unpacked, so a control that has gone gives an empty result or false.
 */
#include "AtSpi.h"

#include "StatusNotifierHost.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTest>

namespace {
const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString ActionInterface = QStringLiteral("org.a11y.atspi.Action");
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");

// An error comes back as a message too, so callers check the type before they read arguments.
QDBusMessage Call(QDBusConnection &Connection, const QString &Service, const QString &Path,
                  const QString &Interface, const QString &Method,
                  const QVariantList &Arguments = {}) {
    QDBusMessage M = QDBusMessage::createMethodCall(Service, Path, Interface, Method);
    M.setArguments(Arguments);
    return CallAndWait(Connection, M);
}

// Get wraps its value in a D-Bus variant, hence the two steps of unpacking. No value means the
// call failed; an empty string is a real answer.
std::optional<QString> TextProperty(QDBusConnection &Connection, const QString &Service,
                                    const QString &Path, const QString &Property) {
    const QDBusMessage Reply = Call(Connection, Service, Path, "org.freedesktop.DBus.Properties",
                                    "Get", {AccessibleInterface, Property});
    if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().isEmpty())
        return std::nullopt;
    return qvariant_cast<QDBusVariant>(Reply.arguments().constFirst()).variant().toString();
}

// A failed read counts as an empty name, so a search for a non-empty name passes over a control
// that vanished meanwhile.
QString NameOf(QDBusConnection &Connection, const QString &Service, const QString &Path) {
    return TextProperty(Connection, Service, Path, QStringLiteral("Name")).value_or(QString());
}
} // namespace

TAccessibilityBus::TAccessibilityBus(QDBusConnection Session) : FSession(Session) {
    if (!FBus.Running()) {
        FError = FBus.Error();
        return;
    }
    // The adaptors are children of this object, which deletes them, and registerObject exports
    // them by default.
    new TA11yBusAdaptor(this);
    new TA11yStatusAdaptor(this);
    // The object comes before the name, so that whoever sees the name appear finds the object
    // behind it.
    FRunning = FSession.registerObject(QStringLiteral("/org/a11y/bus"), this) &&
               FSession.registerService(QStringLiteral("org.a11y.Bus"));
    if (!FRunning)
        FError = QStringLiteral("cannot serve org.a11y.Bus");
}

TAccessibilityBus::~TAccessibilityBus() {
    FSession.unregisterService(QStringLiteral("org.a11y.Bus"));
    FSession.unregisterObject(QStringLiteral("/org/a11y/bus"));
}

// Only unique names (":1.5") are compared, as they stand for connections; well-known names are
// aliases of these. The first connection of the process wins.
std::optional<QString> TAccessibilityBus::ServiceOf(qint64 Pid) {
    const QDBusReply<QStringList> Names = FBus.Connection().interface()->registeredServiceNames();
    if (!Names.isValid())
        return std::nullopt;
    for (const QString &Name : Names.value())
        if (Name.startsWith(QLatin1Char(':')) && FBus.OwnerPid(Name) == Pid)
            return Name;
    return std::nullopt;
}

// Compares the names of all children at this level before going down into any of them, so a direct
// child wins over a deeper one. Depth 0 looks at the direct children only.
std::optional<TAccessibilityBus::TControl> TAccessibilityBus::FindIn(const QString &Service,
                                                                     const QString &Path,
                                                                     const QString &Name,
                                                                     int Depth) {
    const QDBusMessage Reply =
        Call(FBus.Connection(), Service, Path, AccessibleInterface, "GetChildren");
    if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().isEmpty())
        return std::nullopt;
    QList<TControl> Children;
    const QDBusArgument Argument = qvariant_cast<QDBusArgument>(Reply.arguments().constFirst());
    // The reply is an array of (service, path) structures, and must be read in exactly that
    // nesting.
    Argument.beginArray();
    while (!Argument.atEnd()) {
        QString ChildService;
        QDBusObjectPath ChildPath;
        Argument.beginStructure();
        Argument >> ChildService >> ChildPath;
        Argument.endStructure();
        Children << TControl{ChildService, ChildPath.path()};
    }
    Argument.endArray();
    for (const TControl &C : Children)
        if (NameOf(FBus.Connection(), C.Service, C.Path) == Name)
            return C;
    if (Depth > 0)
        for (const TControl &C : Children)
            if (std::optional<TControl> Found = FindIn(C.Service, C.Path, Name, Depth - 1))
                return Found;
    return std::nullopt;
}

std::optional<TAccessibilityBus::TControl>
TAccessibilityBus::FindControl(qint64 Pid, const QString &Name, int Ms, int Depth) {
    // The service is looked up anew on each try, as the program may not be on the bus yet. Between
    // tries qWaitFor runs the event loop, which also lets the adaptors answer calls.
    std::optional<TControl> Found;
    (void)QTest::qWaitFor(
        [&] {
            // The root's children are the windows, so one level is added to reach what is in them:
            // Depth 0 searches windows and their children, Depth 1 their grandchildren too.
            if (const std::optional<QString> Service = ServiceOf(Pid))
                Found = FindIn(*Service, RootPath, Name, 1 + Depth);
            return Found.has_value();
        },
        Ms);
    return Found;
}

// Actions are run by index, so the name is first looked up in the list the control reports.
bool TAccessibilityBus::DoAction(const TControl &Control, const QString &Action) {
    const QDBusMessage Actions =
        Call(FBus.Connection(), Control.Service, Control.Path, ActionInterface, "GetActions");
    if (Actions.type() != QDBusMessage::ReplyMessage || Actions.arguments().isEmpty())
        return false;
    int Index = -1;
    int I = 0;
    const QDBusArgument Argument = qvariant_cast<QDBusArgument>(Actions.arguments().constFirst());
    Argument.beginArray();
    while (!Argument.atEnd()) {
        QString ActionName, Description, KeyBinding;
        Argument.beginStructure();
        Argument >> ActionName >> Description >> KeyBinding;
        Argument.endStructure();
        // The first match is kept while the loop reads on to the array's end. With "SetFocus" and
        // "Press" listed, "Press" gives 1.
        if (Index < 0 && ActionName == Action)
            Index = I;
        ++I;
    }
    Argument.endArray();
    if (Index < 0)
        return false;
    const QDBusMessage Done = Call(FBus.Connection(), Control.Service, Control.Path,
                                   ActionInterface, "DoAction", {Index});
    // A reply alone is not success: the control also has to answer true.
    return Done.type() == QDBusMessage::ReplyMessage && !Done.arguments().isEmpty() &&
           Done.arguments().constFirst().toBool();
}

std::optional<QString> TAccessibilityBus::Description(const TControl &Control) {
    return TextProperty(FBus.Connection(), Control.Service, Control.Path,
                        QStringLiteral("Description"));
}

std::optional<QRect> TAccessibilityBus::Extents(const TControl &Control) {
    // Coordinates of the screen (ATSPI_COORD_TYPE_SCREEN).
    const QDBusMessage Reply =
        Call(FBus.Connection(), Control.Service, Control.Path,
             QStringLiteral("org.a11y.atspi.Component"), "GetExtents", {QVariant::fromValue(0u)});
    if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().isEmpty())
        return std::nullopt;
    // The reply holds one structure of four integers, not four separate arguments.
    int X = 0, Y = 0, Width = 0, Height = 0;
    const QDBusArgument Argument = qvariant_cast<QDBusArgument>(Reply.arguments().constFirst());
    Argument.beginStructure();
    Argument >> X >> Y >> Width >> Height;
    Argument.endStructure();
    return QRect(X, Y, Width, Height);
}
