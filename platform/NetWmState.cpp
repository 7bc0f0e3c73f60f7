#include "platform/NetWmState.h"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

namespace {
xcb_atom_t Atom(xcb_connection_t *Connection, const char *Name) {
    const xcb_intern_atom_cookie_t Cookie =
        xcb_intern_atom(Connection, 0, static_cast<uint16_t>(std::strlen(Name)), Name);
    xcb_intern_atom_reply_t *Reply = xcb_intern_atom_reply(Connection, Cookie, nullptr);
    const xcb_atom_t Result = Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(Reply);
    return Result;
}
} // namespace

void AddNetWmStates(QWindow *Window, std::initializer_list<const char *> States) {
    auto *X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!Window || !X11 || !X11->connection())
        return;
    xcb_connection_t *Connection = X11->connection();
    const auto Id = static_cast<xcb_window_t>(Window->winId());
    const xcb_atom_t State = Atom(Connection, "_NET_WM_STATE");
    if (State == XCB_ATOM_NONE)
        return;

    // The states set already stay (Qt keeps its own there too).
    std::vector<xcb_atom_t> Atoms;
    const xcb_get_property_cookie_t Cookie =
        xcb_get_property(Connection, 0, Id, State, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t *Reply = xcb_get_property_reply(Connection, Cookie, nullptr)) {
        if (Reply->format == 32 && Reply->type == XCB_ATOM_ATOM) {
            const auto *Data = static_cast<const xcb_atom_t *>(xcb_get_property_value(Reply));
            Atoms.assign(Data, Data + xcb_get_property_value_length(Reply) / 4);
        }
        std::free(Reply);
    }
    for (const char *Name : States) {
        const xcb_atom_t A = Atom(Connection, Name);
        if (A != XCB_ATOM_NONE && std::find(Atoms.begin(), Atoms.end(), A) == Atoms.end())
            Atoms.push_back(A);
    }
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Id, State, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(Atoms.size()), Atoms.data());
    xcb_flush(Connection);
}
#else
void AddNetWmStates(QWindow *, std::initializer_list<const char *>) {}
#endif
