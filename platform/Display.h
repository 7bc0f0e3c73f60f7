// Starting without a usable display: one line on stderr and exit code 1, where Qt would abort.
#pragma once

#include <QString>

// Why the program cannot open a window, or an empty string when a display is given: neither
// DISPLAY nor WAYLAND_DISPLAY is set and no platform is chosen (QT_QPA_PLATFORM or -platform).
QString MissingDisplay(int argc, char *argv[]);

// Watches the creation of the application object, which opens the display. While it lives,
// Qt's messages are held back, and the fatal error of a display or platform that cannot be
// opened ends the program with one line naming it on stderr and exit code 1. When it goes, the
// messages held back are passed on as they came.
class TDisplayOpening {
public:
    TDisplayOpening(int argc, char *argv[]);
    ~TDisplayOpening();
    TDisplayOpening(const TDisplayOpening &) = delete;
    TDisplayOpening &operator=(const TDisplayOpening &) = delete;
};

// Has Qt's X11 platform hand the window's pixels to the X server in requests instead of
// through shared memory, unless the user chose otherwise (QT_XCB_NO_MITSHM set either way).
// With shared memory, Qt waits for the server before it paints again where it painted last,
// a round trip and two wake-ups for every blink of a small picture; the window's pictures are
// small enough that sending them costs less. To be called before the application object.
void SendPixelsWithoutSharedMemory();
