#include "platform/Dialogs.h"

#include "platform/Application.h"

#include <QMessageBox>

namespace {
TMessageHandler &Handler() {
    static TMessageHandler H;
    return H;
}
} // namespace

void ShowMessage(const QString &Text) {
    const QString Title = Application ? Application->Title() : QString();
    if (Handler()) {
        Handler()(Title, Text);
        return;
    }
    QMessageBox Box(QMessageBox::NoIcon, Title, Text, QMessageBox::Ok);
    Box.exec();
}

void SetMessageHandler(TMessageHandler H) {
    Handler() = std::move(H);
}
