/*
 * Builds a popup menu by pairing items with actions of one underlying QMenu. Choosing an action
 * triggers Click, which runs the handler with the item as sender. Popup opens the QMenu, or calls
 * a process-wide hook instead when one is set.
 */
#include "platform/PopupMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {
TPopupMenu::TPopupHook &PopupHook() {
    static TPopupMenu::TPopupHook Hook;
    return Hook;
}
} // namespace

TMenuItem::TMenuItem(TPopupMenu *Menu, const QString &Caption, TNotifyEvent OnClick)
    : QObject(Menu), OnClick(std::move(OnClick)), FMenu(Menu), FCaption(Caption) {
    if (IsSeparator()) {
        FAction = Menu->Menu()->addSeparator();
    } else {
        FAction = Menu->Menu()->addAction(Caption);
        QObject::connect(FAction, &QAction::triggered, this, [this] { Click(); });
    }
}

void TMenuItem::Click() {
    if (OnClick)
        OnClick(this);
}

bool TMenuItem::Checked() const {
    return FAction->isChecked();
}

void TMenuItem::SetChecked(bool Value) {
    // Only a checkable action can show a check, so this precedes setChecked; unchecking leaves the
    // action checkable.
    if (Value)
        FAction->setCheckable(true);
    FAction->setChecked(Value);
}

void TMenuItem::SetRadioItem(bool Value) {
    if (Value == FRadioItem || IsSeparator())
        return;
    FRadioItem = Value;
    FAction->setCheckable(true);
    // A null group takes the action out of the exclusive set; it stays checkable.
    FAction->setActionGroup(Value ? FMenu->RadioGroup() : nullptr);
}

TPopupMenu::TPopupMenu(QObject *Owner, QWidget *Window)
    : QObject(Owner), FMenu(new QMenu(Window)) {}

// The menu and its actions go first, then the items, which are children of this object.
TPopupMenu::~TPopupMenu() {
    // FMenu is already null if the window deleted the menu first, and deleting null does nothing.
    delete FMenu;
}

QActionGroup *TPopupMenu::RadioGroup() {
    if (!FRadioGroup) {
        FRadioGroup = new QActionGroup(FMenu);
        FRadioGroup->setExclusive(true);
    }
    return FRadioGroup;
}

TMenuItem *TPopupMenu::Add(const QString &Name, const QString &Caption, TNotifyEvent OnClick) {
    auto *Item = new TMenuItem(this, Caption, std::move(OnClick));
    Item->setObjectName(Name);
    FItems.push_back(Item);
    return Item;
}

void TPopupMenu::Popup(int X, int Y) {
    // Stored before the hook test, so PopupPoint is current on both paths.
    FPopupPoint = QPoint(X, Y);
    if (PopupHook()) {
        PopupHook()(*this, FPopupPoint);
        return;
    }
    FMenu->popup(FPopupPoint);
}

void TPopupMenu::SetPopupHook(TPopupHook Hook) {
    PopupHook() = std::move(Hook);
}
