// TQvCalendar: painting the cells in the three draw styles, and the look properties.
#include "calendar/QvCal.h"

#include "platform/Clock.h"

#include <optional>

// Paints one calendar cell at a time and holds the setters for its look. PaintCell takes the
// cell's text, PaintedCellKind turns it into facts about the day, CellLook turns those into
// colours, weight and face, and DrawCellFace puts them on the canvas before the text goes on top.
// The setters here only store their value and call update(), so a change shows at the next paint.
// Painting also fills FHolidays, so it is not free of side effects.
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
    // Null changes no colour; the calendar is still asked to repaint.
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

// Depends on its arguments alone. The order of the rules is the precedence: a marked public
// holiday on a Sunday takes the weekend, then the holiday, then the marked colours, and stays bold
// from the holiday rule.
TCellLook CellLook(TCalendarDrawStyle Style, bool FrameSelection, const TCellKind &Kind,
                   const TCalendarColors &Bg, const TCalendarColors &Tx) {
    TCellLook Look{.Background = Bg.Standard, .Text = Tx.Standard, .Frame = Bg.Selected};
    auto Use = [&Look](TColor Background, TColor Text) {
        Look.Background = Background;
        Look.Text = Text;
    };
    // Whether the day's colours apply: not to buttons, nor to the selected day without a frame.
    bool Colourable = true;
    if (Kind.Header || Style == cdsButtons) {
        Use(Bg.Headers, Kind.WeekendColumn ? Tx.Weekend : Tx.Headers);
        Look.Bold = Kind.Header || Kind.Today;
        Look.Face = !Kind.Header && Kind.Current ? cfPressedButton : cfButton;
        Colourable = false;
    } else if (Kind.Current) {
        // With a frame Colourable stays true, so the day's own colours fill the inside. Without
        // one the selection colours win, and today or a holiday shows only in bold.
        if (FrameSelection) {
            Look.Face = cfFramed;
        } else {
            Use(Bg.Selected, Tx.Selected);
            Colourable = false;
        }
    }

    // Day colours, each rule overriding the ones before it.
    if (Kind.WeekendColumn && Colourable && Kind.Day)
        Use(Bg.Weekend, Tx.Weekend);
    if (Kind.Today) {
        Look.Bold = true;
        if (Colourable)
            Use(Bg.Today, Tx.Today);
    }
    if (Kind.Holiday) {
        Look.Bold = true;
        if (Colourable)
            Use(Bg.Holiday, Tx.Holiday);
    }
    if (Colourable && Kind.Marked)
        Use(Bg.Marked, Tx.Marked);
    return Look;
}

// Reads the day number back from the cell's text; a header, a blank cell or text that is no number
// leaves N at 0 and the day flags false.
TCellKind TQvCalendar::PaintedCellKind(int ACol, int ARow, const QString &Text) {
    TCellKind Kind;
    Kind.Header = ARow == 0;
    // The column's weekday, 1 = Sunday .. 7 = Saturday.
    int V = FStartOfWeek + ACol + 1;
    // A week starting on Monday (1) gives column 6 the sum 8, which wraps to 1, Sunday.
    if (V > 7)
        V -= 7;
    Kind.WeekendColumn = V == 1 || (V == 7 && FSaturdayAsSunday);

    int N = 0;
    std::optional<TDateTime> D;
    if (!Text.isEmpty() && ARow > 0) {
        bool Ok = false;
        const int Value = Text.toInt(&Ok);
        if (Ok) {
            N = Value;
            TDateTime T = 0;
            if (N > 0 && TryEncodeDate(Year(), Month(), N, T))
                D = T;
        }
    }
    Kind.Day = N > 0;
    Kind.Today = D && DateOf(*D) == DateOf(Now());
    Kind.Current = ACol == Col() && ARow == Row();
    // The day's holiday code is written here, while painting: Holidays gives the codes of the
    // days as last painted, recomputed for every painted day, and nothing else computes them.
    if (N > 0 && N <= 31) {
        FHolidays[N] =
            FCalendarOptions.Contains(coCalcHolidays) && D ? HolidayCodeOf(FGermanState, *D) : 0;
        // Only public holidays have positive codes; named days have negative ones, which are
        // stored but not highlighted.
        Kind.Holiday = FHolidays[N] > 0;
    }
    Kind.Marked = FCalendarOptions.Contains(coShowMarks) && N > 0 && Marks(N);
    return Kind;
}

// Changes Rect for the caller too: PaintCell centres the text in what is left of it.
void TQvCalendar::DrawCellFace(TCanvas &C, TRect &Rect, const TCellLook &Look) {
    C.Font.Color = Look.Text;
    C.Font.Style = Look.Bold ? fsBold : 0;
    C.Brush.Color = Look.Background;
    switch (Look.Face) {
    case cfButton:
    case cfPressedButton:
        Rect.Bottom += 1; // over the line below the cell
        DrawButton(C, Rect, Look.Face == cfPressedButton);
        if (Look.Face == cfPressedButton) {
            C.Pen.Color = Look.Frame;
            InflateRect(Rect, -1, -1);
            C.Rectangle(Rect);
        }
        break;
    case cfFramed:
        // A 2-pixel frame around an inside of the day's colours.
        InflateRect(Rect, -1, -1);
        C.Brush.Color = FBackgroundColors->Standard;
        C.Pen.Width = 2;
        C.Pen.Color = Look.Frame;
        C.Rectangle(Rect.Left, Rect.Top, Rect.Right + 1, Rect.Bottom + 1);
        InflateRect(Rect, -1, -1);
        C.Brush.Color = Look.Background;
        C.FillRect(Rect);
        break;
    case cfFilled:
        C.FillRect(Rect);
        break;
    }
}

void TQvCalendar::PaintCell(int ACol, int ARow, TRect ARect, TGridDrawState) {
    TCanvas &C = *Canvas();
    const QString S = CellText(ACol, ARow);
    C.Font.Style = 0;
    if (FDrawStyle != cdsMonoGrid) {
        const TCellLook Look =
            CellLook(FDrawStyle, FCalendarOptions.Contains(coFrameSelection),
                     PaintedCellKind(ACol, ARow, S), *FBackgroundColors, *FTextColors);
        DrawCellFace(C, ARect, Look);
    }
    // A clear brush keeps the text from painting over the face; the solid one is put back for
    // later fills.
    C.Brush.Style = bsClear;
    C.DrawText(S, ARect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    C.Brush.Style = bsSolid;
}
