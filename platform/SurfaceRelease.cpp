/*
 * Queues callbacks on a helper object that is a child of the widget, and runs them when the next
 * UpdateRequest reaches its QWindow or a timer runs out. The helper is found again by its object
 * name, so later calls join the same queue instead of starting another wait. Finish empties the
 * queue, gives up the name and schedules deletion before it runs the callbacks; cancelling the
 * last entry deletes the helper instead. WaitForSurface turns the same queue into a blocking wait
 * with a nested event loop.
 */
#include "platform/SurfaceRelease.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <utility>
#include <vector>

namespace {
constexpr const char *Name = "lunaroSurfaceSettle";
// A compositor that answers no frames: by then no answer is being handled.
constexpr int UnansweredMs = 1000;

class TSurfaceSettle : public QObject {
public:
    explicit TSurfaceSettle(QWidget *Window) : QObject(Window), FWindow(Window->windowHandle()) {
        setObjectName(Name);
        FWindow->installEventFilter(this);
        FTimer.setSingleShot(true);
        connect(&FTimer, &QTimer::timeout, this, &TSurfaceSettle::Finish);
        FTimer.start(UnansweredMs);
        FWindow->requestUpdate();
    }
    ~TSurfaceSettle() override {
        if (FWindow)
            FWindow->removeEventFilter(this);
    }
    void Add(const char *Kind, std::function<void()> Then) {
        FThens.emplace_back(Kind, std::move(Then));
    }
    // False once nothing is left.
    bool Cancel(const char *Kind) {
        // Compares the text, not the pointer, and drops every entry of that kind at once.
        std::erase_if(FThens, [Kind](const auto &T) { return std::strcmp(T.first, Kind) == 0; });
        return !FThens.empty();
    }

    bool eventFilter(QObject *Watched, QEvent *Event) override {
        // Delivered synchronously by Qt with no frame callback outstanding: the window goes
        // without painting and committing another frame.
        if (Watched == FWindow && Event->type() == QEvent::UpdateRequest) {
            Finish();
            return true;
        }
        return false;
    }

private:
    void Finish() {
        // Moved to a local first: a callback may destroy the window and this child with it, so the
        // loop below touches no member.
        const std::vector<std::pair<const char *, std::function<void()>>> Thens =
            std::exchange(FThens, {});
        FTimer.stop();
        if (FWindow)
            FWindow->removeEventFilter(this);
        FWindow = nullptr;
        // A callback that asks for another wait now gets a new helper, not this finished one.
        setObjectName(QString()); // no longer pending
        deleteLater();
        const QPointer<QObject> Window = parent();
        for (const auto &T : Thens)
            if (Window && T.second)
                T.second();
    }

    QPointer<QWindow> FWindow;
    std::vector<std::pair<const char *, std::function<void()>>> FThens;
    QTimer FTimer;
};

TSurfaceSettle *Pending(const QWidget *Window) {
    if (!Window)
        return nullptr;
    for (QObject *Child : Window->children())
        if (Child->objectName() == QLatin1String(Name))
            return static_cast<TSurfaceSettle *>(Child);
    return nullptr;
}
} // namespace

bool SurfaceMustSettle(const QWidget *Window) {
    if (!Window || !Window->isWindow() || !Window->isVisible())
        return false;
    const QWindow *Handle = Window->windowHandle();
    return Handle && Handle->handle() &&
           QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void AfterSurfaceSettles(QWidget *Window, const char *Kind, std::function<void()> Then) {
    TSurfaceSettle *S = Pending(Window);
    if (!S && Window && Window->windowHandle())
        S = new TSurfaceSettle(Window);
    // Without a QWindow there is nothing to wait for, and Then runs before this returns.
    if (S)
        S->Add(Kind, std::move(Then));
    else if (Then)
        Then();
}

void CancelSurfaceSettle(QWidget *Window, const char *Kind) {
    // Entries of other kinds keep the helper waiting.
    if (TSurfaceSettle *S = Pending(Window); S && !S->Cancel(Kind))
        delete S;
}

void WaitForSurface(QWidget *Window) {
    if (!SurfaceMustSettle(Window))
        return;
    QEventLoop Loop;
    AfterSurfaceSettles(Window, "wait", [&Loop] { Loop.quit(); });
    // User input stays queued meanwhile, to be delivered after this loop has ended.
    Loop.exec(QEventLoop::ExcludeUserInputEvents);
}
