// Message boxes: a simple box with the application's title and an OK button. Tests replace the
// handler by a recorder, since a modal box would block them.
#pragma once

#include <QString>
#include <functional>

using TMessageHandler = std::function<void(const QString &Title, const QString &Text)>;

void ShowMessage(const QString &Text);
// Replaces the handler; an empty handler restores the real message box.
void SetMessageHandler(TMessageHandler Handler);
