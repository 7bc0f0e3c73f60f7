#include "platform/Dialogs.h"

#include "platform/Application.h"

#include <QMessageBox>

namespace {
TMessageHandler &Handler() {
    static TMessageHandler H;
    return H;
}
} // namespace

void ShowMessage(const QString &Text, const QString &Informative) {
    const TMessageText Message{Application ? Application->Title() : QString(), Text, Informative};
    if (Handler()) {
        Handler()(Message);
        return;
    }
    QMessageBox Box(QMessageBox::NoIcon, Message.Title, Message.Text, QMessageBox::Ok);
    Box.setInformativeText(Message.Informative);
    Box.exec();
}

void SetMessageHandler(TMessageHandler H) {
    Handler() = std::move(H);
}
