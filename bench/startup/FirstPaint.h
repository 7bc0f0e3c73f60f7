// Ends the message loop right after the watched window's first paint. When the runner passes
// the moment it started the process (CLOCK_MONOTONIC nanoseconds, first argument), the time from
// there to the end of the first paint is printed as "first-paint-ms N". With "--stay" as the
// first argument the program keeps running instead, for the figures of a running program.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Removes argument I from argv.
inline void DropArgument(int &argc, char *argv[], int I) {
    for (; I + 1 < argc; ++I)
        argv[I] = argv[I + 1];
    --argc;
}

class TQuitAfterFirstPaint : public QObject {
public:
    // Takes the start moment or "--stay" from argv[1] and removes it from the arguments Qt will
    // see.
    TQuitAfterFirstPaint(int &argc, char *argv[]) {
        if (argc > 1 && std::strcmp(argv[1], "--stay") == 0) {
            FStay = true;
            DropArgument(argc, argv, 1);
        } else if (argc > 1 && argv[1][0] != '-') {
            FStart = std::strtoll(argv[1], nullptr, 10);
            DropArgument(argc, argv, 1);
        }
    }
    bool Stay() const { return FStay; }
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::Paint && !FPainted && !FStay) {
            FPainted = true;
            // Once the paint event has been handled and the frame flushed.
            QTimer::singleShot(0, qApp, [this] {
                if (FStart > 0) {
                    timespec Now{};
                    clock_gettime(CLOCK_MONOTONIC, &Now);
                    const long long Ns = Now.tv_sec * 1000000000LL + Now.tv_nsec;
                    std::printf("first-paint-ms %.3f\n", (Ns - FStart) / 1e6);
                    std::fflush(stdout);
                }
                // The display has what was drawn before the program ends: a program that
                // ends without tearing down leaves no time for it to read the last requests.
                QGuiApplication::sync();
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    long long FStart = 0;
    bool FStay = false;
    bool FPainted = false;
};
