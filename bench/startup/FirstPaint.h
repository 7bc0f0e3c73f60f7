// Ends the message loop right after the watched window's first paint, so that a process's
// start-up can be timed from the outside.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

class TQuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::Paint && !FPainted) {
            FPainted = true;
            // Quit once the paint event has been handled and the frame flushed.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    bool FPainted = false;
};
