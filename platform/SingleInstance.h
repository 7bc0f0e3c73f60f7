// One running copy of the program per desktop session. Where the session has a bus, the first
// start owns a well-known name there (BusName) for as long as it runs, as GApplication and
// KDBusService do; a later start on the same bus asks the name's owner to bring its window back
// (org.freedesktop.Application's Activate), and ends; a start on another bus (another session,
// another display) is a copy of its own. Without a session bus, the first start holds a lock in
// the user's runtime directory and listens on a socket beside it, and a later start asks over
// the socket. The bus and the kernel drop the name and the lock however a copy ends, so a killed
// copy leaves nothing that stops the next start.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

class TSingleInstance : public QObject {
public:
    enum TClaim {
        ciFirst,      // this is the one copy: it holds the lock and listens
        ciAnswered,   // another copy runs and has brought its window back
        ciNoAnswer,   // another copy holds the lock but did not answer in time
        ciUnavailable // no safe place for the lock: the program runs without one
    };

    // Name is the file name of the lock and the socket (with ".lock" and ".socket") in Directory.
    TSingleInstance(const QString &Directory, const QString &Name);
    ~TSingleInstance() override;
    TSingleInstance(const TSingleInstance &) = delete;
    TSingleInstance &operator=(const TSingleInstance &) = delete;

    // Takes the lock and listens, or asks the copy that holds it to show itself. Needs no
    // application object, so that a later start ends before it builds anything.
    TClaim Claim();

    // From now on, in the copy that holds the lock, runs OnActivate (with this object as sender)
    // from the event loop whenever a later start asks. Needs the application object.
    void Serve(std::function<void(QObject *Sender)> OnActivate);

    // How long a later start waits for the running copy's answer, in milliseconds.
    int AnswerTimeout = 5000;
    // The name on the session bus; empty: the lock only.
    QString BusName;
    // Whether this copy holds the name on the session bus (after Claim).
    bool OnBus() const { return FOnBus; }

    // The user's runtime directory: XDG_RUNTIME_DIR when it is a directory of the user's own that
    // nobody else may enter, else such a directory made in the temporary directory; empty when
    // neither can be had.
    static QString UserRuntimeDirectory();

private:
    TClaim ClaimLock();
    TClaim ClaimBus();
    void Accept();
    void ListenAgain();
    void Answer(int Connection);

    QString FLockPath;
    QString FSocketPath;
    int FLock = -1;
    int FListen = -1;
    QSocketNotifier *FNotifier = nullptr;
    int FPending = 0;     // accepted connections whose request has not come yet
    bool FPaused = false; // accepting failed: listening again after a pause
    std::function<void(QObject *Sender)> FOnActivate;
    bool FOnBus = false;
    QObject *FBusObject = nullptr;

    friend class TApplicationObject;
};
