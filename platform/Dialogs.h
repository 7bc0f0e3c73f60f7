// Message boxes: a simple box with the application's title and an OK button, and below the text
// an informative line where there is one (the cause of a failure). Tests replace the handler by
// a recorder, since a modal box would block them.
#pragma once

#include <QString>
#include <concepts>
#include <exception>
#include <functional>

// What one box shows.
struct TMessageText {
    QString Title;
    QString Text;
    QString Informative; // empty for none
};

using TMessageHandler = std::function<void(const TMessageText &Message)>;

void ShowMessage(const QString &Text, const QString &Informative = QString());
// Replaces the handler; an empty handler restores the real message box.
void SetMessageHandler(TMessageHandler Handler);
// A handler that takes the title and the text only.
template <typename F>
requires(std::invocable<F &, const QString &, const QString &> &&
         !std::invocable<F &, const TMessageText &>) void SetMessageHandler(F Handler) {
    SetMessageHandler(TMessageHandler(
        [H = std::move(Handler)](const TMessageText &M) mutable { H(M.Title, M.Text); }));
}

// Runs a step of an event that the user or a timer set off. An error must not unwind through Qt's
// event dispatch; it ends in the error box, as an unhandled error of an event handler does.
template <typename F> void Guarded(F &&Step) {
    try {
        Step();
    } catch (const std::exception &E) {
        ShowMessage(QString::fromUtf8(E.what()));
    }
}
