/*
 * Sends each notification call to one process-wide current shell, falling back to the Qt shell
 * while none is set.
 */
#include "tray/ShellNotify.h"

#include <cstring>

namespace {
TShellNotify *&Current() {
    static TShellNotify *Shell = nullptr;
    return Shell;
}
} // namespace

QString TipText(const TNotifyIconData &Data) {
    // A tip that fills all 64 bytes has no terminator, so the length stops at the array's size.
    return QString::fromLatin1(Data.szTip,
                               static_cast<qsizetype>(strnlen(Data.szTip, sizeof Data.szTip)));
}

TShellNotify &CurrentShell() {
    return Current() ? *Current() : QtShell();
}

void SetCurrentShell(TShellNotify *Shell) {
    Current() = Shell;
}

bool Shell_NotifyIcon(uint32_t Message, const TNotifyIconData &Data) {
    return CurrentShell().NotifyIcon(Message, Data);
}
