/*
 * Turns a colour value into a QColor: an RGB value has its three low bytes unpacked, while a
 * system colour's index selects a role of the palette given.
 */
#include "platform/Colors.h"

QColor ColorToQColor(TColor Color, const QPalette &Palette) {
    const uint32_t Bits = static_cast<uint32_t>(Color);
    // Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is
    // dropped, so the result is opaque.
    if (!IsSystemColor(Color))
        return QColor(static_cast<int>(Bits & 0xFF), static_cast<int>((Bits >> 8) & 0xFF),
                      static_cast<int>((Bits >> 16) & 0xFF));
    // The low byte is the index: 0xFF00000F gives 15, COLOR_BTNFACE. Naming the Active group keeps
    // these colours the same in an inactive window.
    switch (static_cast<int32_t>(Bits & 0xFF)) {
    case COLOR_SCROLLBAR:
        return Palette.color(QPalette::Active, QPalette::Mid);
    case COLOR_MENU:
        return Palette.color(QPalette::Active, QPalette::Window);
    case COLOR_WINDOW:
        return Palette.color(QPalette::Active, QPalette::Base);
    case COLOR_WINDOWFRAME:
        return Palette.color(QPalette::Active, QPalette::Shadow);
    case COLOR_MENUTEXT:
        return Palette.color(QPalette::Active, QPalette::WindowText);
    case COLOR_WINDOWTEXT:
        return Palette.color(QPalette::Active, QPalette::Text);
    case COLOR_HIGHLIGHT:
        return Palette.color(QPalette::Active, QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT:
        return Palette.color(QPalette::Active, QPalette::HighlightedText);
    case COLOR_BTNFACE:
        return Palette.color(QPalette::Active, QPalette::Button);
    case COLOR_BTNSHADOW:
        return Palette.color(QPalette::Active, QPalette::Dark);
    // Alone in using the Disabled group, whose Text role is the greyed one.
    case COLOR_GRAYTEXT:
        return Palette.color(QPalette::Disabled, QPalette::Text);
    case COLOR_BTNTEXT:
        return Palette.color(QPalette::Active, QPalette::ButtonText);
    case COLOR_BTNHIGHLIGHT:
        return Palette.color(QPalette::Active, QPalette::Light);
    case COLOR_3DDKSHADOW:
        return Palette.color(QPalette::Active, QPalette::Shadow);
    case COLOR_3DLIGHT:
        return Palette.color(QPalette::Active, QPalette::Midlight);
    case COLOR_INFOTEXT:
        return Palette.color(QPalette::Active, QPalette::ToolTipText);
    case COLOR_INFOBK:
        return Palette.color(QPalette::Active, QPalette::ToolTipBase);
    // An index without a case, such as 1, falls back to the window background.
    default:
        return Palette.color(QPalette::Active, QPalette::Window);
    }
}
