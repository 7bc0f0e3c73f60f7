// The signals that ask a program to end (SIGTERM, which desktops send at logout, SIGINT and
// SIGHUP), handled from the event loop: the signal handler only writes a byte to a pipe, and a
// socket notifier on its other end runs the program's own way to end.
#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

class TEndSignals : public QObject {
public:
    // From now on the three signals run OnEnd from the event loop; one instance at a time.
    explicit TEndSignals(std::function<void()> OnEnd, QObject *Parent = nullptr);
    // The signals end the program at once again, as by default.
    ~TEndSignals() override;
    TEndSignals(const TEndSignals &) = delete;
    TEndSignals &operator=(const TEndSignals &) = delete;

    // Whether one of the signals came.
    bool Received() const { return FReceived; }

private:
    std::function<void()> FOnEnd;
    int FPipe[2] = {-1, -1};
    QSocketNotifier *FNotifier = nullptr;
    bool FReceived = false;
};
