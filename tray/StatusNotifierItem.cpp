/*
 * Puts one tray icon on the session bus as two objects, the item and its menu, over a private
 * connection. The setters store the icon's state, and those for the picture and the tip also
 * signal a change; the bus objects read that state back when a panel asks. Construction has a
 * fixed order: types, connection, objects, bus name, and the watcher registration once the bus has
 * granted the name. Clicks on the icon go to OnActivate, while a clicked menu entry runs later
 * from the event loop. Without a connection the bus objects are never made and the setters merely
 * store.
 */
#include "tray/StatusNotifierItem.h"

#include "platform/PopupMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QImage>
#include <QTimer>
#include <QtEndian>
#include <atomic>
#include <optional>

// --- The protocols' types ---

namespace {
const QString ItemPath = QStringLiteral("/StatusNotifierItem");
// The same path is registered for the menu object and handed out by the item's Menu property, so
// both must use this constant.
const QString MenuPath = QStringLiteral("/MenuBar");
const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
// Nothing waits for these calls; a panel that never answers only leaves them pending this long.
constexpr int CallTimeout = 5000;
// The sizes offered for an icon that tells none (a theme icon).
constexpr int DefaultIconSizes[] = {16, 22, 24, 32, 48};
} // namespace

// A picture: width, height and ARGB32 pixels in network byte order, (iiay).
struct TSniPixmap {
    int Width = 0;
    int Height = 0;
    // Holds Width * Height * 4 bytes, rows from top to bottom with no padding between them; a 22
    // by 22 picture takes 1936 bytes.
    QByteArray Pixels;
};
using TSniPixmaps = QList<TSniPixmap>;

// A tip: icon name, pictures, title and description, (sa(iiay)ss).
struct TSniToolTip {
    QString IconName;
    TSniPixmaps Pixmaps;
    QString Title;
    QString Description;
};

// A menu entry with its properties and, to the depth asked for, its children, (ia{sv}av).
struct TMenuLayoutItem {
    int Id = 0;
    QVariantMap Properties;
    // Filled for the root alone, as the entries of this menu have no submenus here.
    QList<TMenuLayoutItem> Children;
};

// An entry's properties, (ia{sv}); the names of removed ones, (ias).
struct TMenuItemProperties {
    int Id = 0;
    QVariantMap Properties;
};
using TMenuItemPropertiesList = QList<TMenuItemProperties>;
struct TMenuItemKeys {
    int Id = 0;
    QStringList Names;
};
using TMenuItemKeysList = QList<TMenuItemKeys>;

// One event of EventGroup, (isvu).
struct TMenuEvent {
    int Id = 0;
    QString EventId;
    QDBusVariant Data;
    uint Timestamp = 0;
};
using TMenuEventList = QList<TMenuEvent>;

// The declarations stand outside any namespace because the macro specialises a Qt template, and
// they come before the registration in RegisterTypes that relies on them.
Q_DECLARE_METATYPE(TSniPixmap)
Q_DECLARE_METATYPE(TSniToolTip)
Q_DECLARE_METATYPE(TMenuLayoutItem)
Q_DECLARE_METATYPE(TMenuItemProperties)
Q_DECLARE_METATYPE(TMenuItemKeys)
Q_DECLARE_METATYPE(TMenuEvent)

