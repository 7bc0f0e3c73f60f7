// The shell on QSystemTrayIcon (see ShellNotify.h for the call itself).
#pragma once

#include <QSystemTrayIcon>
#include <cstdint>

// The tray icon the Qt shell keeps for (window, identifier), or null when it has none.
QSystemTrayIcon *QtShellTrayIcon(uintptr_t Wnd, uint32_t ID);
// The StatusNotifierItem of (window, identifier), where a watcher serves the session, or null.
class TStatusNotifierItem;
TStatusNotifierItem *QtShellItem(uintptr_t Wnd, uint32_t ID);
