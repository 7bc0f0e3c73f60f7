/*
 * Answers key state and cursor position queries, either from a replaceable source function or from
 * Qt. Both queries look at their source first and turn to Qt only when it is empty, so setting an
 * empty function brings the real state back.
 */
#include "platform/Input.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
// Held inside a function so that the source exists at its first use, even during static
// initialisation. The reference lets the setter replace it.
TKeyStateSource &KeyStateSource() {
    static TKeyStateSource Source;
    return Source;
}

TCursorPosSource &CursorPosSource() {
    static TCursorPosSource Source;
    return Source;
}

bool RealKeyDown(int VirtualKey) {
    // Qt's input state needs a GUI application; with a plain QCoreApplication, or none, the key
    // counts as up.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    switch (VirtualKey) {
    case VK_SHIFT:
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    case VK_CONTROL:
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    case VK_MENU:
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    case VK_LBUTTON:
        return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    case VK_RBUTTON:
        return QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
    case VK_MBUTTON:
        return QGuiApplication::mouseButtons().testFlag(Qt::MiddleButton);
    default:
        return false;
    }
}
} // namespace

int16_t GetKeyState(int VirtualKey) {
    if (KeyStateSource())
        return KeyStateSource()(VirtualKey);
    return RealKeyDown(VirtualKey) ? KeyDownState : int16_t{0};
}

// Point is written only on success, so a caller's value survives a false result.
bool GetCursorPos(QPoint &Point) {
    if (CursorPosSource()) {
        const std::optional<QPoint> P = CursorPosSource()();
        if (!P)
            return false;
        Point = *P;
        return true;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // A Wayland client is not told where the pointer is on the screen, only within its own
    // windows: nothing may be placed by it.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    Point = QCursor::pos();
    return true;
}

void SetKeyStateSource(TKeyStateSource Source) {
    KeyStateSource() = std::move(Source);
}

void SetCursorPosSource(TCursorPosSource Source) {
    CursorPosSource() = std::move(Source);
}
