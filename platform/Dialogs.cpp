#include "platform/Dialogs.h"

#include "platform/Application.h"
#include "platform/SurfaceRelease.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {
// A message box that closes once its surface can go. Its buttons close it past done().
class TMessageBox : public QMessageBox {
public:
    TMessageBox(Icon BoxIcon, const QString &Title, const QString &Text, StandardButtons Buttons,
                QWidget *Parent)
        : QMessageBox(BoxIcon, Title, Text, Buttons, Parent) {
        connect(this, &QMessageBox::buttonClicked, this, [this] { WaitForSurface(this); });
    }
    void done(int Result) override {
        WaitForSurface(this);
        QMessageBox::done(Result);
    }
};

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
    TMessageBox Box(QMessageBox::NoIcon, Message.Title, Message.Text, QMessageBox::Ok,
                    Form && Form->isVisible() ? Form : nullptr);
    Box.setInformativeText(Message.Informative);
    Box.exec();
}

void SetMessageHandler(TMessageHandler H) {
    Handler() = std::move(H);
}
