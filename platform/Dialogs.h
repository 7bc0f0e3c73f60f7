// Message boxes: a simple box with the application's title and an OK button. Tests replace the
// handler by a recorder, since a modal box would block them.
#pragma once

#include <QString>
#include <exception>
#include <functional>

using TMessageHandler = std::function<void(const QString &Title, const QString &Text)>;

void ShowMessage(const QString &Text);
// Replaces the handler; an empty handler restores the real message box.
void SetMessageHandler(TMessageHandler Handler);

// Runs a step of an event that the user or a timer set off. An error must not unwind through Qt's
// event dispatch; it ends in the error box, as an unhandled error of an event handler does.
template <typename F> void Guarded(F &&Step) {
    try {
        Step();
    } catch (const std::exception &E) {
        ShowMessage(QString::fromUtf8(E.what()));
    }
}
