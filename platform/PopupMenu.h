// A popup menu over QMenu: items with captions, click handlers and check marks, the
// automatic-popup setting, the component that popped it up, and Popup at a screen position.
#pragma once

#include "platform/Events.h"

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QWidget;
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

    // A check mark beside the caption. Radio items of one menu exclude each other: checking one
    // clears the others.
    bool Checked() const;
    void SetChecked(bool Value);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool Value);

    TNotifyEvent OnClick;

private:
    TPopupMenu *FMenu;
    QString FCaption;
    QAction *FAction;
    bool FRadioItem = false;
};

class TPopupMenu : public QObject {
public:
    // Window: the window the menu opens over, its parent; a menu opened over a window needs one
    // where the display server places popups relative to their window (Wayland). Without one the
    // menu is a window of its own, as a notification-area menu is.
    explicit TPopupMenu(QObject *Owner = nullptr, QWidget *Window = nullptr);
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

    QMenu *Menu() const { return FMenu; }
    // The group of the radio items, made with the first of them.
    QActionGroup *RadioGroup();

    // Test seam: while a hook is set, Popup calls it instead of opening the menu.
    using TPopupHook = std::function<void(TPopupMenu &Menu, QPoint Position)>;
    static void SetPopupHook(TPopupHook Hook);

private:
    // Owned by this menu, or by its window when that goes first.
    QPointer<QMenu> FMenu;
    QActionGroup *FRadioGroup = nullptr;
    std::vector<TMenuItem *> FItems;
    QPoint FPopupPoint;
};
