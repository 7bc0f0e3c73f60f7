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
xcb_connection_t *Connection() {
    auto *X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return X11 ? X11->connection() : nullptr;
}
} // namespace

// The atom of _NET_WM_STATE first, then the states'; each answer is taken when first needed.
struct TNetWmStates::TAtoms {
    xcb_connection_t *Connection = nullptr;
    std::vector<xcb_intern_atom_cookie_t> Cookies;
    std::vector<xcb_atom_t> Atoms;
    bool Answered = false;
    // The windows given the states at least once.
    std::vector<xcb_window_t> Given;

    void TakeAnswers() {
        if (Answered)
            return;
        for (const xcb_intern_atom_cookie_t &Cookie : Cookies) {
            xcb_intern_atom_reply_t *Reply = xcb_intern_atom_reply(Connection, Cookie, nullptr);
            Atoms.push_back(Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE});
            std::free(Reply);
        }
        Answered = true;
    }
};

TNetWmStates::TNetWmStates(std::initializer_list<const char *> States) {
    xcb_connection_t *C = Connection();
    if (!C)
        return;
    FAtoms = std::make_unique<TAtoms>();
    FAtoms->Connection = C;
    const auto Ask = [C](const char *Name) {
        return xcb_intern_atom(C, 0, static_cast<uint16_t>(std::strlen(Name)), Name);
    };
    FAtoms->Cookies.push_back(Ask("_NET_WM_STATE"));
    for (const char *Name : States)
        FAtoms->Cookies.push_back(Ask(Name));
    xcb_flush(C);
}

// Answers never taken are dropped, or they would stay queued on the connection.
TNetWmStates::~TNetWmStates() {
    if (FAtoms && !FAtoms->Answered && Connection() == FAtoms->Connection)
        for (const xcb_intern_atom_cookie_t &Cookie : FAtoms->Cookies)
            xcb_discard_reply(FAtoms->Connection, Cookie.sequence);
}

void TNetWmStates::AddTo(QWindow *Window) {
    if (!Window || !FAtoms || Connection() != FAtoms->Connection)
        return;
    xcb_connection_t *C = FAtoms->Connection;
    const auto Id = static_cast<xcb_window_t>(Window->winId());
    FAtoms->TakeAnswers();
    const xcb_atom_t State = FAtoms->Atoms.front();
    if (State == XCB_ATOM_NONE)
        return;

    std::vector<xcb_atom_t> Ours;
    for (auto It = FAtoms->Atoms.begin() + 1; It != FAtoms->Atoms.end(); ++It)
        if (*It != XCB_ATOM_NONE)
            Ours.push_back(*It);
    if (Ours.empty())
        return;
    // Before a window's first map none of ours is there, and Qt merges its own states into what
    // it finds: ours are appended without asking for the property first, a round trip less at
    // start-up. Before a later map the window manager may have kept the states of the last one.
    if (std::find(FAtoms->Given.begin(), FAtoms->Given.end(), Id) == FAtoms->Given.end()) {
        FAtoms->Given.push_back(Id);
        xcb_change_property(C, XCB_PROP_MODE_APPEND, Id, State, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(Ours.size()), Ours.data());
        xcb_flush(C);
        return;
    }

    // The states set already stay (Qt keeps its own there too).
    std::vector<xcb_atom_t> Atoms;
    const xcb_get_property_cookie_t Cookie =
        xcb_get_property(C, 0, Id, State, XCB_ATOM_ATOM, 0, 1024);
    if (xcb_get_property_reply_t *Reply = xcb_get_property_reply(C, Cookie, nullptr)) {
        if (Reply->format == 32 && Reply->type == XCB_ATOM_ATOM) {
            const auto *Data = static_cast<const xcb_atom_t *>(xcb_get_property_value(Reply));
            Atoms.assign(Data, Data + xcb_get_property_value_length(Reply) / 4);
        }
        std::free(Reply);
    }
    for (const xcb_atom_t Atom : Ours)
        if (std::find(Atoms.begin(), Atoms.end(), Atom) == Atoms.end())
            Atoms.push_back(Atom);
    xcb_change_property(C, XCB_PROP_MODE_REPLACE, Id, State, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(Atoms.size()), Atoms.data());
    xcb_flush(C);
}
#else
struct TNetWmStates::TAtoms {};
TNetWmStates::TNetWmStates(std::initializer_list<const char *>) {}
TNetWmStates::~TNetWmStates() = default;
void TNetWmStates::AddTo(QWindow *) {}
#endif
