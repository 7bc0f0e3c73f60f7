/*
 * Turns termination signals into a callback run by the event loop, through a non-blocking pipe.
 * Handler finds the pipe in WriteEnd, so that is set before the handlers are installed, and
 * default handling returns before the pipe closes.
 */
#include "platform/EndSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t WriteEnd = -1;

void Handler(int) {
    // write may change errno under the code that the signal interrupted.
    const int Saved = errno;
    const char Byte = 1;
    if (WriteEnd >= 0)
        (void)!write(WriteEnd, &Byte, 1); // a full pipe has a byte waiting already
    errno = Saved;
}
} // namespace

TEndSignals::TEndSignals(std::function<void()> OnEnd, QObject *Parent)
    : QObject(Parent), FOnEnd(std::move(OnEnd)) {
    if (pipe2(FPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    WriteEnd = FPipe[1];
    FNotifier = new QSocketNotifier(FPipe[0], QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, [this] {
        char Buffer[16];
        // Emptied first: three signals that came before the loop woke give one FOnEnd call.
        while (read(FPipe[0], Buffer, sizeof Buffer) > 0) {
        }
        FReceived = true;
        if (FOnEnd)
            FOnEnd();
    });
    struct sigaction Action {};
    Action.sa_handler = Handler;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    for (int S : Signals)
        sigaction(S, &Action, nullptr);
}

TEndSignals::~TEndSignals() {
    // Without a pipe no handler was installed.
    if (FPipe[0] < 0)
        return;
    for (int S : Signals)
        std::signal(S, SIG_DFL);
    WriteEnd = -1;
    delete FNotifier;
    close(FPipe[0]);
    close(FPipe[1]);
}
