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
    // A message of the shown main window belongs to it: the window system places the box over
    // the window (on Wayland nothing else places it).
    QWidget *Form = Application ? Application->MainForm() : nullptr;
    QMessageBox Box(QMessageBox::NoIcon, Message.Title, Message.Text, QMessageBox::Ok,
                    Form && Form->isVisible() ? Form : nullptr);
    Box.setInformativeText(Message.Informative);
    Box.exec();
}

void SetMessageHandler(TMessageHandler H) {
    Handler() = std::move(H);
}
