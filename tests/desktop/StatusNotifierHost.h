// The notification area of a StatusNotifierItem desktop, as a panel runs it on the session bus: a
// watcher that items register with and that forgets an item whose owner leaves the bus, a host
// registered with it, and what a host reads of an item and sends to it (its properties, the menu
// it exports over com.canonical.dbusmenu, clicks).
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QDBusServiceWatcher;

// A call to another program, answered while the event loop runs: a program that calls back into
// this test meanwhile (as Qt asks the watcher whether a host is there) is answered too.
QDBusMessage CallAndWait(QDBusConnection &Connection, const QDBusMessage &Call);

class TStatusNotifierWatcher : public QObject {
    Q_OBJECT
public:
    // One registered item: its bus name and object path, and the process that owned the name.
    struct TItem {
        QString Service;
        QString Path;
        qint64 Pid = 0;
        QString Key() const { return Service + Path; }
    };

    // Takes the watcher's name and registers a host, on Connection.
    explicit TStatusNotifierWatcher(QDBusConnection Connection);
    ~TStatusNotifierWatcher() override;

    bool Running() const { return FRunning; }
    const QList<TItem> &Items() const { return FItems; }
    // The item the process registered last, if it has one.
    std::optional<TItem> ItemOf(qint64 Pid) const;
    // How many items of the process are registered.
    qsizetype ItemCount(qint64 Pid) const;

    // The D-Bus interface (org.kde.StatusNotifierWatcher).
    void RegisterStatusNotifierItem(const QString &ServiceOrPath, const QDBusMessage &Message);
    void RegisterStatusNotifierHost(const QString &Service);
    QStringList RegisteredStatusNotifierItems() const;
    bool IsStatusNotifierHostRegistered() const { return FHostRegistered; }

    // The panel that showed the items ends; the watcher stays (as it may run in another process).
    void UnregisterHost();

signals:
    void ItemRegistered(const QString &Key);
    void ItemUnregistered(const QString &Key);
    void HostUnregistered();

private:
    void ServiceGone(const QString &Service);

    QDBusConnection FConnection;
    QDBusServiceWatcher *FOwners = nullptr;
    QList<TItem> FItems;
    QString FHostService;
    bool FHostRegistered = false;
    bool FRunning = false;
};

class TStatusNotifierWatcherAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
public:
    explicit TStatusNotifierWatcherAdaptor(TStatusNotifierWatcher *Watcher);
    QStringList RegisteredStatusNotifierItems() const;
    bool IsStatusNotifierHostRegistered() const;
    int ProtocolVersion() const { return 0; }

public slots:
    void RegisterStatusNotifierItem(const QString &Service, const QDBusMessage &Message);
    void RegisterStatusNotifierHost(const QString &Service);

signals:
    void StatusNotifierItemRegistered(const QString &Key);
    void StatusNotifierItemUnregistered(const QString &Key);
    void StatusNotifierHostRegistered();
    void StatusNotifierHostUnregistered();

private:
    TStatusNotifierWatcher *FWatcher;
};

// What a host reads of an item.
struct TItemProperties {
    QString Id;
    QString Title;
    QString Status;
    QString ToolTipTitle;
    QString ToolTipDescription;
    QList<QImage> IconPixmap; // each picture the item offers, at its size
    QString Menu;             // the object path of its exported menu
    bool ItemIsMenu = false;
};
std::optional<TItemProperties> ReadItem(QDBusConnection &Connection,
                                        const TStatusNotifierWatcher::TItem &Item);

// One entry of an exported menu's top level.
struct TMenuEntry {
    int Id = 0;
    QString Type;  // "standard" or "separator"
    QString Label; // without its mnemonic marks
    bool Enabled = true;
    bool Visible = true;
};
// The top level of the menu as GetLayout gives it, after AboutToShow as a host sends it.
std::optional<QList<TMenuEntry>> MenuLayout(QDBusConnection &Connection, const QString &Service,
                                            const QString &MenuPath);
// Sends the menu's Event(Id, EventId) as a host does when the user chooses an entry. The reply
// is not awaited: an entry that ends the program may never send one.
bool SendMenuEvent(QDBusConnection &Connection, const QString &Service, const QString &MenuPath,
                   int Id, const QString &EventId);
// Calls the menu's GetProperty(Id, Name) as a host does; the reply, an error included.
QDBusMessage MenuProperty(QDBusConnection &Connection, const QString &Service,
                          const QString &MenuPath, int Id, const QString &Name);

// Counts a signal of another program on the bus.
class TSignalCounter : public QObject {
    Q_OBJECT
public:
    TSignalCounter(QDBusConnection &Connection, const QString &Service, const QString &Path,
                   const QString &Interface, const QString &Name);
    int Count() const { return FCount; }
public slots:
    void Heard() { ++FCount; }

private:
    int FCount = 0;
};

// Calls one of the item's methods that take a position: Activate, SecondaryActivate, ContextMenu.
bool CallItem(QDBusConnection &Connection, const TStatusNotifierWatcher::TItem &Item,
              const QString &Method, int X, int Y);
