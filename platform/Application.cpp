#include "platform/Application.h"

#include <QApplication>
#include <QEvent>

TApplication *Application = nullptr;

namespace {
constexpr const char *HiddenByShowWindow = "lunaroHiddenByShowWindow";

// Ends the message loop when the main window is closed.
class TMainFormCloseFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::Close && Event->isAccepted())
            QCoreApplication::quit();
        return QObject::eventFilter(Watched, Event);
    }
};
} // namespace

TApplication::TApplication() {
    Application = this;
}

TApplication::~TApplication() {
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {
    if (auto *App = qobject_cast<QApplication *>(QCoreApplication::instance()))
        App->setQuitOnLastWindowClosed(false);
}

void TApplication::SetMainForm(QWidget *Form) {
    FMainForm = Form;
}

int32_t TApplication::GetWindowLong(int Index) const {
    return Index == GWL_EXSTYLE ? FExStyle : 0;
}

void TApplication::SetWindowLong(int Index, int32_t Value) {
    if (Index == GWL_EXSTYLE)
        FExStyle = Value;
}

void TApplication::ShowWindow(int Cmd) {
    FWindowVisible = Cmd != SW_HIDE;
}

int TApplication::Run() {
    if (FMainForm) {
        auto *Filter = new TMainFormCloseFilter(FMainForm);
        FMainForm->installEventFilter(Filter);
        if (ShowMainForm && !FMainForm->isVisible())
            FMainForm->show();
    }
    return QCoreApplication::exec();
}

void ShowWindow(QWidget *W, int Cmd) {
    if (!W)
        return;
    if (Cmd == SW_HIDE) {
        if (W->isVisible())
            W->setProperty(HiddenByShowWindow, true);
        W->hide();
        return;
    }
    W->setProperty(HiddenByShowWindow, QVariant());
    if (Cmd == SW_RESTORE) {
        W->setWindowState(W->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        W->show();
        W->raise();
        W->activateWindow();
        return;
    }
    W->show();
}

bool VisibleFlag(const QWidget *W) {
    return W && (W->isVisible() || W->property(HiddenByShowWindow).toBool());
}
