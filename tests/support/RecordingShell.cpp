/*
 * Takes the current shell's place while it lives and, from the newest record of a window, works
 * out how to send that window a mouse message.
 */
#include "support/RecordingShell.h"

#include "platform/MessageWindow.h"

TRecordingShell::TRecordingShell() : FPrevious(&CurrentShell()) {
    SetCurrentShell(this);
}

TRecordingShell::~TRecordingShell() {
    // Each shell puts back the one it found, so nested ones must end in reverse order.
    SetCurrentShell(FPrevious == &QtShell() ? nullptr : FPrevious);
}

bool TRecordingShell::NotifyIcon(uint32_t Message, const TNotifyIconData &Data) {
    Calls.push_back(TCall{Message, Data, Data.hIcon ? *Data.hIcon : QIcon()});
    return Result;
}

std::vector<TRecordingShell::TCall> TRecordingShell::CallsFor(uintptr_t Wnd) const {
    std::vector<TCall> Result;
    for (const TCall &C : Calls)
        if (C.Data.hWnd == Wnd)
            Result.push_back(C);
    return Result;
}

bool TRecordingShell::SendMouseMessage(uintptr_t Wnd, uint32_t MouseMessage) const {
    TMessageWindow *Window = TMessageWindow::FromHandle(Wnd);
    if (!Window)
        return false;
    // Newest first, since a later call may have named another callback message.
    for (auto It = Calls.rbegin(); It != Calls.rend(); ++It)
        if (It->Data.hWnd == Wnd) {
            Window->SendMessage(It->Data.uCallbackMessage, It->Data.uID,
                                static_cast<intptr_t>(MouseMessage));
            return true;
        }
    return false;
}
