// The X11 system tray's coming and going, from the tray's manager selection
// (_NET_SYSTEM_TRAY_S<screen>): a tray that takes it announces itself with a MANAGER message on the
// root window, and one that ends destroys the window that owns it. Nothing is polled.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <functional>

class TX11TrayWatch : public QObject, public QAbstractNativeEventFilter {
public:
    // Calls OnChange whenever a tray takes the selection or its owner goes. Does nothing off X11.
    TX11TrayWatch(std::function<void()> OnChange, QObject *Parent = nullptr);
    ~TX11TrayWatch() override;
    TX11TrayWatch(const TX11TrayWatch &) = delete;
    TX11TrayWatch &operator=(const TX11TrayWatch &) = delete;

    // Whether a tray owns the selection, as last seen.
    bool TrayThere() const { return FOwner != 0; }

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *Result) override;

private:
    void Follow(uint32_t Owner);
    void Changed();

    std::function<void()> FOnChange;
    void *FConnection = nullptr; // xcb_connection_t
    uint32_t FSelection = 0;
    uint32_t FManager = 0;
    uint32_t FOwner = 0;
};
