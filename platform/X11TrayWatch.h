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
    // Calls OnChange whenever a tray takes the selection or its owner goes, and when the first
    // answer on the owner shows a tray. Asks for the atoms it needs without waiting for them.
    // Does nothing off X11.
    TX11TrayWatch(std::function<void()> OnChange, QObject *Parent = nullptr);
    ~TX11TrayWatch() override;
    TX11TrayWatch(const TX11TrayWatch &) = delete;
    TX11TrayWatch &operator=(const TX11TrayWatch &) = delete;

    // Asks who owns the selection, without waiting: the answer is taken when first needed, at
    // the latest at the next turn of the event loop. Each wait would be a round trip to the X
    // server while the window is built.
    void AskOwner();
    // Whether the owner is still to be learnt (on X11).
    bool Pending() const { return FConnection && !FOwnerKnown; }
    // Whether a tray owns the selection, as last seen; learns the owner first if still pending.
    bool TrayThere();

    bool nativeEventFilter(const QByteArray &EventType, void *Message, qintptr *Result) override;

private:
    void TakeAtoms();
    void TakeOwner();
    void Follow(uint32_t Owner);
    void Changed();

    std::function<void()> FOnChange;
    void *FConnection = nullptr; // xcb_connection_t
    // The requests asked and not yet answered, by their sequence numbers.
    unsigned FSelectionAsk = 0;
    unsigned FManagerAsk = 0;
    bool FAtomsPending = false;
    unsigned FOwnerAsk = 0;
    bool FOwnerPending = false;
    bool FOwnerKnown = false;
    uint32_t FSelection = 0;
    uint32_t FManager = 0;
    uint32_t FOwner = 0;
};