QDBusArgument &operator<<(QDBusArgument &A, const TSniPixmap &P) {
    // The order of the streamed fields is the wire signature, here (iiay). The reading operator
    // must take them in the same order, and a changed field type changes the signature the panel
    // sees; the same holds for each pair of operators below.
    A.beginStructure();
    A << P.Width << P.Height << P.Pixels;
    A.endStructure();
    return A;
}
const QDBusArgument &operator>>(const QDBusArgument &A, TSniPixmap &P) {
    A.beginStructure();
    A >> P.Width >> P.Height >> P.Pixels;
    A.endStructure();
    return A;
}
QDBusArgument &operator<<(QDBusArgument &A, const TSniToolTip &T) {
    A.beginStructure();
    A << T.IconName << T.Pixmaps << T.Title << T.Description;
    A.endStructure();
    return A;
}
const QDBusArgument &operator>>(const QDBusArgument &A, TSniToolTip &T) {
    A.beginStructure();
    A >> T.IconName >> T.Pixmaps >> T.Title >> T.Description;
    A.endStructure();
    return A;
}
QDBusArgument &operator<<(QDBusArgument &A, const TMenuLayoutItem &Item) {
    A.beginStructure();
    A << Item.Id << Item.Properties;
    // The element type is given explicitly so that an entry without children still sends a typed
    // empty array, av. Each child travels inside a variant because a D-Bus signature cannot
    // contain itself; writing that variant calls this operator again for the child.
    A.beginArray(qMetaTypeId<QDBusVariant>());
    for (const TMenuLayoutItem &Child : Item.Children)
        A << QDBusVariant(QVariant::fromValue(Child));
    A.endArray();
    A.endStructure();
    return A;
}
const QDBusArgument &operator>>(const QDBusArgument &A, TMenuLayoutItem &Item) {
    A.beginStructure();
    A >> Item.Id >> Item.Properties;
    A.beginArray();
    while (!A.atEnd()) {
        QDBusVariant Child;
        A >> Child;
        // The variant holds a structure that is still marshalled, and qdbus_cast unpacks it
        // through this same operator, one level deeper.
        Item.Children << qdbus_cast<TMenuLayoutItem>(Child.variant());
    }
    A.endArray();
    A.endStructure();
    return A;
}
QDBusArgument &operator<<(QDBusArgument &A, const TMenuItemProperties &P) {
    A.beginStructure();
    A << P.Id << P.Properties;
    A.endStructure();
    return A;
}
const QDBusArgument &operator>>(const QDBusArgument &A, TMenuItemProperties &P) {
    A.beginStructure();
    A >> P.Id >> P.Properties;
    A.endStructure();
    return A;
}
QDBusArgument &operator<<(QDBusArgument &A, const TMenuItemKeys &K) {
    A.beginStructure();
    A << K.Id << K.Names;
    A.endStructure();
    return A;
}
const QDBusArgument &operator>>(const QDBusArgument &A, TMenuItemKeys &K) {
    A.beginStructure();
    A >> K.Id >> K.Names;
    A.endStructure();
    return A;
}
QDBusArgument &operator<<(QDBusArgument &A, const TMenuEvent &E) {
    A.beginStructure();
    A << E.Id << E.EventId << E.Data << E.Timestamp;
    A.endStructure();
    return A;
}
const QDBusArgument &operator>>(const QDBusArgument &A, TMenuEvent &E) {
    A.beginStructure();
    A >> E.Id >> E.EventId >> E.Data >> E.Timestamp;
    A.endStructure();
    return A;
}

