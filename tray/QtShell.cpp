// The shell on QSystemTrayIcon: one tray icon per (window, identifier). The icon's presses come
// back to the window as the record's callback message with the mouse message as LParam.
#include "tray/QtShell.h"
#include "platform/MessageWindow.h"
#include "tray/ShellNotify.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <map>
#include <utility>

namespace {
// How often the shell looks for a notification area while icons wait for one.
constexpr int TrayWatchInterval = 1000;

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
    static void Post(const TEntry &Entry, std::initializer_list<uint32_t> MouseMessages);
    void Activated(const TKey &Key, QSystemTrayIcon::ActivationReason Reason);
    void WatchTray();

    // Parent of the tray icons and the watch timer; it lives and dies with the application, so
    // nothing Qt owns outlives it.
    QPointer<QObject> FHost;
    QPointer<QTimer> FWatch;
    std::map<TKey, TEntry> FEntries;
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
    return qobject_cast<QApplication *>(QCoreApplication::instance()) &&
           QSystemTrayIcon::isSystemTrayAvailable();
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
    if (Data.uFlags & NIF_ICON) {
        if (Data.hIcon && !Data.hIcon->isNull()) {
            Icon.setIcon(*Data.hIcon);
        } else {
            // An icon without a picture still takes its place, as an empty one.
            QPixmap Empty(16, 16);
            Empty.fill(Qt::transparent);
            Icon.setIcon(QIcon(Empty));
        }
    }
    if (Data.uFlags & NIF_TIP)
        Icon.setToolTip(TipText(Data));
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
