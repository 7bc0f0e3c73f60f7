// The shell on QSystemTrayIcon: one tray icon per (window, identifier). The icon's presses come
// back to the window as the record's callback message with the mouse message as LParam.
#include "tray/QtShell.h"
#include "platform/LazyIcon.h"
#include "platform/MessageWindow.h"
#include "platform/PopupMenu.h"
#include "platform/X11TrayWatch.h"
#include "tray/ShellNotify.h"
#include "tray/StatusNotifierItem.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QIconEngine>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace {
// The sizes of an icon that panels ask for, in pixels.
constexpr int NotificationAreaSizes[] = {16, 22, 24, 32, 48};

const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WatcherPath = QStringLiteral("/StatusNotifierWatcher");
// How long the start waits for the bus to say whether a watcher is there; the bus itself
// answers, not the panel.
constexpr int BusQueryTimeout = 500;

QDBusMessage AskWatcherOwner() {
    QDBusMessage Ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    Ask << WatcherService;
    return Ask;
}

// Whether the icons may be StatusNotifierItems on this platform, and the bus to ask.
bool WatcherPlatform() {
    const QString Platform = QGuiApplication::platformName();
    return Platform == QLatin1String("xcb") || Platform.startsWith(QLatin1String("wayland"));
}

// The question whether a StatusNotifierWatcher serves the session, sent without waiting; its
// answer is an error when the bus did not answer in time.
std::optional<QDBusPendingCall> AskWatcher() {
    if (!WatcherPlatform())
        return std::nullopt;
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected())
        return std::nullopt;
    return Bus.asyncCall(AskWatcherOwner(), BusQueryTimeout);
}

