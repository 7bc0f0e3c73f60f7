/*
 * Delivers messages to a window procedure, either later through a Qt event that customEvent
 * unpacks or at once within the call, and keeps a shared map of live windows in step with
 * construction and destruction.
 */
#include "platform/MessageWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <unordered_map>

namespace {
const QEvent::Type PostedMessageType = static_cast<QEvent::Type>(QEvent::registerEventType());

class TPostedMessage : public QEvent {
public:
    explicit TPostedMessage(const TMessage &M) : QEvent(PostedMessageType), Message(M) {}
    TMessage Message;
};

// The live windows, so that a handle can be turned back into its window safely.
std::unordered_map<uintptr_t, TMessageWindow *> &LiveWindows() {
    static std::unordered_map<uintptr_t, TMessageWindow *> Windows;
    return Windows;
}
} // namespace

TMessageWindow::TMessageWindow(TWndProc WndProc, QObject *Parent)
    : QObject(Parent), FWndProc(std::move(WndProc)) {
    LiveWindows()[Handle()] = this;
}

TMessageWindow::~TMessageWindow() {
    LiveWindows().erase(Handle());
}

TMessageWindow *TMessageWindow::FromHandle(uintptr_t Handle) {
    const auto It = LiveWindows().find(Handle);
    return It == LiveWindows().end() ? nullptr : It->second;
}

void TMessageWindow::PostMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    // Qt takes ownership of the event and discards it if the window is destroyed first.
    QCoreApplication::postEvent(this, new TPostedMessage(TMessage{Msg, WParam, LParam, 0}));
}

intptr_t TMessageWindow::SendMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
    // Result starts at 0, which is also the answer when no procedure is set.
    TMessage M{Msg, WParam, LParam, 0};
    if (FWndProc)
        FWndProc(M);
    return M.Result;
}

void TMessageWindow::customEvent(QEvent *Event) {
    if (Event->type() == PostedMessageType) {
        // The procedure works on a copy, so a Result it sets here reaches nobody.
        TMessage M = static_cast<TPostedMessage *>(Event)->Message;
        if (FWndProc)
            FWndProc(M);
        return;
    }
    QObject::customEvent(Event);
}
