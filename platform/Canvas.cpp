#include "platform/Canvas.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

void InflateRect(TRect &Rect, int Dx, int Dy) {
    Rect.Left -= Dx;
    Rect.Right += Dx;
    Rect.Top -= Dy;
    Rect.Bottom += Dy;
}

namespace {
QRect ToQRect(const TRect &R) {
    return QRect(R.Left, R.Top, R.Width(), R.Height());
}
} // namespace

TCanvas::TCanvas(QPainter &Painter, QWidget &Control) : FPainter(Painter), FControl(Control) {}

QColor TCanvas::ColorOf(TColor Color) const {
    return ColorToQColor(Color, FControl.palette());
}

void TCanvas::FillRect(const TRect &Rect) {
    if (Rect.Width() <= 0 || Rect.Height() <= 0)
        return;
    FPainter.fillRect(ToQRect(Rect), ColorOf(Brush.Color));
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (X2 <= X1 || Y2 <= Y1)
        return;
    if (Brush.Style == bsSolid)
        FPainter.fillRect(QRect(X1, Y1, X2 - X1, Y2 - Y1), ColorOf(Brush.Color));
    // The outline runs along the outermost pixels X1 .. X2 - 1 and Y1 .. Y2 - 1; a wider pen
    // grows about that line, its extra pixels going outward first.
    const int W = Pen.Width < 1 ? 1 : Pen.Width;
    const int Out = W / 2;
    const QColor PenColor = ColorOf(Pen.Color);
    const int L = X1 - Out, T = Y1 - Out, R = X2 - 1 + Out, B = Y2 - 1 + Out; // inclusive
    const int Span = R - L + 1, Tall = B - T + 1;
    FPainter.fillRect(QRect(L, T, Span, W), PenColor);
    FPainter.fillRect(QRect(L, B - W + 1, Span, W), PenColor);
    FPainter.fillRect(QRect(L, T, W, Tall), PenColor);
    FPainter.fillRect(QRect(R - W + 1, T, W, Tall), PenColor);
}

void TCanvas::DrawText(const QString &Text, const TRect &Rect, uint32_t Format) {
    QFont F = FControl.font();
    F.setBold((Font.Style & fsBold) != 0);
    F.setItalic((Font.Style & fsItalic) != 0);
    F.setUnderline((Font.Style & fsUnderline) != 0);
    F.setStrikeOut((Font.Style & fsStrikeOut) != 0);
    // Setting a font makes the painter look its glyphs up again; the cells of a grid mostly
    // keep the font of the cell before.
    if (FPainter.font() != F)
        FPainter.setFont(F);
    FPainter.setPen(ColorOf(Font.Color));
    // A solid brush paints behind the glyphs, a clear one leaves the background.
    FPainter.setBackgroundMode(Brush.Style == bsSolid ? Qt::OpaqueMode : Qt::TransparentMode);
    FPainter.setBackground(ColorOf(Brush.Color));
    int Flags = 0;
    Flags |= (Format & DT_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    if (Format & DT_SINGLELINE)
        Flags |= ((Format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop) | Qt::TextSingleLine;
    else
        Flags |= Qt::AlignTop | Qt::TextWordWrap;
    FPainter.drawText(ToQRect(Rect), Flags, Text);
}

bool DrawFrameControl(TCanvas &Canvas, const TRect &Rect, uint32_t Kind, uint32_t State) {
    if (Kind != DFC_BUTTON || (State & 0x1F) != DFCS_BUTTONPUSH)
        return false;
    QWidget &W = Canvas.Control();
    QStyleOptionButton Option;
    Option.initFrom(&W);
    Option.rect = ToQRect(Rect);
    Option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (State & DFCS_PUSHED)
        Option.state |= QStyle::State_Sunken | QStyle::State_On;
    else
        Option.state |= QStyle::State_Raised;
    W.style()->drawControl(QStyle::CE_PushButtonBevel, &Option, &Canvas.Painter(), &W);
    return true;
}
