// Hiding or closing a top-level window at a moment when its Wayland surface can go.
//
// Qt 6.4's Wayland client answers the compositor's frame callbacks on a thread of its own, and a
// surface destroyed on the main thread while that thread is inside the answer frees the callback
// twice: libwayland aborts the program. A window about to go asks for an update, which Qt
// delivers on the main thread only once no frame callback of the window is outstanding; the
// window goes as it arrives. A compositor that sends no frames to a window it does not show
// never delivers it: the window then goes after a second, when no answer is under way either.
#pragma once

#include <QWidget>
#include <functional>

// Whether Window's going has to wait for its surface: a shown top-level window on Wayland.
bool SurfaceMustSettle(const QWidget *Window);
// Runs Then (which hides or closes Window) once the surface can go, after the ones pending
// already. Kind names it for CancelSurfaceSettle. Nothing runs if Window is destroyed first.
void AfterSurfaceSettles(QWidget *Window, const char *Kind, std::function<void()> Then);
// Forgets the pending ones of that kind (a hide, when the window is shown again instead).
void CancelSurfaceSettle(QWidget *Window, const char *Kind);
// Returns once Window's surface can go, handling events until then: before Qt hides a window
// on its own (a dialog's button closes the dialog) or a shown window is destroyed.
void WaitForSurface(QWidget *Window);
