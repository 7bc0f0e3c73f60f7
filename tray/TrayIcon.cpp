/*
 * Keeps one notification record for a tray icon, sends it to the shell, and turns the shell's
 * callback messages into mouse events. Property changes end in PrepareIconData, which refills the
 * record before each add, modify or delete and refuses while the owner is still loading. Loaded
 * lifts that refusal and applies the visibility asked for in the meantime. In the other direction
 * the message window hands each message to TrayWndProc, which calls the handlers and opens the
 * menu.
 */
#include "tray/TrayIcon.h"

#include "platform/Application.h"

#include <QWidget>
#include <algorithm>
#include <cstring>

TTrayIcon::TTrayIcon(QObject *Owner, bool Loading) : QObject(Owner), FLoading(Loading) {
    // The window comes first because the record needs its handle as the target of the callbacks.
    FWindow = std::make_unique<TMessageWindow>([this](TMessage &Message) { TrayWndProc(Message); });
    FIconData.cbSize = NotifyIconDataSize;
    FIconData.hWnd = FWindow->Handle();
    FIconData.uID = 1;
    FIconData.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    FIconData.uCallbackMessage = TrayCallbackMessage;
}

TTrayIcon::~TTrayIcon() {
    // The icon is removed while the window still exists, since the record names the icon by that
    // window's handle.
    SetIconVisible(false);
    FWindow.reset();
}

void TTrayIcon::Loaded() {
    // Cleared first, as PrepareIconData would otherwise refuse the call that shows the icon.
    FLoading = false;
    SetIconVisible(FIconVisible);
    if (FStartMinimized && Application) {
        Application->ShowMainForm = false;
        Application->ShowWindow(SW_HIDE);
    }
}

void TTrayIcon::SetHint(const QString &Value) {
    FHint = Value;
    ModifyIcon();
}

void TTrayIcon::SetShowHint(bool Value) {
    FShowHint = Value;
    ModifyIcon();
}

void TTrayIcon::SetIconVisible(bool Value) {
    if (Value)
        AddIcon();
    else
        DeleteIcon();
    // Recorded even when the shell was not called or refused; this is how a request made during
    // loading reaches Loaded.
    FIconVisible = Value;
}

bool TTrayIcon::AddIcon() {
    if (!PrepareIconData())
        return false;
    const bool Result = Shell_NotifyIcon(NIM_ADD, FIconData);
    FIconVisible = true;
    return Result;
}

bool TTrayIcon::DeleteIcon() {
    if (!PrepareIconData())
        return false;
    const bool Result = Shell_NotifyIcon(NIM_DELETE, FIconData);
    FIconVisible = false;
    return Result;
}

bool TTrayIcon::ModifyIcon() {
    if (!PrepareIconData())
        return false;
    return Shell_NotifyIcon(NIM_MODIFY, FIconData);
}

bool TTrayIcon::PrepareIconData() {
    if (FLoading)
        return false;
    FIconData.hIcon = FIcon.isNull() ? nullptr : &FIcon;
    // The menu a press would pop up, for a notification area that shows it itself.
    FIconData.hMenu = FPopupMenu && FPopupMenu->AutoPopup ? FPopupMenu.data() : nullptr;
    FIconData.MenuOnLeftButton = FLeftPopup;
    // Clearing the whole array removes the rest of a longer earlier tip and supplies the
    // terminating zero.
    std::memset(FIconData.szTip, 0, sizeof FIconData.szTip);
    FIconData.Description = FShowHint ? FDescription : QString();
    if (!FHint.isEmpty() && FShowHint) {
        const QByteArray Tip = FHint.toLatin1();
        // One byte is kept for the terminator: a hint of 70 characters is cut to 63.
        const size_t Length = std::min(static_cast<size_t>(Tip.size()), sizeof FIconData.szTip - 1);
        std::memcpy(FIconData.szTip, Tip.constData(), Length);
    }
    return true;
}

