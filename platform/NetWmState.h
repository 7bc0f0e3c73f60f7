// Window states of the X11 desktop standard (EWMH's _NET_WM_STATE), such as the one that keeps a
// window off the task bar.
#pragma once

#include <initializer_list>

class QWindow;

// Adds the named states (e.g. "_NET_WM_STATE_SKIP_TASKBAR") to the window's _NET_WM_STATE while
// it is not mapped: the window manager reads them when the window is mapped and drops them when
// it is withdrawn, so they are added before every map. Nothing happens off X11.
void AddNetWmStates(QWindow *Window, std::initializer_list<const char *> States);