// Whether a StatusNotifierWatcher serves the session: then the icons are StatusNotifierItems.
// Nothing when the bus did not answer in time. From the question asked before, if any.
std::optional<bool> WatcherOnTheBus(std::optional<QDBusPendingCall> Asked) {
    if (!Asked)
        Asked = AskWatcher();
    if (!Asked)
        return false;
    Asked->waitForFinished();
    const QDBusMessage Reply = Asked->reply();
    if (Reply.type() != QDBusMessage::ReplyMessage || Reply.arguments().isEmpty())
        return std::nullopt;
    return Reply.arguments().constFirst().toBool();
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

// Runs a function for a signal that is connected by its name (the bus's and the platform's).
class TSignalRelay : public QObject {
    Q_OBJECT
public:
    TSignalRelay(QObject *Parent, std::function<void()> Run)
        : QObject(Parent), FRun(std::move(Run)) {}
public slots:
    void Relay() { FRun(); }

private:
    std::function<void()> FRun;
};

class TQtShell : public TShellNotify {
public:
    bool NotifyIcon(uint32_t Message, const TNotifyIconData &Data) override;
    bool AreaAvailable() const override;
    void Prepare() override;
    QSystemTrayIcon *TrayIcon(uintptr_t Wnd, uint32_t ID) const;
    TStatusNotifierItem *Item(uintptr_t Wnd, uint32_t ID) const;

private:
    struct TEntry {
        QPointer<TMessageWindow> Window;
        uint32_t CallbackMessage = 0;
        uint32_t ID = 0;
        // On an XEmbed tray, or with no notification area at all.
        QPointer<QSystemTrayIcon> Icon;
        // Where a StatusNotifierWatcher serves the session.
        QPointer<TStatusNotifierItem> Item;
        // Neither yet: no notification area is there, and the tray icon is made once a tray
        // appears.
        bool Waiting = false;
        // What the icon shows, kept to move it from one to the other.
        std::optional<QIcon> Picture;
        QString Tip;
        QString Description;
        QPointer<TPopupMenu> Menu;
        bool MenuOnLeftButton = false;
        // Deleted: a StatusNotifierItem leaves at the next turn of the event loop, unless the
        // icon is added again before, as a new picture is shown (then it stays registered).
        bool Removed = false;
    };
    using TKey = std::pair<uintptr_t, uint32_t>;

    void Start();
    bool Add(const TNotifyIconData &Data);
    bool Modify(const TNotifyIconData &Data);
    bool Delete(const TNotifyIconData &Data);
    static void Keep(TEntry &Entry, const TNotifyIconData &Data);
    void Apply(TEntry &Entry, uint32_t Flags);
    bool Show(const TKey &Key, TEntry &Entry);
    void RemoveDeleted();
    static void Post(const TEntry &Entry, std::initializer_list<uint32_t> MouseMessages);
    void Activated(const TKey &Key, QSystemTrayIcon::ActivationReason Reason);
    void ItemActivated(const TKey &Key, TStatusNotifierItem::TActivation What);
    void WatcherAppeared();
    void WatcherGone();
    void AskHost();
    void TrayChanged();
    bool NoTrayKnown() const;
    bool NoTrayYet() const;
    bool TrayAvailable() const;
    void AreaChanged() const {
        if (OnAreaChanged)
            OnAreaChanged();
    }

    // Parent of the tray icons, the items and the bus watches; it lives and dies with the
    // application, so nothing Qt owns outlives it.
    QPointer<QObject> FHost;
    std::map<TKey, TEntry> FEntries;
    // Whether the icons are StatusNotifierItems: from the first icon on where a watcher serves
    // the session, and from when one appears otherwise.
    bool FStatusNotifier = false;
    // Whether a watcher is there now, and whether it says a panel shows its items.
    bool FWatcherThere = false;
    bool FHostRegistered = false;
    // Whether the bus answered the start's question for a watcher.
    bool FWatcherKnown = false;
    // That question, when Prepare asked it before the first icon.
    std::optional<QDBusPendingCall> FWatcherAsked;
    QPointer<TX11TrayWatch> FTrayWatch;
    int FItemsMade = 0;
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
    const_cast<TQtShell *>(this)->Start();
    // Qt would ask the panel each time, and wait for it.
    if (FStatusNotifier)
        return FWatcherThere && FHostRegistered;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TQtShell::Prepare() {
    QCoreApplication *App = QCoreApplication::instance();
    if (FHost || FWatcherAsked || !qobject_cast<QApplication *>(App))
        return;
    FWatcherAsked = AskWatcher();
    // A question no icon took goes with the application object, before its bus connection.
    QObject::connect(App, &QObject::destroyed, [this] { FWatcherAsked.reset(); });
    // The X server is asked about the tray's selection now too; the watch goes with the
    // application object.
    if (!FTrayWatch && QGuiApplication::platformName() == QLatin1String("xcb"))
        FTrayWatch = new TX11TrayWatch([this] { TrayChanged(); }, App);
}

QSystemTrayIcon *TQtShell::TrayIcon(uintptr_t Wnd, uint32_t ID) const {
    const auto It = FEntries.find(TKey{Wnd, ID});
    return It == FEntries.end() || It->second.Removed ? nullptr : It->second.Icon.data();
}

TStatusNotifierItem *TQtShell::Item(uintptr_t Wnd, uint32_t ID) const {
    const auto It = FEntries.find(TKey{Wnd, ID});
    return It == FEntries.end() || It->second.Removed ? nullptr : It->second.Item.data();
}

// Follows the notification area by its signals: the watcher's name on the bus and what the
// watcher says of its panels, and on X11 the tray's manager selection (Qt's xcb platform reports
// a change of its owner).
void TQtShell::Start() {
    if (FHost)
        return;
    FHost = new QObject(QCoreApplication::instance());
    const std::optional<bool> Watcher = WatcherOnTheBus(std::exchange(FWatcherAsked, {}));
    FStatusNotifier = FWatcherThere = FHostRegistered = Watcher.value_or(false);
    if (FWatcherThere)
        AskHost();
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (Bus.isConnected() && !Watcher) {
        // A bus too busy to answer in time: the icons start as tray icons and become
        // StatusNotifierItems once it says a watcher is there.
        auto *Pending = new QDBusPendingCallWatcher(Bus.asyncCall(AskWatcherOwner()), FHost);
        QObject::connect(Pending, &QDBusPendingCallWatcher::finished, FHost,
                         [this](QDBusPendingCallWatcher *Call) {
                             const QDBusPendingReply<bool> Reply = *Call;
                             Call->deleteLater();
                             if (Reply.isValid() && Reply.value() && !FWatcherThere)
                                 WatcherAppeared();
                         });
    }
    if (Bus.isConnected()) {
        auto *Watch = new QDBusServiceWatcher(WatcherService, Bus,
                                              QDBusServiceWatcher::WatchForOwnerChange, FHost);
        QObject::connect(Watch, &QDBusServiceWatcher::serviceOwnerChanged, FHost,
                         [this](const QString &, const QString &, const QString &NewOwner) {
                             if (NewOwner.isEmpty())
                                 WatcherGone();
                             else
                                 WatcherAppeared();
                         });
        // From any sender: each only makes the shell ask the watcher again. Naming the watcher
        // would make Qt ask the bus for its owner, and wait.
        auto *Relay = new TSignalRelay(FHost, [this] { AskHost(); });
        for (const char *Signal :
             {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
            Bus.connect(QString(), WatcherPath, WatcherService, QLatin1String(Signal), Relay,
                        SLOT(Relay()));
    }
    FWatcherKnown = Watcher.has_value();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (!FTrayWatch)
            FTrayWatch = new TX11TrayWatch([this] { TrayChanged(); }, FHost);
        FTrayWatch->AskOwner();
    }
}

// Whether an XEmbed tray or a panel Qt's tray icons know of is there. Where the tray's selection
// is watched and the bus has said whether a watcher is there, no tray owning the selection means
// none: Qt would ask the X server again, and wait, at each call.
bool TQtShell::NoTrayKnown() const {
    return FTrayWatch && FWatcherKnown && !FTrayWatch->TrayThere();
}

// The same without waiting for the X server: while its answer on the tray is still to come, an
// icon waits as where none is there, and is made from the event loop if the answer shows a tray.
bool TQtShell::NoTrayYet() const {
    return FTrayWatch && FWatcherKnown && (FTrayWatch->Pending() || !FTrayWatch->TrayThere());
}

bool TQtShell::TrayAvailable() const {
    return !NoTrayKnown() && QSystemTrayIcon::isSystemTrayAvailable();
}

bool TQtShell::Add(const TNotifyIconData &Data) {
    const TKey Key{Data.hWnd, Data.uID};
    if (auto It = FEntries.find(Key); It != FEntries.end()) {
        TEntry &Entry = It->second;
        if (Entry.Removed && Entry.Item) {
            // Deleted and added again before it left: the same item with the new picture.
            Entry.Removed = false;
            Keep(Entry, Data);
            Apply(Entry, Data.uFlags | NIF_ICON);
            return true;
        }
        if (Entry.Icon || Entry.Item || (Entry.Waiting && FHost))
            return false;   // already there
        FEntries.erase(It); // its tray icon went with an earlier application object
    }
    TMessageWindow *Window = TMessageWindow::FromHandle(Data.hWnd);
    if (!Window)
        return false;
    Start();
    TEntry &Entry = FEntries[Key];
    Entry.Window = Window;
    Entry.CallbackMessage = Data.uCallbackMessage;
    Entry.ID = Data.uID;
    Keep(Entry, Data);
    return Show(Key, Entry);
}

bool TQtShell::Modify(const TNotifyIconData &Data) {
    const auto It = FEntries.find(TKey{Data.hWnd, Data.uID});
    if (It == FEntries.end() || It->second.Removed ||
        (!It->second.Icon && !It->second.Item && !It->second.Waiting))
        return false;
    if (Data.uFlags & NIF_MESSAGE)
        It->second.CallbackMessage = Data.uCallbackMessage;
    Keep(It->second, Data);
    Apply(It->second, Data.uFlags);
    return true;
}

bool TQtShell::Delete(const TNotifyIconData &Data) {
    const auto It = FEntries.find(TKey{Data.hWnd, Data.uID});
    if (It == FEntries.end() || It->second.Removed)
        return false;
    TEntry &Entry = It->second;
    // The item leaves from the event loop, or with the application object when none runs any
    // more (the program ends): then the bus drops its name.
    if (Entry.Item) {
        Entry.Removed = true;
        QTimer::singleShot(0, FHost, [this] { RemoveDeleted(); });
        return true;
    }
    QPointer<QSystemTrayIcon> Icon = Entry.Icon;
    const bool Waited = Entry.Waiting;
    FEntries.erase(It);
    if (!Icon)
        return Waited;
    Icon->hide();
    delete Icon.data();
    return true;
}

void TQtShell::RemoveDeleted() {
    for (auto It = FEntries.begin(); It != FEntries.end();) {
        if (It->second.Removed) {
            delete It->second.Item.data();
            It = FEntries.erase(It);
        } else {
            ++It;
        }
    }
}

void TQtShell::Keep(TEntry &Entry, const TNotifyIconData &Data) {
    if (Data.uFlags & NIF_ICON)
        Entry.Picture = Data.hIcon ? std::optional<QIcon>(*Data.hIcon) : std::nullopt;
    if (Data.uFlags & NIF_TIP) {
        Entry.Tip = TipText(Data);
        Entry.Description = Data.Description;
    }
    Entry.Menu = Data.hMenu;
    Entry.MenuOnLeftButton = Data.MenuOnLeftButton;
}

// The tip of an XEmbed tray: the description as its second line.
void TQtShell::Apply(TEntry &Entry, uint32_t Flags) {
    const QIcon Picture = NotificationAreaIcon(Entry.Picture ? &*Entry.Picture : nullptr);
    if (Entry.Item) {
        Entry.Item->SetMenu(Entry.Menu);
        Entry.Item->SetItemIsMenu(Entry.MenuOnLeftButton && Entry.Menu);
        if (Flags & NIF_ICON)
            Entry.Item->SetIcon(Picture);
        if (Flags & NIF_TIP)
            Entry.Item->SetToolTip(Entry.Tip, Entry.Description);
    }
    if (Entry.Icon) {
        if (Flags & NIF_ICON)
            Entry.Icon->setIcon(Picture);
        if (Flags & NIF_TIP)
            Entry.Icon->setToolTip(Entry.Description.isEmpty()
                                       ? Entry.Tip
                                       : Entry.Tip + QLatin1Char('\n') + Entry.Description);
    }
}

// Puts the entry's icon where the session shows icons: a StatusNotifierItem, or a tray icon that
// waits hidden for a tray when there is none. Where the watches already know that there is none,
// the tray icon is made only once a tray appears: the first tray icon Qt makes asks the bus,
// twice, and waits for the answers, which would hold up the start.
bool TQtShell::Show(const TKey &Key, TEntry &Entry) {
    Entry.Waiting = false;
    if (FStatusNotifier) {
        auto *Item = new TStatusNotifierItem(++FItemsMade, FHost);
        if (!Item->Connected()) {
            delete Item;
            return false;
        }
        Entry.Item = Item;
        Item->OnActivate = [this, Key](TStatusNotifierItem::TActivation What, QPoint) {
            ItemActivated(Key, What);
        };
        Apply(Entry, NIF_ICON | NIF_TIP);
        return true;
    }
    if (NoTrayYet()) {
        Entry.Waiting = true;
        return false;
    }
    auto *Icon = new QSystemTrayIcon(FHost);
    Entry.Icon = Icon;
    Apply(Entry, NIF_ICON | NIF_TIP);
    QObject::connect(
        Icon, &QSystemTrayIcon::activated, FHost,
        [this, Key](QSystemTrayIcon::ActivationReason Reason) { Activated(Key, Reason); });
    // Without a notification area the icon waits, hidden, until one appears.
    if (!TrayAvailable())
        return false;
    Icon->show();
    return true;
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

// A panel that shows the menu on a primary click itself (ItemIsMenu) sends no Activate for it;
// what it does send reaches the component as the press and release it stands for.
void TQtShell::ItemActivated(const TKey &Key, TStatusNotifierItem::TActivation What) {
    const auto It = FEntries.find(Key);
    if (It == FEntries.end() || It->second.Removed)
        return;
    switch (What) {
    case TStatusNotifierItem::saActivate:
        Post(It->second, {WM_LBUTTONDOWN, WM_LBUTTONUP});
        break;
    case TStatusNotifierItem::saContextMenu:
        Post(It->second, {WM_RBUTTONDOWN, WM_RBUTTONUP});
        break;
    case TStatusNotifierItem::saSecondaryActivate:
        Post(It->second, {WM_MBUTTONDOWN, WM_MBUTTONUP});
        break;
    }
}

// A watcher starts (the panel started after the program, or again): the icons register with it,
// and icons that waited for a tray, or sat in an XEmbed tray, become StatusNotifierItems.
void TQtShell::WatcherAppeared() {
    FWatcherThere = true;
    FStatusNotifier = true;
    AskHost();
    for (auto &[Key, Entry] : FEntries) {
        if (Entry.Item) {
            Entry.Item->RegisterWithWatcher();
        } else if ((Entry.Icon || Entry.Waiting) && !Entry.Removed) {
            delete Entry.Icon.data();
            Show(Key, Entry);
        }
    }
    AreaChanged();
}

// The items stay on the bus for the next watcher to find them.
void TQtShell::WatcherGone() {
    FWatcherThere = false;
    FHostRegistered = false;
    AreaChanged();
}

// Whether a panel shows the watcher's items, asked without waiting; until the answer, the
// watcher is taken at its word that it is there for one.
void TQtShell::AskHost() {
    QDBusMessage Get = QDBusMessage::createMethodCall(
        WatcherService, WatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    Get << WatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto *Pending =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(Get), FHost);
    QObject::connect(Pending, &QDBusPendingCallWatcher::finished, FHost,
                     [this](QDBusPendingCallWatcher *Call) {
                         const QDBusPendingReply<QDBusVariant> Reply = *Call;
                         Call->deleteLater();
                         const bool Registered =
                             FWatcherThere && Reply.isValid() && Reply.value().variant().toBool();
                         if (Registered != FHostRegistered) {
                             FHostRegistered = Registered;
                             AreaChanged();
                         }
                     });
}

// The X11 tray came or went. Icons added while there was none are made or shown now; icons
// already shown come back by themselves when a tray restarts: Qt embeds them again.
void TQtShell::TrayChanged() {
    if (FStatusNotifier)
        return;
    if (QSystemTrayIcon::isSystemTrayAvailable())
        for (auto &[Key, Entry] : FEntries) {
            if (Entry.Removed)
                continue;
            if (Entry.Waiting)
                Show(Key, Entry);
            else if (Entry.Icon && !Entry.Icon->isVisible())
                Entry.Icon->show();
        }
    AreaChanged();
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

TStatusNotifierItem *QtShellItem(uintptr_t Wnd, uint32_t ID) {
    return TheQtShell().Item(Wnd, ID);
}

#include "QtShell.moc"
