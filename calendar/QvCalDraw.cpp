// TQvCalendar: painting the cells in the three draw styles, and the look properties.
#include "calendar/QvCal.h"

#include "platform/Clock.h"

#include <optional>

void TQvCalendar::SetDrawStyle(TCalendarDrawStyle Value) {
    if (Value == FDrawStyle)
        return;
    FDrawStyle = Value;
    SetDefaultDrawing(Value != cdsButtons);
    update();
}

void TQvCalendar::SetSaturdayAsSunday(bool Value) {
    if (Value == FSaturdayAsSunday)
        return;
    FSaturdayAsSunday = Value;
    update();
}

void TQvCalendar::SetBackgroundColors(const TCalendarColors *Value) {
    if (Value)
        FBackgroundColors->Assign(*Value);
    update();
}

void TQvCalendar::SetTextColors(const TCalendarColors *Value) {
    if (Value)
        FTextColors->Assign(*Value);
    update();
}

void TQvCalendar::DrawButton(TCanvas &Canvas, TRect Rect, bool Pressed) {
    DrawFrameControl(Canvas, Rect, DFC_BUTTON,
                     Pressed ? DFCS_BUTTONPUSH | DFCS_PUSHED : DFCS_BUTTONPUSH);
}

void TQvCalendar::PaintCell(int ACol, int ARow, TRect ARect, TGridDrawState) {
    TCanvas &C = *Canvas();
    const QString S = CellText(ACol, ARow);
    C.Font.Style = 0;
    if (FDrawStyle != cdsMonoGrid) {
        const TCalendarColors &Bg = *FBackgroundColors;
        const TCalendarColors &Tx = *FTextColors;
        auto Use = [&C](TColor Background, TColor Text) {
            C.Brush.Color = Background;
            C.Font.Color = Text;
        };

        // The column's weekday, 1 = Sunday .. 7 = Saturday.
        int V = FStartOfWeek + ACol + 1;
        if (V > 7)
            V -= 7;
        const bool WeekendColumn = V == 1 || (V == 7 && FSaturdayAsSunday);

        int N = 0;
        std::optional<TDateTime> D;
        if (!S.isEmpty() && ARow > 0) {
            bool Ok = false;
            const int Value = S.toInt(&Ok);
            if (Ok) {
                N = Value;
                TDateTime T = 0;
                if (N > 0 && TryEncodeDate(Year(), Month(), N, T))
                    D = T;
            }
        }
        const bool IsToday = D && DateOf(*D) == DateOf(Now());
        const bool IsCurrent = ACol == Col() && ARow == Row();

        Use(Bg.Standard, Tx.Standard);
        C.Font.Style = 0;
        bool Colourable = true;
        if (ARow == 0 || FDrawStyle == cdsButtons) {
            C.Font.Color = WeekendColumn ? Tx.Weekend : Tx.Headers;
            C.Brush.Color = Bg.Headers;
            C.Font.Style = (ARow == 0 || IsToday) ? fsBold : 0;
            ARect.Bottom += 1; // over the line below the cell
            const bool Pressed = ARow > 0 && IsCurrent;
            DrawButton(C, ARect, Pressed);
            if (Pressed) {
                C.Pen.Color = Bg.Selected;
                InflateRect(ARect, -1, -1);
                C.Rectangle(ARect);
            }
            Colourable = false;
        }

        if (Colourable && IsCurrent) {
            if (FCalendarOptions.Contains(coFrameSelection)) {
                InflateRect(ARect, -1, -1);
                Use(Bg.Standard, Tx.Standard);
                C.Pen.Width = 2;
                C.Pen.Color = Bg.Selected;
                C.Rectangle(ARect.Left, ARect.Top, ARect.Right + 1, ARect.Bottom + 1);
                InflateRect(ARect, -1, -1);
            } else {
                Use(Bg.Selected, Tx.Selected);
                Colourable = false;
            }
        }

        // Day colours, each rule overriding the ones before it.
        if (WeekendColumn && Colourable && N > 0)
            Use(Bg.Weekend, Tx.Weekend);
        if (IsToday) {
            C.Font.Style = fsBold;
            if (Colourable)
                Use(Bg.Today, Tx.Today);
        }
        if (N > 0 && N <= 31) {
            FHolidays[N] = FCalendarOptions.Contains(coCalcHolidays) && D
                               ? HolidayCodeOf(FGermanState, *D)
                               : 0;
            if (FHolidays[N] > 0) {
                C.Font.Style = fsBold;
                if (Colourable)
                    Use(Bg.Holiday, Tx.Holiday);
            }
        }
        if (Colourable && FCalendarOptions.Contains(coShowMarks) && N > 0 && Marks(N))
            Use(Bg.Marked, Tx.Marked);

        if (FDrawStyle != cdsButtons && ARow > 0)
            C.FillRect(ARect);
    }
    C.Brush.Style = bsClear;
    C.DrawText(S, ARect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    C.Brush.Style = bsSolid;
}
