#include "platform/X11TrayWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <cstring>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

namespace {
// The atoms of Names, asked for at once: one wait for all their answers.
template <size_t N>
std::array<xcb_atom_t, N> InternAtoms(xcb_connection_t *Connection,
                                      const std::array<QByteArray, N> &Names) {
    std::array<xcb_intern_atom_cookie_t, N> Cookies{};
    for (size_t I = 0; I < N; ++I)
        Cookies[I] = xcb_intern_atom(Connection, 0, static_cast<uint16_t>(Names[I].size()),
                                     Names[I].constData());
    std::array<xcb_atom_t, N> Atoms{};
    for (size_t I = 0; I < N; ++I) {
        xcb_intern_atom_reply_t *Reply = xcb_intern_atom_reply(Connection, Cookies[I], nullptr);
        Atoms[I] = Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(Reply);
    }
    return Atoms;
}

// The screen number of the display name (":0.1" is screen 1).
int ScreenNumber() {
    const QByteArray Display = qgetenv("DISPLAY");
    const qsizetype Colon = Display.lastIndexOf(':');
    const qsizetype Dot = Display.indexOf('.', Colon < 0 ? 0 : Colon);
    return Dot < 0 ? 0 : Display.mid(Dot + 1).toInt();
}
} // namespace

TX11TrayWatch::TX11TrayWatch(std::function<void()> OnChange, QObject *Parent)
    : QObject(Parent), FOnChange(std::move(OnChange)) {
    auto *X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!X11 || !X11->connection())
        return;
    auto *Connection = X11->connection();
    FConnection = Connection;
    const auto [Selection, Manager] = InternAtoms<2>(
        Connection, {"_NET_SYSTEM_TRAY_S" + QByteArray::number(ScreenNumber()), "MANAGER"});
    FSelection = Selection;
    FManager = Manager;
    xcb_get_selection_owner_reply_t *Reply = xcb_get_selection_owner_reply(
        Connection, xcb_get_selection_owner(Connection, FSelection), nullptr);
    if (Reply)
        Follow(Reply->owner);
    free(Reply);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TX11TrayWatch::~TX11TrayWatch() {
    if (FConnection && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// The owner's end is its window's destruction, which the owner's window reports to whoever
// asked for its structure events.
void TX11TrayWatch::Follow(uint32_t Owner) {
    FOwner = Owner;
    if (!Owner)
        return;
    auto *Connection = static_cast<xcb_connection_t *>(FConnection);
    const uint32_t Mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(Connection, Owner, XCB_CW_EVENT_MASK, &Mask);
    xcb_flush(Connection);
}

// Reported from the event loop, once Qt's own tray code has seen the event too.
void TX11TrayWatch::Changed() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FOnChange)
                FOnChange();
        },
        Qt::QueuedConnection);
}

bool TX11TrayWatch::nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *) {
    if (EventType != "xcb_generic_event_t" || !FConnection)
        return false;
    const auto *Event = static_cast<const xcb_generic_event_t *>(Message);
    switch (Event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        const auto *M = reinterpret_cast<const xcb_client_message_event_t *>(Event);
        if (M->type == FManager && M->format == 32 && M->data.data32[1] == FSelection) {
            Follow(M->data.data32[2]);
            Changed();
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *D = reinterpret_cast<const xcb_destroy_notify_event_t *>(Event);
        if (FOwner && D->window == FOwner) {
            FOwner = 0;
            Changed();
        }
        break;
    }
    default:
        break;
    }
    return false; // Qt's own tray code sees the same events
}
#else
TX11TrayWatch::TX11TrayWatch(std::function<void()> OnChange, QObject *Parent)
    : QObject(Parent), FOnChange(std::move(OnChange)) {}
TX11TrayWatch::~TX11TrayWatch() = default;
void TX11TrayWatch::Follow(uint32_t Owner) {
    FOwner = Owner;
}
void TX11TrayWatch::Changed() {}
bool TX11TrayWatch::nativeEventFilter(const QByteArray &, void *, qintptr *) {
    return false;
}
#endif
