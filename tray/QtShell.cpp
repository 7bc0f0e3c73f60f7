// The shell on QSystemTrayIcon: one tray icon per (window, identifier). The icon's presses come
// back to the window as the record's callback message with the mouse message as LParam.
#include "tray/QtShell.h"
#include "platform/LazyIcon.h"
#include "platform/MessageWindow.h"
#include "platform/PopupMenu.h"
#include "tray/ShellNotify.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace {
// How often the shell looks for a notification area while icons wait for one.
constexpr int TrayWatchInterval = 1000;

// The sizes of an icon that panels ask for, in pixels.
constexpr int NotificationAreaSizes[] = {16, 22, 24, 32, 48};

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// Whether a StatusNotifierItem host serves the session, as Qt decides it when it makes its first
// tray icon: then Qt's icons are StatusNotifierItems, which show their menu themselves.
bool StatusNotifierHostRegistered() {
    const QString Platform = QGuiApplication::platformName();
    if (Platform != QLatin1String("xcb") && !Platform.startsWith(QLatin1String("wayland")))
        return false;
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected() || !Bus.interface()->isServiceRegistered(WatcherService))
        return false;
    QDBusMessage Get = QDBusMessage::createMethodCall(
        WatcherService, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    Get << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage Reply = QDBusConnection::sessionBus().call(Get, QDBus::Block, 2000);
    return Reply.type() == QDBusMessage::ReplyMessage && !Reply.arguments().isEmpty() &&
           qvariant_cast<QDBusVariant>(Reply.arguments().constFirst()).variant().toBool();
}

// Follows whether a StatusNotifierItem host serves the session from the watcher's signals, so that
// asking costs no call to the panel. It starts where the first icon found a host.
class TStatusNotifierHostWatch : public QObject {
    Q_OBJECT
public:
    explicit TStatusNotifierHostWatch(QObject *Parent);
    bool HostRegistered() const { return FRegistered; }

private slots:
    void Ask();

private:
    bool FRegistered = true;
};

TStatusNotifierHostWatch::TStatusNotifierHostWatch(QObject *Parent) : QObject(Parent) {
    QDBusConnection Bus = QDBusConnection::sessionBus();
    auto *Watcher = new QDBusServiceWatcher(WatcherService, Bus,
                                            QDBusServiceWatcher::WatchForRegistration |
                                                QDBusServiceWatcher::WatchForUnregistration,
                                            this);
    connect(Watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { FRegistered = false; });
    connect(Watcher, &QDBusServiceWatcher::serviceRegistered, this, &TStatusNotifierHostWatch::Ask);
    for (const char *Signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        Bus.connect(WatcherService, QStringLiteral("/StatusNotifierWatcher"), WatcherService,
                    QLatin1String(Signal), this, SLOT(Ask()));
}

void TStatusNotifierHostWatch::Ask() {
    QDBusMessage Get = QDBusMessage::createMethodCall(
        WatcherService, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    Get << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto *Pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(Get), this);
    connect(Pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *Call) {
                const QDBusPendingReply<QDBusVariant> Reply = *Call;
                FRegistered = Reply.isValid() && Reply.value().variant().toBool();
                Call->deleteLater();
            });
}

// The picture in every size of NotificationAreaSizes: a size the picture has is taken as it is,
// the others are scaled from the nearest larger one, or from the largest; a whole multiple of a
// small picture keeps its pixels sharp.
QIcon NotificationAreaPictures(const QIcon *Source) {
    QIcon Result;
    QList<QSize> Sizes = Source ? Source->availableSizes() : QList<QSize>();
    std::sort(Sizes.begin(), Sizes.end(),
              [](const QSize &A, const QSize &B) { return A.width() < B.width(); });
    for (int S : NotificationAreaSizes) {
        QPixmap P;
        if (!Source || Source->isNull()) {
            P = QPixmap(S, S);
            P.fill(Qt::transparent); // an icon without a picture still takes its place
        } else {
            QSize From = Sizes.isEmpty() ? QSize(S, S) : Sizes.constLast();
            for (const QSize &Z : Sizes)
                if (Z.width() >= S && Z.height() >= S) {
                    From = Z;
                    break;
                }
            P = Source->pixmap(From, 1.0);
            if (P.size() != QSize(S, S)) {
                const bool Whole = P.width() < S && S % P.width() == 0 && S % P.height() == 0;
                P = P.scaled(S, S, Qt::KeepAspectRatio,
                             Whole ? Qt::FastTransformation : Qt::SmoothTransformation);
            }
        }
        P.setDevicePixelRatio(1.0);
        Result.addPixmap(P);
    }
    return Result;
}

