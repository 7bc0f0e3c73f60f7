// TTrayIcon: owns one icon in the notification area with its tip, turns the shell's mouse
// notifications into events, pops a menu up at the cursor, and hides and shows the application.
#pragma once

#include "platform/Events.h"
#include "platform/Input.h"
#include "platform/MessageWindow.h"
#include "platform/PopupMenu.h"
#include "tray/ShellNotify.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

// The message the shell posts to the component's hidden window.
inline constexpr uint32_t TrayCallbackMessage = 2048;

class TTrayIcon : public QObject {
public:
    // Creates the component with its hidden window; no shell call is made. With Loading true it
    // starts in the loading phase (as BeginLoading), which Loaded ends.
    explicit TTrayIcon(QObject *Owner = nullptr, bool Loading = false);
    ~TTrayIcon() override;
    TTrayIcon(const TTrayIcon &) = delete;
    TTrayIcon &operator=(const TTrayIcon &) = delete;

    // The loading phase: stored properties are set without any shell call until Loaded.
    void BeginLoading() { FLoading = true; }
    bool Loading() const { return FLoading; }
    // Ends loading: adds the icon when IconVisible is set (removes it otherwise) and applies
    // StartMinimized.
    virtual void Loaded();

    const QString &Hint() const { return FHint; }
    void SetHint(const QString &Value);
    // A longer text below the tip, where the notification area shows one; shown with the tip.
    // Setting it, as setting the picture, leaves the notification area as it is until the
    // next shell call.
    const QString &Description() const { return FDescription; }
    void SetDescription(const QString &Value) { FDescription = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    // The picture; setting it copies it and leaves the notification area as it is.
    const QIcon &Icon() const { return FIcon; }
    void SetIcon(const QIcon &Value) { FIcon = Value; }
    bool IconVisible() const { return FIconVisible; }
    // Adds (true) or removes (false) the icon; the flag follows the request.
    void SetIconVisible(bool Value);
    TPopupMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu *Value) { FPopupMenu = Value; }
    bool LeftPopup() const { return FLeftPopup; }
    void SetLeftPopup(bool Value) { FLeftPopup = Value; }
    bool StartMinimized() const { return FStartMinimized; }
    void SetStartMinimized(bool Value) { FStartMinimized = Value; }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // The shell calls; each answers false without a call while loading.
    virtual bool AddIcon();
    virtual bool DeleteIcon();
    virtual bool ModifyIcon();

    // Shows the application window and the main window; the first call in the component's life
    // also shows the main window's child widgets whose own visibility flag is set.
    void ShowApplication();
    // Hides the application window and the main window; the main window keeps its own flag.
    void HideApplication();
    // Pops the menu up at the cursor when one is attached and its AutoPopup is on.
    void PopupAtCursor();

    const TNotifyIconData &IconData() const { return FIconData; }
    TMessageWindow *MessageWindow() const { return FWindow.get(); }
    bool FirstShowPending() const { return FFirstShowPending; }
    bool ClickPending() const { return FClickPending; }

protected:
    // Refreshes the icon handle and the tip; false while loading.
    bool PrepareIconData();
    // The hidden window's procedure.
    virtual void TrayWndProc(TMessage &Message);
    // Shift, Ctrl and Alt as the keyboard reports them now.
    TShiftState CurrentShiftState() const;

    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);

private:
    TNotifyIconData FIconData;
    QIcon FIcon;
    bool FIconVisible = true;
    QString FHint;
    QString FDescription;
    bool FShowHint = false;
    QPointer<TPopupMenu> FPopupMenu;
    bool FLeftPopup = false;
    bool FStartMinimized = false;
    bool FFirstShowPending = true;
    bool FClickPending = false;
    bool FLoading = false;
    std::unique_ptr<TMessageWindow> FWindow;
};
