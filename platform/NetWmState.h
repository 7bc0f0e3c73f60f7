// Window states of the X11 desktop standard (EWMH's _NET_WM_STATE), such as the one that keeps a
// window off the task bar.
#pragma once

#include <initializer_list>
#include <memory>

class QWindow;

// Named states (e.g. "_NET_WM_STATE_SKIP_TASKBAR") for a window's _NET_WM_STATE. Their atoms are
// asked for of the X server when the object is made, without waiting for the answers, which
// come while the window is made. Nothing happens off X11.
class TNetWmStates {
public:
    explicit TNetWmStates(std::initializer_list<const char *> States);
    ~TNetWmStates();
    TNetWmStates(const TNetWmStates &) = delete;
    TNetWmStates &operator=(const TNetWmStates &) = delete;

    // Adds the states to the window's _NET_WM_STATE while it is not mapped: the window manager
    // reads them when the window is mapped and drops them when it is withdrawn, so they are
    // added before every map.
    void AddTo(QWindow *Window);

private:
    struct TAtoms;
    std::unique_ptr<TAtoms> FAtoms;
};
