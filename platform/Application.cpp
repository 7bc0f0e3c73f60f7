#include "platform/Application.h"

#include "platform/Memory.h"
#include "platform/NetWmState.h"
#include "platform/SurfaceRelease.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>

TApplication *Application = nullptr;

namespace {
constexpr const char *HiddenByShowWindow = "lunaroHiddenByShowWindow";
constexpr const char *SettleHide = "hide";

// Ends the message loop when the main window is closed. A window whose surface must settle
// first closes once it has.
class TMainFormCloseFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::Close && Event->isAccepted()) {
            auto *Form = static_cast<QWidget *>(Watched);
            if (!FSettled && SurfaceMustSettle(Form)) {
                Event->ignore();
                AfterSurfaceSettles(Form, "close", [this, Form] {
                    FSettled = true;
                    Form->close();
                    FSettled = false;
                });
                return true;
            }
            QCoreApplication::quit();
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    bool FSettled = false;
};

// Keeps the main window off the task bar and the pager while the application has the tool-window
// style, as a normal window otherwise: the states are added each time before the window is mapped
// (its window sees the show event before the window system does).
class TTaskbarFilter : public QObject {
public:
    static constexpr const char *Name = "lunaroTaskbarFilter";
    explicit TTaskbarFilter(QObject *Parent) : QObject(Parent) { setObjectName(Name); }
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::Show && Application && Application->SkipsTaskbar())
            FStates.AddTo(static_cast<QWindow *>(Watched));
        return QObject::eventFilter(Watched, Event);
    }

private:
    TNetWmStates FStates{"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"};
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

void TApplication::SetTitle(const QString &Value) {
    FTitle = Value;
    if (QCoreApplication::instance())
        QCoreApplication::setApplicationName(Value);
}

void TApplication::SetMainForm(QWidget *Form) {
    FMainForm = Form;
    if (!Form || Form->findChild<QObject *>(TTaskbarFilter::Name, Qt::FindDirectChildrenOnly))
        return;
    Form->winId(); // its window, which gets the show event before it is mapped
    if (QWindow *Window = Form->windowHandle())
        Window->installEventFilter(new TTaskbarFilter(Form));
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
        const auto Hide = [W] {
            W->hide();
            // A hidden window's pictures and text are not drawn until it is shown again.
            if (W->isWindow())
                ReleaseUnusedMemorySoon();
        };
        if (SurfaceMustSettle(W))
            AfterSurfaceSettles(W, SettleHide, Hide);
        else
            Hide();
        return;
    }
    CancelSurfaceSettle(W, SettleHide); // shown again before it went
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
