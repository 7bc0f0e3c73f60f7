// A notification-area icon as a StatusNotifierItem (org.kde.StatusNotifierItem) on a session bus
// connection of its own, with its menu exported over com.canonical.dbusmenu, as KDE Plasma, GNOME
// with the AppIndicator extension, XFCE, Cinnamon and the Wayland desktops show icons. Nothing here
// waits for the panel: the item registers with the watcher by an asynchronous call, and every
// call the panel makes is answered, an unknown one with a D-Bus error.
#pragma once

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class TPopupMenu;
class TStatusNotifierItemObject;
class TDBusMenuObject;

class TStatusNotifierItem : public QObject {
public:
    // What the panel asks of the item: a primary click, a middle click, a context menu.
    enum TActivation { saActivate, saSecondaryActivate, saContextMenu };

    // Makes a connection of its own to the session bus, takes the item's bus name there
    // (org.kde.StatusNotifierItem-<pid>-<Number>) and registers with the watcher, without
    // waiting for either; Connected() tells whether the connection could be made.
    explicit TStatusNotifierItem(int Number, QObject *Parent = nullptr);
    // Leaves the bus: the panel sees the item's name go and removes the icon.
    ~TStatusNotifierItem() override;
    TStatusNotifierItem(const TStatusNotifierItem &) = delete;
    TStatusNotifierItem &operator=(const TStatusNotifierItem &) = delete;

    bool Connected() const;
    const QString &Service() const { return FService; }

    // A new picture (NewIcon), read in every size the icon has when a panel asks for it. An
    // icon with a theme name is also offered by that name.
    void SetIcon(const QIcon &Icon);
    const QIcon &Icon() const { return FIcon; }
    // A new tip (NewToolTip): its title and, below it, its description.
    void SetToolTip(const QString &Title, const QString &Description);
    const QString &ToolTipTitle() const { return FToolTipTitle; }
    const QString &ToolTipDescription() const { return FToolTipDescription; }
    // The menu the panel shows, and whether it shows it on a primary click too (ItemIsMenu).
    void SetMenu(TPopupMenu *Menu);
    TPopupMenu *Menu() const { return FMenu; }
    void SetItemIsMenu(bool Value) { FItemIsMenu = Value; }
    bool ItemIsMenu() const { return FItemIsMenu; }

    // Registers with the watcher again, as a watcher that starts (again) expects of the items.
    void RegisterWithWatcher();

    // A click the panel reports, at the screen position it gives.
    std::function<void(TActivation What, QPoint Position)> OnActivate;

private:
    QString FConnectionName;
    QString FService;
    QDBusConnection FBus{QString()};
    QIcon FIcon;
    QString FToolTipTitle;
    QString FToolTipDescription;
    QPointer<TPopupMenu> FMenu;
    bool FItemIsMenu = false;
    bool FNameOwned = false;
    TStatusNotifierItemObject *FItemObject = nullptr;
    TDBusMenuObject *FMenuObject = nullptr;
};
