// A hidden message window: an object with a window procedure that receives messages posted to it
// through the Qt event loop, or sent to it directly.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

struct TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

inline constexpr uint32_t WM_QUERYENDSESSION = 0x0011;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
inline constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;

class TMessageWindow : public QObject {
public:
    using TWndProc = std::function<void(TMessage &)>;

    explicit TMessageWindow(TWndProc WndProc, QObject *Parent = nullptr);
    ~TMessageWindow() override;

    // The live window with this handle, or null when there is none (any more).
    static TMessageWindow *FromHandle(uintptr_t Handle);

    // The window's handle, as the shell's notification record carries it.
    uintptr_t Handle() const { return reinterpret_cast<uintptr_t>(this); }

    // Queues the message; the window procedure runs from the event loop.
    void PostMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam);
    // Runs the window procedure at once and answers its result.
    intptr_t SendMessage(uint32_t Msg, uintptr_t WParam, intptr_t LParam);

    // The default window procedure: answers 0.
    static intptr_t DefWindowProc(const TMessage &) { return 0; }

protected:
    void customEvent(QEvent *Event) override;

private:
    TWndProc FWndProc;
};