// NotificationAreaPictures of Source, made when a picture is first asked for: the program
// hands the shell an icon at every change of a tray icon, and where no notification area shows
// the icons nothing asks at all. One picture of each size, as the icon made will have.
QIcon NotificationAreaIcon(const QIcon *Source) {
    QList<QSize> Sizes;
    for (int S : NotificationAreaSizes)
        Sizes << QSize(S, S);
    return LazyIcon(Sizes, [Kept = Source ? std::optional<QIcon>(*Source) : std::nullopt] {
        return NotificationAreaPictures(Kept ? &*Kept : nullptr);
    });
}

// A copy of the component's menu for the notification area to show itself: choosing an entry
// there runs the item's OnClick as choosing it in the popup does.
QMenu *ExportedMenu(TPopupMenu &Menu) {
    auto *Result = new QMenu;
    for (int I = 0; I < Menu.Count(); ++I) {
        TMenuItem *Item = Menu.Items(I);
        if (Item->IsSeparator()) {
            Result->addSeparator();
            continue;
        }
        QAction *Action = Result->addAction(Item->Caption());
        QObject::connect(Action, &QAction::triggered, Item, [Item] { Item->Click(); });
    }
    return Result;
}

class TQtShell : public TShellNotify {
public:
    bool NotifyIcon(uint32_t Message, const TNotifyIconData &Data) override;
    bool AreaAvailable() const override;
    QSystemTrayIcon *TrayIcon(uintptr_t Wnd, uint32_t ID) const;

private:
    struct TEntry {
        QPointer<QSystemTrayIcon> Icon;
        QPointer<TMessageWindow> Window;
        uint32_t CallbackMessage = 0;
        uint32_t ID = 0;
    };
    using TKey = std::pair<uintptr_t, uint32_t>;

    bool Add(const TNotifyIconData &Data);
    bool Modify(const TNotifyIconData &Data);
    bool Delete(const TNotifyIconData &Data);
    static void Apply(QSystemTrayIcon &Icon, const TNotifyIconData &Data);
    void ExportMenu(QSystemTrayIcon &Icon, TPopupMenu *Menu);
    static void Post(const TEntry &Entry, std::initializer_list<uint32_t> MouseMessages);
    void Activated(const TKey &Key, QSystemTrayIcon::ActivationReason Reason);
    void WatchTray();

    // Parent of the tray icons and the watch timer; it lives and dies with the application, so
    // nothing Qt owns outlives it.
    QPointer<QObject> FHost;
    QPointer<QTimer> FWatch;
    std::map<TKey, TEntry> FEntries;
    // Whether the icons are StatusNotifierItems; decided with the first icon, as Qt does.
    std::optional<bool> FStatusNotifier;
    // Where they are: whether a host still serves them.
    QPointer<TStatusNotifierHostWatch> FHostWatch;
};

bool TQtShell::NotifyIcon(uint32_t Message, const TNotifyIconData &Data) {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    switch (Message) {
    case NIM_ADD:
        return Add(Data);
    case NIM_MODIFY:
        return Modify(Data);
    case NIM_DELETE:
        return Delete(Data);
    default:
        return false;
    }
}

bool TQtShell::AreaAvailable() const {
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    // Qt would ask the panel over a connection of its own each time.
    if (FHostWatch)
        return FHostWatch->HostRegistered();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

QSystemTrayIcon *TQtShell::TrayIcon(uintptr_t Wnd, uint32_t ID) const {
    const auto It = FEntries.find(TKey{Wnd, ID});
    return It == FEntries.end() ? nullptr : It->second.Icon.data();
}

bool TQtShell::Add(const TNotifyIconData &Data) {
    const TKey Key{Data.hWnd, Data.uID};
    if (auto It = FEntries.find(Key); It != FEntries.end()) {
        if (It->second.Icon)
            return false;   // already there
        FEntries.erase(It); // its tray icon went with an earlier application object
    }
    TMessageWindow *Window = TMessageWindow::FromHandle(Data.hWnd);
    if (!Window)
        return false;
    if (!FHost) {
        FHost = new QObject(QCoreApplication::instance());
        FWatch = new QTimer(FHost);
        FWatch->setInterval(TrayWatchInterval);
        QObject::connect(FWatch, &QTimer::timeout, FHost, [this] { WatchTray(); });
    }
    auto *Icon = new QSystemTrayIcon(FHost);
    FEntries[Key] = TEntry{Icon, Window, Data.uCallbackMessage, Data.uID};
    Apply(*Icon, Data);
    ExportMenu(*Icon, Data.hMenu);
    QObject::connect(
        Icon, &QSystemTrayIcon::activated, FHost,
        [this, Key](QSystemTrayIcon::ActivationReason Reason) { Activated(Key, Reason); });
    // Without a notification area the icon waits, hidden, until one appears.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        FWatch->start();
        return false;
    }
    Icon->show();
    return true;
}

