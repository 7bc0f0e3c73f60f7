// Mouse buttons, shift states, the cursor position and the keyboard state, read from Qt; tests
// replace the two readers.
#pragma once

#include <QPoint>
#include <cstdint>
#include <functional>
#include <optional>

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftStateFlag : uint8_t {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20
};

// A small set of TShiftStateFlag values.
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(TShiftStateFlag Flag) : FBits(Flag) {}

    constexpr bool Contains(TShiftStateFlag Flag) const { return (FBits & Flag) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr uint8_t Bits() const { return FBits; }

    constexpr TShiftState &operator|=(TShiftState Other) {
        FBits = static_cast<uint8_t>(FBits | Other.FBits);
        return *this;
    }
    friend constexpr TShiftState operator|(TShiftState A, TShiftState B) { return A |= B; }
    friend constexpr bool operator==(TShiftState, TShiftState) = default;

private:
    uint8_t FBits = 0;
};

constexpr TShiftState operator|(TShiftStateFlag A, TShiftStateFlag B) {
    return TShiftState(A) | TShiftState(B);
}

// Virtual-key codes of the keys and buttons GetKeyState knows.
inline constexpr int VK_LBUTTON = 0x01;
inline constexpr int VK_RBUTTON = 0x02;
inline constexpr int VK_MBUTTON = 0x04;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;

// The state of a key: the high bit (the value is negative) while the key is down.
int16_t GetKeyState(int VirtualKey);
inline constexpr int16_t KeyDownState = static_cast<int16_t>(0x8000);

// The cursor position in screen coordinates; false when it cannot be read (as on Wayland).
bool GetCursorPos(QPoint &Point);

// Test seams. An empty function restores the reader of the real state.
using TKeyStateSource = std::function<int16_t(int VirtualKey)>;
using TCursorPosSource = std::function<std::optional<QPoint>()>;
void SetKeyStateSource(TKeyStateSource Source);
void SetCursorPosSource(TCursorPosSource Source);