namespace {
void RegisterTypes() {
    // The static's initialiser runs the registrations once per process, however many items are
    // made. They have to precede registerObject and any call, since QtDBus cannot derive a
    // signature for a type it does not know.
    static const bool Registered = [] {
        qDBusRegisterMetaType<TSniPixmap>();
        qDBusRegisterMetaType<TSniPixmaps>();
        qDBusRegisterMetaType<TSniToolTip>();
        qDBusRegisterMetaType<TMenuLayoutItem>();
        qDBusRegisterMetaType<TMenuItemProperties>();
        qDBusRegisterMetaType<TMenuItemPropertiesList>();
        qDBusRegisterMetaType<TMenuItemKeys>();
        qDBusRegisterMetaType<TMenuItemKeysList>();
        qDBusRegisterMetaType<TMenuEvent>();
        qDBusRegisterMetaType<TMenuEventList>();
        return true;
    }();
    (void)Registered;
}

// The icon's pictures in the protocol's form, in every size it has.
TSniPixmaps Pixmaps(const QIcon &Icon) {
    TSniPixmaps Result;
    if (Icon.isNull())
        return Result;
    QList<QSize> Sizes = Icon.availableSizes();
    if (Sizes.isEmpty())
        for (int S : DefaultIconSizes)
            Sizes << QSize(S, S);
    for (const QSize &Size : Sizes) {
        // A ratio of 1.0 keeps the pixels equal to the size asked for on scaled screens. The icon
        // may still give a smaller picture, so the dimensions sent are taken from the image and
        // not from Size.
        const QImage Image =
            Icon.pixmap(Size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        if (Image.isNull())
            continue;
        TSniPixmap P{Image.width(), Image.height(), QByteArray()};
        P.Pixels.resize(static_cast<qsizetype>(Image.width()) * Image.height() * 4);
        // Format_ARGB32 keeps each pixel as a 32-bit number 0xAARRGGBB in host order. Converting
        // it to big endian gives the bytes A, R, G, B on any machine, as the protocol wants. Rows
        // are fetched one by one, while the output runs on without gaps.
        auto *Out = reinterpret_cast<quint32 *>(P.Pixels.data());
        for (int Y = 0; Y < Image.height(); ++Y) {
            const auto *Row = reinterpret_cast<const quint32 *>(Image.constScanLine(Y));
            for (int X = 0; X < Image.width(); ++X)
                *Out++ = qToBigEndian(Row[X]);
        }
        Result << P;
    }
    return Result;
}

// A caption's mnemonic in the menu protocol's form: "&Open" is "_Open", "&&" a plain "&", and a
// plain "_" doubled.
QString MenuLabel(const QString &Caption) {
    QString Result;
    // For example "Save &As" becomes "Save _As", and "A&&B_C" becomes "A&B__C". An ampersand at
    // the very end has nothing to mark, so it falls through to the last branch and stays as it is.
    for (qsizetype I = 0; I < Caption.size(); ++I) {
        const QChar C = Caption[I];
        if (C == QLatin1Char('_')) {
            Result += QStringLiteral("__");
        } else if (C == QLatin1Char('&') && I + 1 < Caption.size()) {
            ++I;
            Result += Caption[I] == QLatin1Char('&') ? QStringLiteral("&")
                                                     : QStringLiteral("_") + Caption[I];
        } else {
            Result += C;
        }
    }
    return Result;
}
} // namespace

// --- The item's object on the bus ---

class TStatusNotifierItemObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconThemePath READ IconThemePath)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(TSniPixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ Empty)
    Q_PROPERTY(TSniPixmaps OverlayIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionIconName READ Empty)
    Q_PROPERTY(TSniPixmaps AttentionIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ Empty)
    Q_PROPERTY(TSniToolTip ToolTip READ ToolTip)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)
public:
    // The item is both the parent and the source of the data, so FItem outlives this object and
    // needs no check.
    explicit TStatusNotifierItemObject(TStatusNotifierItem *Item) : FItem(Item) {}

    QString Category() const { return QStringLiteral("ApplicationStatus"); }
    QString Id() const { return QStringLiteral("lunaro"); }
    // Falls back on the tip's title for a program that has set no application name.
    QString Title() const {
        const QString Name = QCoreApplication::applicationName();
        return Name.isEmpty() ? FItem->ToolTipTitle() : Name;
    }
    QString Status() const { return QStringLiteral("Active"); }
    int WindowId() const { return 0; }
    QString IconThemePath() const { return {}; }
    QString IconName() const { return FItem->Icon().name(); }
    TSniPixmaps IconPixmap() {
        // Made once per picture, when a panel first asks for it.
        if (!FPixmaps)
            FPixmaps = Pixmaps(FItem->Icon());
        return *FPixmaps;
    }
    QString Empty() const { return {}; }
    TSniPixmaps NoPixmaps() const { return {}; }
    TSniToolTip ToolTip() const {
        return TSniToolTip{QString(), TSniPixmaps(), FItem->ToolTipTitle(),
                           FItem->ToolTipDescription()};
    }
    bool ItemIsMenu() const { return FItem->ItemIsMenu(); }
    QDBusObjectPath Menu() const {
        // A D-Bus object path cannot be empty, so an item without a menu answers with a
        // placeholder path at which nothing is registered.
        return QDBusObjectPath(FItem->Menu() ? MenuPath : QStringLiteral("/NO_DBUSMENU"));
    }

    void IconChanged() {
        // The cached pictures go before the signal, so that a panel answering NewIcon by reading
        // IconPixmap gets pictures made from the new icon.
        FPixmaps.reset();
        emit NewIcon();
    }
    void ToolTipChanged() { emit NewToolTip(); }

