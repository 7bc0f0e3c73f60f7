// A shell for tests: records every call with a copy of its record, answers a settable result,
// and delivers mouse messages to a component's hidden window as the notification area would.
#pragma once

#include "tray/ShellNotify.h"

#include <QIcon>
#include <vector>

class TRecordingShell : public TShellNotify {
public:
    struct TCall {
        uint32_t Message;
        TNotifyIconData Data;
        QIcon Icon; // the picture hIcon pointed to at the time of the call
    };

    // Installs itself as the current shell; the destructor restores the previous one.
    TRecordingShell();
    ~TRecordingShell() override;
    TRecordingShell(const TRecordingShell &) = delete;
    TRecordingShell &operator=(const TRecordingShell &) = delete;

    bool NotifyIcon(uint32_t Message, const TNotifyIconData &Data) override;

    bool AreaAvailable() const override { return HasArea; }

    bool Result = true;
    bool HasArea = true; // whether a notification area is there
    // The notification area comes or goes, as the shell reports it.
    void SetHasArea(bool Value) {
        HasArea = Value;
        if (OnAreaChanged)
            OnAreaChanged();
    }
    std::vector<TCall> Calls;

    // The calls made for the window Wnd.
    std::vector<TCall> CallsFor(uintptr_t Wnd) const;

    // Runs the window procedure of the window Wnd with its callback message and MouseMessage,
    // as the notification area does when the user uses the icon. False when Wnd has no live
    // window or no record has named its callback message yet.
    bool SendMouseMessage(uintptr_t Wnd, uint32_t MouseMessage) const;

private:
    TShellNotify *FPrevious;
};
