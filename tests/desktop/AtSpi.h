// A screen reader's view of a program through AT-SPI: the accessibility bus that the session
// bus's org.a11y.Bus names (a bus of the test's own), and what a screen reader asks of a program
// there: its controls by name, and their actions.
#pragma once

#include "Services.h"

#include <QDBusAbstractAdaptor>
#include <QObject>
#include <QRect>
#include <QString>
#include <memory>
#include <optional>

class TAccessibilityBus : public QObject {
    Q_OBJECT
public:
    // Starts the accessibility bus and serves org.a11y.Bus, with accessibility on, on Session.
    explicit TAccessibilityBus(QDBusConnection Session);
    ~TAccessibilityBus() override;

    bool Running() const { return FRunning; }
    const QString &Error() const { return FError; }

    // org.a11y.Bus and org.a11y.Status.
    QString Address() const { return FBus.Address(); }

    // A control as AT-SPI names it: the program's name on the accessibility bus and its path.
    struct TControl {
        QString Service;
        QString Path;
    };
    // The control of the process's top-level window whose name is Name, once the program has
    // put its window on the bus; Depth levels below the window's own children are searched too
    // (a message box's buttons are one level down).
    std::optional<TControl> FindControl(qint64 Pid, const QString &Name, int Ms = WaitMs,
                                        int Depth = 0);
    // Runs the control's action called Action (e.g. "Press"), as a screen reader's user does.
    bool DoAction(const TControl &Control, const QString &Action);
    // The control's description, as a screen reader reads it out.
    std::optional<QString> Description(const TControl &Control);
    // Where the control lies on the screen.
    std::optional<QRect> Extents(const TControl &Control);

private:
    std::optional<QString> ServiceOf(qint64 Pid);
    std::optional<TControl> FindIn(const QString &Service, const QString &Path, const QString &Name,
                                   int Depth);

    TPrivateBus FBus{QStringLiteral("a11y")};
    QDBusConnection FSession;
    bool FRunning = false;
    QString FError;
};

class TA11yBusAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")
public:
    explicit TA11yBusAdaptor(TAccessibilityBus *Bus) : QDBusAbstractAdaptor(Bus), FBus(Bus) {}
public slots:
    QString GetAddress() const { return FBus->Address(); }

private:
    TAccessibilityBus *FBus;
};

class TA11yStatusAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled READ IsEnabled)
    Q_PROPERTY(bool ScreenReaderEnabled READ ScreenReaderEnabled)
public:
    explicit TA11yStatusAdaptor(TAccessibilityBus *Bus) : QDBusAbstractAdaptor(Bus) {}
    bool IsEnabled() const { return true; }
    bool ScreenReaderEnabled() const { return true; }
};