public slots:
    void Activate(int X, int Y) { Report(TStatusNotifierItem::saActivate, X, Y); }
    void SecondaryActivate(int X, int Y) { Report(TStatusNotifierItem::saSecondaryActivate, X, Y); }
    void ContextMenu(int X, int Y) { Report(TStatusNotifierItem::saContextMenu, X, Y); }
    // Accepted and ignored, so that a panel that reports the wheel gets a normal reply and not an
    // unknown-method error.
    void Scroll(int, const QString &) {}

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &Status);

private:
    void Report(TStatusNotifierItem::TActivation What, int X, int Y) {
        // The handler runs inside the panel's call, before the reply goes out. With no handler set
        // the click is dropped and the call still succeeds.
        if (FItem->OnActivate)
            FItem->OnActivate(What, QPoint(X, Y));
    }

    TStatusNotifierItem *FItem;
    std::optional<TSniPixmaps> FPixmaps;
};

// --- The menu's object on the bus ---

// The entries are the menu's items, with identifiers 1, 2, ... in their order; 0 is the root.
class TDBusMenuObject : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ Version)
    Q_PROPERTY(QString TextDirection READ TextDirection)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QStringList IconThemePath READ IconThemePath)
public:
    // The entries are not copied: each call reads the item's menu as it is at that moment.
    explicit TDBusMenuObject(TStatusNotifierItem *Item) : FItem(Item) {}

    uint Version() const { return 3; }
    QString TextDirection() const {
        return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                     : QStringLiteral("ltr");
    }
    QString Status() const { return QStringLiteral("normal"); }
    QStringList IconThemePath() const { return {}; }

public slots:
    // QtDBus sends the return value first and then the non-const reference parameter, so the reply
    // is the revision followed by the layout.
    uint GetLayout(int ParentId, int RecursionDepth, const QStringList &PropertyNames,
                   TMenuLayoutItem &Layout) {
        // This check has to come before LayoutOf, which looks entries up by identifier without
        // testing the range.
        if (!Known(ParentId)) {
            UnknownId(ParentId);
            return 0;
        }
        Layout = LayoutOf(ParentId, RecursionDepth, PropertyNames);
        return Revision;
    }
    TMenuItemPropertiesList GetGroupProperties(const QList<int> &Ids,
                                               const QStringList &PropertyNames) {
        // Unknown identifiers are left out of the answer without an error, so the result can be
        // shorter than Ids.
        TMenuItemPropertiesList Result;
        for (int Id : Ids)
            if (Known(Id))
                Result << TMenuItemProperties{Id, PropertiesOf(Id, PropertyNames)};
        return Result;
    }
    QDBusVariant GetProperty(int Id, const QString &Name) {
        if (!Known(Id)) {
            UnknownId(Id);
            return QDBusVariant(QVariant(0));
        }
        const QVariantMap Properties = PropertiesOf(Id, {Name});
        // A name can be missing because of the kind of entry: a separator has no "label", and an
        // entry that is not checkable has no "toggle-state".
        if (!Properties.contains(Name)) {
            sendErrorReply(
                QDBusError::InvalidArgs,
                QStringLiteral("the menu entry %1 has no property %2").arg(Id).arg(Name));
            // Once an error reply has been sent QtDBus ignores what the slot returns; this value
            // merely satisfies the signature.
            return QDBusVariant(QVariant(0));
        }
        return QDBusVariant(Properties.value(Name));
    }
    void Event(int Id, const QString &EventId, const QDBusVariant &, uint) {
        if (!Known(Id)) {
            UnknownId(Id);
            return;
        }
        Run(Id, EventId);
    }
    // Runs the events it can and returns the identifiers it does not know. In a menu of five
    // entries, events for 1, 99 and 2 run entries 1 and 2 and return 99. The call as a whole fails
    // only if the list is not empty and none of its identifiers is known.
    QList<int> EventGroup(const TMenuEventList &Events) {
        QList<int> Errors;
        for (const TMenuEvent &E : Events) {
            if (Known(E.Id))
                Run(E.Id, E.EventId);
            else
                Errors << E.Id;
        }
        if (!Events.isEmpty() && Errors.size() == Events.size())
            sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such menu entries"));
        return Errors;
    }
    bool AboutToShow(int Id) {
        if (!Known(Id))
            UnknownId(Id);
        return false; // the entries are always as GetLayout gave them
    }
    // The returned list would name entries whose layout must be fetched again; it stays empty for
    // the reason given in AboutToShow. Unknown identifiers go out through IdErrors, the second
    // output.
    QList<int> AboutToShowGroup(const QList<int> &Ids, QList<int> &IdErrors) {
        for (int Id : Ids)
            if (!Known(Id))
                IdErrors << Id;
        return {};
    }