void TTrayIcon::ShowApplication() {
    if (!Application)
        return;
    Application->ShowMainForm = true;
    Application->ShowWindow(SW_RESTORE);
    QWidget *Form = Application->MainForm();
    ShowWindow(Form, SW_RESTORE);
    // On the first show the form's child widgets are shown too, leaving out separate windows and
    // children meant to be hidden. The flag stays set while there is no form, so a later call can
    // still do it.
    if (FFirstShowPending && Form) {
        for (QObject *Child : Form->children()) {
            auto *W = qobject_cast<QWidget *>(Child);
            if (W && !W->isWindow() && (W->isVisibleTo(Form) || VisibleFlag(W)))
                ShowWindow(W, SW_SHOWDEFAULT);
        }
        FFirstShowPending = false;
    }
}

void TTrayIcon::HideApplication() {
    if (!Application)
        return;
    Application->ShowMainForm = false;
    Application->ShowWindow(SW_HIDE);
    ShowWindow(Application->MainForm(), SW_HIDE);
}

void TTrayIcon::PopupAtCursor() {
    QPoint Cursor;
    if (FPopupMenu && FPopupMenu->AutoPopup && GetCursorPos(Cursor)) {
        // Set before the menu opens, so that code run by the popup can tell which icon it belongs
        // to.
        FPopupMenu->PopupComponent = this;
        FPopupMenu->Popup(Cursor.x(), Cursor.y());
    }
}

void TTrayIcon::TrayWndProc(TMessage &Message) {
    if (Message.Msg == TrayCallbackMessage) {
        const TShiftState Shift = CurrentShiftState();
        QPoint P;
        // The callback carries just the mouse message, so the position and the modifier keys are
        // read when it is handled.
        GetCursorPos(P);
        const int X = P.x();
        const int Y = P.y();
        switch (static_cast<uint32_t>(Message.LParam)) {
        case WM_MOUSEMOVE:
            MouseMove(Shift, X, Y);
            break;
        case WM_LBUTTONDOWN:
            MouseDown(mbLeft, Shift | ssLeft, X, Y);
            // A press arms the click and the release fires it once. In a double click the messages
            // are down, up, double, up: the first release calls Click, and the last finds the flag
            // clear and reports MouseUp alone.
            FClickPending = true;
            if (FLeftPopup)
                PopupAtCursor();
            break;
        case WM_LBUTTONUP:
            if (FClickPending) {
                FClickPending = false;
                Click();
            }
            MouseUp(mbLeft, Shift | ssLeft, X, Y);
            break;
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            DblClick();
            break;
        case WM_RBUTTONDOWN:
            MouseDown(mbRight, Shift | ssRight, X, Y);
            // Opens after MouseDown, so a handler can still change the menu.
            PopupAtCursor();
            break;
        case WM_RBUTTONUP:
            MouseUp(mbRight, Shift | ssRight, X, Y);
            break;
        case WM_MBUTTONDOWN:
            MouseDown(mbMiddle, Shift | ssMiddle, X, Y);
            break;
        case WM_MBUTTONUP:
            MouseUp(mbMiddle, Shift | ssMiddle, X, Y);
            break;
        default:
            break;
        }
    } else if (Message.Msg == WM_QUERYENDSESSION) {
        // A result of 1 agrees to the end of the session, so the hidden window does not hold it
        // up.
        Message.Result = 1;
    } else {
        Message.Result = TMessageWindow::DefWindowProc(Message);
    }
}

TShiftState TTrayIcon::CurrentShiftState() const {
    TShiftState Result;
    // GetKeyState gives a negative value while the key is held down.
    if (GetKeyState(VK_SHIFT) < 0)
        Result |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        Result |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        Result |= ssAlt;
    return Result;
}

void TTrayIcon::Click() {
    if (OnClick)
        OnClick(this);
}

void TTrayIcon::DblClick() {
    if (OnDblClick)
        OnDblClick(this);
}

void TTrayIcon::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TTrayIcon::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TTrayIcon::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}
