/*
 * Tracks which window owns the tray selection, using the X connection that Qt already has open.
 * The constructor sends the atom requests, AskOwner sends the owner request, and each answer is
 * collected later by TakeAtoms or TakeOwner, which block only if it has not arrived yet. After
 * that the native event filter keeps FOwner current from MANAGER messages and window destruction.
 * Both routes go through Follow for a new owner and through Changed to notify the caller. Without
 * an X11 connection FConnection stays null and the object does nothing.
 */
#include "platform/X11TrayWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstring>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

namespace {
// The screen number of the display name (":0.1" is screen 1).
int ScreenNumber() {
    const QByteArray Display = qgetenv("DISPLAY");
    // The dot is sought after the last colon, so dots in a host name do not count: "a.b:10.2" has
    // its colon at 3 and its dot at 6, which gives screen 2. Without such a dot the screen is 0.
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
    const auto Ask = [Connection](const QByteArray &Name) {
        // The 0 has the server create a missing atom, so the names can be matched even if no tray
        // has run yet. Only the sequence number is kept, as it is all that is needed to collect
        // the reply.
        return xcb_intern_atom(Connection, 0, static_cast<uint16_t>(Name.size()), Name.constData())
            .sequence;
    };
    FSelectionAsk = Ask("_NET_SYSTEM_TRAY_S" + QByteArray::number(ScreenNumber()));
    FManagerAsk = Ask("MANAGER");
    FAtomsPending = true;
    xcb_flush(Connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// Answers never taken are dropped, or they would stay queued on the connection.
TX11TrayWatch::~TX11TrayWatch() {
    // The connection belongs to the application, so once that is gone there is nothing left to
    // discard from.
    if (!FConnection || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    auto *Connection = static_cast<xcb_connection_t *>(FConnection);
    if (FAtomsPending) {
        xcb_discard_reply(Connection, FSelectionAsk);
        xcb_discard_reply(Connection, FManagerAsk);
    }
    if (FOwnerPending)
        xcb_discard_reply(Connection, FOwnerAsk);
}

// Blocks until both replies are in, on the first call only. A failed request leaves its atom 0,
// which the users of FSelection and FManager test for.
void TX11TrayWatch::TakeAtoms() {
    if (!FAtomsPending)
        return;
    FAtomsPending = false;
    auto *Connection = static_cast<xcb_connection_t *>(FConnection);
    const auto Take = [Connection](unsigned Sequence) {
        xcb_intern_atom_reply_t *Reply =
            xcb_intern_atom_reply(Connection, xcb_intern_atom_cookie_t{Sequence}, nullptr);
        const xcb_atom_t Atom = Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(Reply);
        return Atom;
    };
    FSelection = Take(FSelectionAsk);
    FManager = Take(FManagerAsk);
}

void TX11TrayWatch::AskOwner() {
    if (!FConnection || FOwnerPending || FOwnerKnown)
        return;
    TakeAtoms();
    if (!FSelection) {
        // With no atom to ask about, the owner counts as known to be none, so that Pending does
        // not stay true.
        FOwnerKnown = true;
        return;
    }
    auto *Connection = static_cast<xcb_connection_t *>(FConnection);
    FOwnerAsk = xcb_get_selection_owner(Connection, FSelection).sequence;
    FOwnerPending = true;
    xcb_flush(Connection);
    // Runs at the next turn of the event loop. If TrayThere or a MANAGER message settled the owner
    // earlier, FOwnerPending is false and TakeOwner returns at once.
    QTimer::singleShot(0, this, [this] { TakeOwner(); });
}

void TX11TrayWatch::TakeOwner() {
    if (!FOwnerPending)
        return;
    FOwnerPending = false;
    FOwnerKnown = true;
    auto *Connection = static_cast<xcb_connection_t *>(FConnection);
    xcb_get_selection_owner_reply_t *Reply = xcb_get_selection_owner_reply(
        Connection, xcb_get_selection_owner_cookie_t{FOwnerAsk}, nullptr);
    const uint32_t Owner = Reply ? Reply->owner : 0;
    free(Reply);
    Follow(Owner);
    // FOwner starts at 0, so an answer of no owner is no change to report.
    if (Owner)
        Changed();
}

bool TX11TrayWatch::TrayThere() {
    if (Pending()) {
        // Sends nothing if a request is already under way; TakeOwner then waits for that one.
        AskOwner();
        TakeOwner();
    }
    return FOwner != 0;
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
    // The top bit marks events sent by another client, as MANAGER messages are: 161 & 0x7f gives
    // 33, XCB_CLIENT_MESSAGE.
    switch (Event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
        TakeAtoms();
        const auto *M = reinterpret_cast<const xcb_client_message_event_t *>(Event);
        // The message carries a timestamp, the selection and its new owner, in that order. Testing
        // FManager first keeps a failed atom of 0 from matching.
        if (FManager && M->type == FManager && M->format == 32 && M->data.data32[1] == FSelection) {
            // Newer than an answer on the owner still to be taken.
            if (FOwnerPending) {
                xcb_discard_reply(static_cast<xcb_connection_t *>(FConnection), FOwnerAsk);
                FOwnerPending = false;
            }
            FOwnerKnown = true;
            Follow(M->data.data32[2]);
            Changed();
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto *D = reinterpret_cast<const xcb_destroy_notify_event_t *>(Event);
        if (FOwner && D->window == FOwner) {
            // FOwnerKnown stays true: the next tray announces itself, so there is no need to ask
            // again.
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
// Without xcb FConnection stays null, so Pending answers false and TrayThere sees the initial
// owner of 0.
TX11TrayWatch::TX11TrayWatch(std::function<void()> OnChange, QObject *Parent)
    : QObject(Parent), FOnChange(std::move(OnChange)) {}
TX11TrayWatch::~TX11TrayWatch() = default;
void TX11TrayWatch::AskOwner() {}
bool TX11TrayWatch::TrayThere() {
    return FOwner != 0;
}
void TX11TrayWatch::Follow(uint32_t Owner) {
    FOwner = Owner;
}
void TX11TrayWatch::Changed() {}
bool TX11TrayWatch::nativeEventFilter(const QByteArray &, void *, qintptr *) {
    return false;
}
#endif
