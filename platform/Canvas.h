// Painter state in the manner of the component library's canvas (brush, pen, font) over a
// QPainter, with the few drawing calls the controls use.
#pragma once

#include "platform/Colors.h"

#include <QFont>
#include <QString>
#include <cstdint>

class QPainter;
class QWidget;

// A rectangle with exclusive right and bottom edges, as the operating system's RECT.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect &, const TRect &) = default;
};

// Grows the rectangle by Dx on the left and right and Dy on the top and bottom (negative shrinks).
void InflateRect(TRect &Rect, int Dx, int Dy);

enum TBrushStyle : uint8_t { bsSolid, bsClear };

enum TFontStyle : uint8_t {
    fsBold = 0x01,
    fsItalic = 0x02,
    fsUnderline = 0x04,
    fsStrikeOut = 0x08
};
using TFontStyles = uint8_t; // a set of TFontStyle bits

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

struct TCanvasFont {
    TColor Color = clWindowText;
    TFontStyles Style = 0;
};

// Text format flags of DrawText.
enum : uint32_t { DT_CENTER = 0x01, DT_VCENTER = 0x04, DT_SINGLELINE = 0x20, DT_NOPREFIX = 0x800 };

// Kinds and states of DrawFrameControl.
enum : uint32_t { DFC_BUTTON = 4 };
enum : uint32_t { DFCS_BUTTONPUSH = 0x10, DFCS_PUSHED = 0x200 };

class TCanvas {
public:
    // Paints with Painter; system colours and the base font come from Control.
    TCanvas(QPainter &Painter, QWidget &Control);

    TBrush Brush;
    TPen Pen;
    TCanvasFont Font;

    // Fills Rect with the brush colour.
    void FillRect(const TRect &Rect);
    // Outlines (X1, Y1)..(X2, Y2) with the pen and fills the inside with the brush (unless clear).
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect &Rect) { Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom); }
    // Draws Text inside Rect in the font; honours DT_CENTER, DT_VCENTER and DT_SINGLELINE. No
    // prefix character is ever processed.
    void DrawText(const QString &Text, const TRect &Rect, uint32_t Format);

    QColor ColorOf(TColor Color) const;
    QPainter &Painter() const { return FPainter; }
    QWidget &Control() const { return FControl; }

private:
    QPainter &FPainter;
    QWidget &FControl;
};

// Draws a frame control filling Rect with the widget style; only DFC_BUTTON with
// DFCS_BUTTONPUSH (optionally DFCS_PUSHED) is known. False for anything else.
bool DrawFrameControl(TCanvas &Canvas, const TRect &Rect, uint32_t Kind, uint32_t State);