bool TQtShell::Modify(const TNotifyIconData &Data) {
    const auto It = FEntries.find(TKey{Data.hWnd, Data.uID});
    if (It == FEntries.end() || !It->second.Icon)
        return false;
    if (Data.uFlags & NIF_MESSAGE)
        It->second.CallbackMessage = Data.uCallbackMessage;
    Apply(*It->second.Icon, Data);
    return true;
}

bool TQtShell::Delete(const TNotifyIconData &Data) {
    const auto It = FEntries.find(TKey{Data.hWnd, Data.uID});
    if (It == FEntries.end())
        return false;
    QPointer<QSystemTrayIcon> Icon = It->second.Icon;
    FEntries.erase(It);
    if (!Icon)
        return false;
    Icon->hide();
    delete Icon.data();
    return true;
}

void TQtShell::Apply(QSystemTrayIcon &Icon, const TNotifyIconData &Data) {
    if (Data.uFlags & NIF_ICON)
        Icon.setIcon(NotificationAreaIcon(Data.hIcon));
    if (Data.uFlags & NIF_TIP)
        Icon.setToolTip(TipText(Data));
}

// A StatusNotifierItem host shows the menu itself, at the icon, on the press that opens a menu
// there; a tray that embeds the icon leaves the menu to the component.
void TQtShell::ExportMenu(QSystemTrayIcon &Icon, TPopupMenu *Menu) {
    if (!FStatusNotifier) {
        FStatusNotifier = StatusNotifierHostRegistered();
        if (*FStatusNotifier)
            FHostWatch = new TStatusNotifierHostWatch(FHost);
    }
    if (!Menu || !*FStatusNotifier)
        return;
    QPointer<QMenu> Exported = ExportedMenu(*Menu);
    Icon.setContextMenu(Exported);
    // The icon uses the menu until it is destroyed, and nothing else uses it.
    QObject::connect(&Icon, &QObject::destroyed, [Exported] { delete Exported.data(); });
}

void TQtShell::Post(const TEntry &Entry, std::initializer_list<uint32_t> MouseMessages) {
    if (!Entry.Window)
        return;
    for (uint32_t M : MouseMessages)
        Entry.Window->PostMessage(Entry.CallbackMessage, Entry.ID, static_cast<intptr_t>(M));
}

// Qt reports activations only; each becomes the press and release the notification area
// reports for it, a double click as its second press and release.
void TQtShell::Activated(const TKey &Key, QSystemTrayIcon::ActivationReason Reason) {
    const auto It = FEntries.find(Key);
    if (It == FEntries.end())
        return;
    switch (Reason) {
    case QSystemTrayIcon::Trigger:
        Post(It->second, {WM_LBUTTONDOWN, WM_LBUTTONUP});
        break;
    case QSystemTrayIcon::Context:
        Post(It->second, {WM_RBUTTONDOWN, WM_RBUTTONUP});
        break;
    case QSystemTrayIcon::DoubleClick:
        Post(It->second, {WM_LBUTTONDBLCLK, WM_LBUTTONUP});
        break;
    case QSystemTrayIcon::MiddleClick:
        Post(It->second, {WM_MBUTTONDOWN, WM_MBUTTONUP});
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
}

// Icons added while there was no notification area wait hidden; once one appears they are shown.
// Icons already shown come back by themselves when the notification area restarts: Qt embeds
// them again.
void TQtShell::WatchTray() {
    const bool Available = QSystemTrayIcon::isSystemTrayAvailable();
    bool Waiting = false;
    for (auto &[Key, Entry] : FEntries) {
        if (!Entry.Icon || Entry.Icon->isVisible())
            continue;
        if (Available)
            Entry.Icon->show();
        else
            Waiting = true;
    }
    if (!Waiting)
        FWatch->stop();
}

TQtShell &TheQtShell() {
    static TQtShell Shell;
    return Shell;
}
} // namespace

TShellNotify &QtShell() {
    return TheQtShell();
}

QSystemTrayIcon *QtShellTrayIcon(uintptr_t Wnd, uint32_t ID) {
    return TheQtShell().TrayIcon(Wnd, ID);
}

#include "QtShell.moc"