signals:
    void ItemsPropertiesUpdated(const TMenuItemPropertiesList &UpdatedProps,
                                const TMenuItemKeysList &RemovedProps);
    void LayoutUpdated(uint Revision, int Parent);
    void ItemActivationRequested(int Id, uint Timestamp);

private:
    // Constant, because LayoutUpdated is never emitted here: the panel is not told of a newer
    // layout.
    static constexpr uint Revision = 1;

    // Counts 0 when no menu is set or the menu has been destroyed, as the item holds it by
    // QPointer. Known then accepts the root alone, which keeps the code below from reaching
    // through a null menu.
    int Count() const { return FItem->Menu() ? FItem->Menu()->Count() : 0; }
    // With three entries, 0 to 3 are known, while -1 and 4 are not.
    bool Known(int Id) const { return Id >= 0 && Id <= Count(); }
    void UnknownId(int Id) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no menu entry %1").arg(Id));
    }

    // Builds the full set of properties for the entry and then narrows it to Names; an empty list
    // of names means all of them. Id must have passed Known.
    QVariantMap PropertiesOf(int Id, const QStringList &Names) const {
        QVariantMap All;
        if (Id == 0) {
            All.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        } else {
            // Identifiers start at 1 and menu positions at 0, so entry 3 is Items(2).
            const TMenuItem *Item = FItem->Menu()->Items(Id - 1);
            const QAction *Action = Item->Action();
            if (Item->IsSeparator()) {
                All.insert(QStringLiteral("type"), QStringLiteral("separator"));
            } else {
                All.insert(QStringLiteral("label"), MenuLabel(Item->Caption()));
                // An item without an action has no state to ask for and counts as enabled, and
                // below as visible.
                All.insert(QStringLiteral("enabled"), !Action || Action->isEnabled());
                // The two toggle properties are set together and left out for other entries, so a
                // panel draws no mark beside those.
                if (Action && Action->isCheckable()) {
                    All.insert(QStringLiteral("toggle-type"), Item->RadioItem()
                                                                  ? QStringLiteral("radio")
                                                                  : QStringLiteral("checkmark"));
                    All.insert(QStringLiteral("toggle-state"), Action->isChecked() ? 1 : 0);
                }
            }
            All.insert(QStringLiteral("visible"), !Action || Action->isVisible());
        }
        if (Names.isEmpty())
            return All;
        // Names the entry lacks are skipped here; GetProperty relies on that to notice a missing
        // property.
        QVariantMap Chosen;
        for (const QString &N : Names)
            if (All.contains(N))
                Chosen.insert(N, All.value(N));
        return Chosen;
    }

    TMenuLayoutItem LayoutOf(int Id, int Depth, const QStringList &Names) const {
        TMenuLayoutItem Result{Id, PropertiesOf(Id, Names), {}};
        // A depth of 0 means no children, and a negative one sets no limit. For the root with
        // depth -1 each entry is built with depth -2, and there the recursion ends because its
        // identifier is not 0.
        if (Id == 0 && Depth != 0)
            for (int I = 1; I <= Count(); ++I)
                Result.Children << LayoutOf(I, Depth - 1, Names);
        return Result;
    }

    // Choosing an entry runs it from the event loop, after the panel has its answer: an entry
    // may end the program.
    void Run(int Id, const QString &EventId) {
        // The root cannot be chosen, and events other than "clicked", such as hovering, need no
        // action.
        if (Id == 0 || EventId != QLatin1String("clicked"))
            return;
        // The item may be destroyed before the timer fires. As the timer's context object it then
        // cancels the call, and the QPointer turns null as a second guard.
        QPointer<TMenuItem> Item = FItem->Menu()->Items(Id - 1);
        if (Item->IsSeparator())
            return;
        QTimer::singleShot(0, Item, [Item] {
            if (Item)
                Item->Click();
        });
    }

    TStatusNotifierItem *FItem;
};

// --- TStatusNotifierItem ---

