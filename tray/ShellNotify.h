// The notification-area shell call: add, modify or delete an icon described by a notification
// record. The program talks to the notification area only through the current shell.
#pragma once

#include <QIcon>
#include <cstdint>
#include <functional>

class TPopupMenu;

inline constexpr uint32_t NIM_ADD = 0;
inline constexpr uint32_t NIM_MODIFY = 1;
inline constexpr uint32_t NIM_DELETE = 2;

inline constexpr uint32_t NIF_MESSAGE = 0x1;
inline constexpr uint32_t NIF_ICON = 0x2;
inline constexpr uint32_t NIF_TIP = 0x4;

// The notification record in its first version: 88 bytes with a 64-character ANSI tip.
inline constexpr uint32_t NotifyIconDataSize = 88;
inline constexpr int NotifyIconTipSize = 64;

struct TNotifyIconData {
    uint32_t cbSize = 0;
    uintptr_t hWnd = 0;                 // handle of the TMessageWindow that gets the callback
    uint32_t uID = 0;                   // identifier of the icon among those of hWnd
    uint32_t uFlags = 0;                // NIF_* members that are valid
    uint32_t uCallbackMessage = 0;      // message posted to hWnd, with the mouse message as LParam
    const QIcon *hIcon = nullptr;       // the icon; read during the call only, null for no picture
    char szTip[NotifyIconTipSize] = {}; // Latin-1, zero-terminated
    // The icon's menu, for a notification area that shows an icon's menu itself (a
    // StatusNotifierItem host): read when the icon is added; null for none.
    TPopupMenu *hMenu = nullptr;
    // Whether the menu also opens on the primary button, for a notification area that opens it
    // itself; read with hMenu.
    bool MenuOnLeftButton = false;
    // A longer text below the tip, where the notification area shows one; read with szTip.
    QString Description;
};

// The tip of a record as text.
QString TipText(const TNotifyIconData &Data);

class TShellNotify {
public:
    virtual ~TShellNotify() = default;
    // Runs NIM_ADD, NIM_MODIFY or NIM_DELETE with the record; answers whether it succeeded.
    virtual bool NotifyIcon(uint32_t Message, const TNotifyIconData &Data) = 0;
    // Whether a notification area is there now to show the icons in.
    virtual bool AreaAvailable() const { return true; }
    // Starts asking, without waiting, what the first icon will need to know of the session, so
    // that the answers are there when it comes.
    virtual void Prepare() {}
    // Called whenever the notification area came or went, so that AreaAvailable may answer
    // otherwise now.
    std::function<void()> OnAreaChanged;
};

// The shell on QSystemTrayIcon, the default current shell.
TShellNotify &QtShell();

// The current shell; SetCurrentShell(nullptr) restores the Qt shell. Not owned.
TShellNotify &CurrentShell();
void SetCurrentShell(TShellNotify *Shell);

// The shell call through the current shell.
bool Shell_NotifyIcon(uint32_t Message, const TNotifyIconData &Data);
