// A popup menu over QMenu: items with captions and click handlers, the automatic-popup setting,
// the component that popped it up, and Popup at a screen position.
#pragma once

#include "platform/Events.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TPopupMenu;

// One item of a popup menu; the caption "-" makes a separator.
class TMenuItem : public QObject {
public:
    TMenuItem(TPopupMenu *Menu, const QString &Caption, TNotifyEvent OnClick);

    const QString &Caption() const { return FCaption; }
    bool IsSeparator() const { return FCaption == QStringLiteral("-"); }
    QAction *Action() const { return FAction; }

    // Runs OnClick with the item as sender, as choosing the item does.
    void Click();

    TNotifyEvent OnClick;

private:
    QString FCaption;
    QAction *FAction;
};

class TPopupMenu : public QObject {
public:
    explicit TPopupMenu(QObject *Owner = nullptr);
    ~TPopupMenu() override;

    // Appends an item named Name (its object name) and answers it; the menu owns it.
    TMenuItem *Add(const QString &Name, const QString &Caption, TNotifyEvent OnClick = {});
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem *Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }

    // Whether a component that owns the menu pops it up by itself (on a right press).
    bool AutoPopup = true;
    // The component that last popped the menu up.
    QObject *PopupComponent = nullptr;

    // Opens the menu at the screen position (X, Y) and returns at once; choosing an item runs
    // its OnClick from the event loop.
    void Popup(int X, int Y);
    QPoint PopupPoint() const { return FPopupPoint; }

    QMenu *Menu() const { return FMenu.get(); }

    // Test seam: while a hook is set, Popup calls it instead of opening the menu.
    using TPopupHook = std::function<void(TPopupMenu &Menu, QPoint Position)>;
    static void SetPopupHook(TPopupHook Hook);

private:
    std::unique_ptr<QMenu> FMenu;
    std::vector<TMenuItem *> FItems;
    QPoint FPopupPoint;
};