TStatusNotifierItem::TStatusNotifierItem(int Number, QObject *Parent) : QObject(Parent) {
    RegisterTypes();
    // connectToBus returns the existing connection when a name is reused, so the counter gives
    // each item a name of its own. It runs across the process, independent of Number.
    static std::atomic<int> Connections{0};
    FConnectionName = QStringLiteral("lunaro-status-notifier-item-%1").arg(++Connections);
    // Process 4321 with Number 2 asks for org.kde.StatusNotifierItem-4321-2. Two items with the
    // same Number in one process would compete for one name.
    FService = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(Number);
    FBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, FConnectionName);
    // The object pointers stay null from here on, which is why the setters test FItemObject before
    // signalling.
    if (!FBus.isConnected())
        return;
    FItemObject = new TStatusNotifierItemObject(this);
    FItemObject->setParent(this);
    FMenuObject = new TDBusMenuObject(this);
    FMenuObject->setParent(this);
    const auto Export = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                        QDBusConnection::ExportAllProperties;
    // Both objects are in place before the name is requested, so whoever sees the name appear can
    // already read the properties and the menu.
    FBus.registerObject(ItemPath, FItemObject, Export);
    FBus.registerObject(MenuPath, FMenuObject, Export);
    // The name first, then the registration; the bus answers the first, and the watcher's
    // answer to the second is not needed.
    QDBusMessage Request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    Request << FService << 4u; // DBUS_NAME_FLAG_DO_NOT_QUEUE
    // The watcher is a child of the item, and the item is also the connection's context, so a
    // reply that comes after destruction does not reach the lambda.
    auto *Pending = new QDBusPendingCallWatcher(FBus.asyncCall(Request, CallTimeout), this);
    connect(Pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *Call) {
                const QDBusPendingReply<uint> Reply = *Call;
                Call->deleteLater();
                // The request asks not to be queued, so any other answer means that the name was
                // not newly granted. FNameOwned then stays false and the item does not register.
                FNameOwned = Reply.isValid() && Reply.value() == 1; // the primary owner
                if (FNameOwned)
                    RegisterWithWatcher();
            });
}

TStatusNotifierItem::~TStatusNotifierItem() {
    if (!FBus.isConnected())
        return;
    // The name goes at once; the connection with it, once no call of it is pending any more.
    FBus.unregisterObject(ItemPath);
    // Both paths are withdrawn first, so that no further call from the panel reaches objects about
    // to be deleted with the item.
    FBus.unregisterObject(MenuPath);
    FBus.send(QDBusMessage::createMethodCall(
                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"))
              << FService);
    // This copy of the connection has to be let go as well: disconnectFromBus removes Qt's named
    // entry, but the connection closes only with its last reference.
    FBus = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(FConnectionName);
}

bool TStatusNotifierItem::Connected() const {
    return FBus.isConnected();
}

void TStatusNotifierItem::SetIcon(const QIcon &Icon) {
    // Stored before the bus object is told, because that object reads the picture back from the
    // item.
    FIcon = Icon;
    if (FItemObject)
        FItemObject->IconChanged();
}

void TStatusNotifierItem::SetToolTip(const QString &Title, const QString &Description) {
    // An unchanged tip sends no signal, which spares the panel from reading it again.
    if (Title == FToolTipTitle && Description == FToolTipDescription)
        return;
    FToolTipTitle = Title;
    FToolTipDescription = Description;
    if (FItemObject)
        FItemObject->ToolTipChanged();
}

void TStatusNotifierItem::SetMenu(TPopupMenu *Menu) {
    // No signal goes out, as the Menu property and the menu calls look at this pointer when asked.
    // The menu is not owned.
    FMenu = Menu;
}

void TStatusNotifierItem::RegisterWithWatcher() {
    // A call made before the bus has granted the name does nothing and loses nothing: the reply
    // handler in the constructor registers as soon as the name is owned.
    if (!FNameOwned)
        return;
    QDBusMessage Register = QDBusMessage::createMethodCall(
        WatcherService, QStringLiteral("/StatusNotifierWatcher"), WatcherService,
        QStringLiteral("RegisterStatusNotifierItem"));
    Register << FService;
    FBus.send(Register);
}

#include "StatusNotifierItem.moc"
