/*
 * A widget that shows a grid of equally sized cells, with leading fixed columns and rows and one
 * current cell outside them. The setters clamp their values so that at least one ordinary column
 * and row remain, move the current cell if it would fall outside these, and schedule a repaint.
 * Arrow keys and left presses both move the current cell through MoveCurrent, and then end in
 * Click, for the mouse on release. CellRect gives the geometry to painting and the context menu,
 * and MouseToCell turns it round for the mouse. Painting lays down the background, the lines and
 * then the cells, each handed to PaintCell.
 */
#include "platform/Grid.h"

#include "platform/Dialogs.h"
#include "platform/PopupMenu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <exception>

namespace {

// Virtual-key code of a Qt key, for the keys the key-down hook deals with; 0 for others.
uint16_t VirtualKeyOf(int Key) {
    switch (Key) {
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    default:
        if ((Key >= Qt::Key_0 && Key <= Qt::Key_9) || (Key >= Qt::Key_A && Key <= Qt::Key_Z))
            return static_cast<uint16_t>(Key); // the same codes as ASCII
        return 0;
    }
}

// Other modifiers, such as Meta or the keypad flag, are dropped, so a digit from the keypad
// arrives with the same state as one from the main row.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Modifiers) {
    TShiftState Shift;
    if (Modifiers & Qt::ShiftModifier)
        Shift |= ssShift;
    if (Modifiers & Qt::AltModifier)
        Shift |= ssAlt;
    if (Modifiers & Qt::ControlModifier)
        Shift |= ssCtrl;
    return Shift;
}

} // namespace

TCustomGrid::TCustomGrid(QWidget *Parent)
    : QWidget(Parent), FOptions(GridOption(goFixedVertLine) | GridOption(goFixedHorzLine) |
                                GridOption(goVertLine) | GridOption(goHorzLine)) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt does not clear the background before painting with this set, so paintEvent has to cover
    // the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::SetColCount(int Value) {
    Value = std::max(Value, 1);
    if (Value == FColCount)
        return;
    FColCount = Value;
    // The fixed count goes first: it has to lie below FColCount before it serves as the lower
    // bound of the clamp, which is undefined when the bounds cross. From 5 columns with 2 fixed
    // and column 4 current, a count of 2 leaves 1 fixed and column 1 current. Neither
    // CanSelectCell nor Click is called for such a move.
    FFixedCols = std::min(FFixedCols, FColCount - 1);
    FCol = std::clamp(FCol, FFixedCols, FColCount - 1);
    update();
}

void TCustomGrid::SetRowCount(int Value) {
    Value = std::max(Value, 1);
    if (Value == FRowCount)
        return;
    FRowCount = Value;
    FFixedRows = std::min(FFixedRows, FRowCount - 1);
    FRow = std::clamp(FRow, FFixedRows, FRowCount - 1);
    update();
}

void TCustomGrid::SetFixedCols(int Value) {
    // One ordinary column has to remain for the current cell: with 4 columns a request for 9 fixed
    // ones gives 3, and column 3 becomes current.
    Value = std::clamp(Value, 0, FColCount - 1);
    if (Value == FFixedCols)
        return;
    FFixedCols = Value;
    FCol = std::max(FCol, FFixedCols);
    update();
}

void TCustomGrid::SetFixedRows(int Value) {
    Value = std::clamp(Value, 0, FRowCount - 1);
    if (Value == FFixedRows)
        return;
    FFixedRows = Value;
    FRow = std::max(FRow, FFixedRows);
    update();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
    Value = std::max(Value, 0);
    if (Value == FDefaultColWidth)
        return;
    FDefaultColWidth = Value;
    update();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
    Value = std::max(Value, 0);
    if (Value == FDefaultRowHeight)
        return;
    FDefaultRowHeight = Value;
    update();
}

void TCustomGrid::SetGridLineWidth(int Value) {
    Value = std::max(Value, 0);
    if (Value == FGridLineWidth)
        return;
    FGridLineWidth = Value;
    update();
}

void TCustomGrid::SetOptions(TGridOptions Value) {
    if (Value == FOptions)
        return;
    FOptions = Value;
    update();
}

void TCustomGrid::SetDefaultDrawing(bool Value) {
    if (Value == FDefaultDrawing)
        return;
    FDefaultDrawing = Value;
    update();
}

void TCustomGrid::SetColor(TColor Value) {
    if (Value == FColor)
        return;
    FColor = Value;
    update();
}

// Right and Bottom lie just past the cell, where its grid line begins. With columns 64 wide and
// lines of 1, column 2 spans 130 to 194, its line is at 194 and column 3 starts at 195. The
// indices are not checked.
TRect TCustomGrid::CellRect(int ACol, int ARow) const {
    TRect R;
    R.Left = ACol * (FDefaultColWidth + FGridLineWidth);
    R.Top = ARow * (FDefaultRowHeight + FGridLineWidth);
    R.Right = R.Left + FDefaultColWidth;
    R.Bottom = R.Top + FDefaultRowHeight;
    return R;
}

// A grid line counts to the cell on its left or above: with a step of 65, x = 194 gives column 2.
// Fixed cells are found too, so callers sort them out. ACol and ARow keep their values when the
// answer is false.
bool TCustomGrid::MouseToCell(int X, int Y, int &ACol, int &ARow) const {
    const int StepX = FDefaultColWidth + FGridLineWidth;
    const int StepY = FDefaultRowHeight + FGridLineWidth;
    // Integer division rounds towards zero, so a slightly negative position would otherwise land
    // in cell 0; a step of 0, from zero-sized cells without lines, would divide by zero.
    if (X < 0 || Y < 0 || StepX <= 0 || StepY <= 0)
        return false;
    const int C = X / StepX, R = Y / StepY;
    if (C >= FColCount || R >= FRowCount)
        return false;
    ACol = C;
    ARow = R;
    return true;
}

// MoveCurrent asks this after its range check, so the cell is an ordinary one inside the grid;
// false keeps the current cell where it is.
bool TCustomGrid::CanSelectCell(int, int) {
    return true;
}

void TCustomGrid::PaintCell(int, int, TRect, TGridDrawState) {}

void TCustomGrid::Click() {
    if (OnClick)
        OnClick(this);
}

void TCustomGrid::WMSize(int, int) {}

// Answers false and changes nothing for a fixed, outside or refused cell. The cell that is already
// current is accepted again. Click is left to the callers, since key and mouse send it at
// different moments.
bool TCustomGrid::MoveCurrent(int ACol, int ARow) {
    if (ACol < FFixedCols || ACol >= FColCount || ARow < FFixedRows || ARow >= FRowCount)
        return false;
    if (!CanSelectCell(ACol, ARow))
        return false;
    FCol = ACol;
    FRow = ARow;
    update();
    return true;
}

void TCustomGrid::KeyDown(uint16_t &Key, TShiftState) {
    int NewCol = FCol, NewRow = FRow;
    switch (Key) {
    case VK_LEFT:
        --NewCol;
        break;
    case VK_RIGHT:
        ++NewCol;
        break;
    case VK_UP:
        --NewRow;
        break;
    case VK_DOWN:
        ++NewRow;
        break;
    // Other translated keys, such as Page Up or Enter, also arrive here and move nothing.
    default:
        return;
    }
    NewCol = std::clamp(NewCol, FFixedCols, FColCount - 1);
    NewRow = std::clamp(NewRow, FFixedRows, FRowCount - 1);
    // At the edge the clamp brings the step back to the current cell, and no click is sent.
    if (NewCol == FCol && NewRow == FRow)
        return;
    // A navigation step ends in the click notification whether or not the target was accepted.
    MoveCurrent(NewCol, NewRow);
    Click();
}

void TCustomGrid::keyPressEvent(QKeyEvent *Event) {
    // Shift+F10 asks for the context menu as the Menu key does (which the platform turns into
    // the request itself).
    if (Event->key() == Qt::Key_F10 && Event->modifiers() == Qt::ShiftModifier) {
        const TRect R = CellRect(FCol, FRow);
        const QPoint Centre((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        QContextMenuEvent Request(QContextMenuEvent::Keyboard, Centre, mapToGlobal(Centre),
                                  Event->modifiers());
        contextMenuEvent(&Request);
        // Without a menu to show, contextMenuEvent ignores the request, and F10 goes on as a key
        // without a code, to the base class.
        if (Request.isAccepted()) {
            Event->accept();
            return;
        }
    }
    uint16_t Key = VirtualKeyOf(Event->key());
    if (Key == 0) {
        QWidget::keyPressEvent(Event);
        return;
    }
    const TShiftState Shift = ShiftStateOf(Event->modifiers());
    Guarded([&] { KeyDown(Key, Shift); });
    // Accepted even if KeyDown had no use for the key, so that a translated key such as Escape
    // does not go on to the parent widget.
    Event->accept();
}

void TCustomGrid::mousePressEvent(QMouseEvent *Event) {
    // A press of another button while the left one is held also cancels the pending click.
    FClickPending = false;
    if (Event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(Event);
        return;
    }
    const QPoint P = Event->position().toPoint();
    int C = 0, R = 0;
    if (!MouseToCell(P.x(), P.y(), C, R) || C < FFixedCols || R < FFixedRows)
        return;
    // Set before the move and whatever its outcome: a cell that CanSelectCell refuses still gets
    // its click on release.
    FClickPending = true;
    Guarded([&] { MoveCurrent(C, R); });
}

void TCustomGrid::mouseReleaseEvent(QMouseEvent *Event) {
    if (Event->button() != Qt::LeftButton || !FClickPending) {
        QWidget::mouseReleaseEvent(Event);
        return;
    }
    FClickPending = false;
    // The release may be over another cell than the press; outside the widget it sends no click.
    if (rect().contains(Event->position().toPoint()))
        Guarded([&] { Click(); });
}

void TCustomGrid::resizeEvent(QResizeEvent *Event) {
    QWidget::resizeEvent(Event);
    Guarded([&] { WMSize(Event->size().width(), Event->size().height()); });
}

void TCustomGrid::contextMenuEvent(QContextMenuEvent *Event) {
    if (!FPopupMenu || !FPopupMenu->AutoPopup) {
        // An ignored request goes on to the parent widget, which may have a menu of its own.
        Event->ignore();
        return;
    }
    // From the keyboard the menu belongs to the current cell, wherever the pointer is.
    QPoint At = Event->pos();
    if (Event->reason() != QContextMenuEvent::Mouse) {
        const TRect R = CellRect(FCol, FRow);
        At = QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    FPopupMenu->PopupComponent = this;
    const QPoint Screen = mapToGlobal(At);
    FPopupMenu->Popup(Screen.x(), Screen.y());
    Event->accept();
}

void TCustomGrid::DrawLines(TCanvas &C) {
    if (FGridLineWidth <= 0)
        return;
    const int W = FGridLineWidth;
    // Includes the line below the last fixed row: one fixed row of 24 with lines of 1 gives 25,
    // where the ordinary cells begin.
    const int FixedBottom = FFixedRows * (FDefaultRowHeight + W);
    const int FixedRight = FFixedCols * (FDefaultColWidth + W);
    const int Right = FColCount * (FDefaultColWidth + W);
    const int Bottom = FRowCount * (FDefaultRowHeight + W);
    const QColor FixedLine = C.ColorOf(clBlack);
    const QColor CellLine = C.ColorOf(clSilver);
    QPainter &P = C.Painter();
    // Vertical lines to the right of each column: through the fixed rows and the fixed columns
    // with the fixed-line options, through the other cells with the cell-line options.
    for (int Col = 0; Col < FColCount; ++Col) {
        const int X = CellRect(Col, 0).Right;
        const bool FixedCol = Col < FFixedCols;
        // The stretch through the fixed rows is drawn for ordinary columns as well, so header
        // cells are parted by fixed lines even where goVertLine is off.
        if (HasOption(goFixedVertLine) && FixedBottom > 0)
            P.fillRect(QRect(X, 0, W, FixedBottom), FixedLine);
        if (Bottom > FixedBottom) {
            if (FixedCol ? HasOption(goFixedVertLine) : HasOption(goVertLine))
                P.fillRect(QRect(X, FixedBottom, W, Bottom - FixedBottom),
                           FixedCol ? FixedLine : CellLine);
        }
    }
    // Horizontal lines below each row, likewise.
    for (int Row = 0; Row < FRowCount; ++Row) {
        const int Y = CellRect(0, Row).Bottom;
        const bool FixedRow = Row < FFixedRows;
        if (HasOption(goFixedHorzLine) && FixedRight > 0)
            P.fillRect(QRect(0, Y, FixedRight, W), FixedLine);
        if (Right > FixedRight) {
            if (FixedRow ? HasOption(goFixedHorzLine) : HasOption(goHorzLine))
                P.fillRect(QRect(FixedRight, Y, Right - FixedRight, W),
                           FixedRow ? FixedLine : CellLine);
        }
    }
}

void TCustomGrid::paintEvent(QPaintEvent *) {
    QPainter Painter(this);
    TCanvas C(Painter, *this);
    // PaintCell is passed no canvas; FCanvas gives it this one, which lives on the stack and so is
    // valid just until this function ends.
    FCanvas = &C;
    Painter.fillRect(rect(), C.ColorOf(FColor));
    DrawLines(C);
    const bool Focused = hasFocus();
    for (int Row = 0; Row < FRowCount; ++Row) {
        for (int Col = 0; Col < FColCount; ++Col) {
            const TRect R = CellRect(Col, Row);
            TGridDrawState State = 0;
            const bool Fixed = Col < FFixedCols || Row < FFixedRows;
            if (Fixed)
                State |= gdFixed;
            else if (Col == FCol && Row == FRow) {
                State |= gdSelected;
                if (Focused)
                    State |= gdFocused;
            }
            // Set afresh for each cell, so that what PaintCell changed for one does not carry over
            // to the next.
            C.Pen = TPen();
            C.Brush = TBrush{FColor, bsSolid};
            C.Font = TCanvasFont{clWindowText, 0}; // the text of the normal cells
            // Without default drawing the cell keeps the widget's background, and PaintCell starts
            // with the normal colours even for fixed and selected cells.
            if (FDefaultDrawing) {
                if (Fixed) {
                    C.Brush.Color = clBtnFace;
                    C.Font.Color = clBtnText;
                } else if ((State & gdSelected) &&
                           (!(State & gdFocused) || HasOption(goDrawFocusSelected))) {
                    // The current cell is highlighted while the grid lacks the focus; with the
                    // focus it takes goDrawFocusSelected, else it keeps the normal colours and
                    // PaintCell can tell it by its state.
                    C.Brush.Color = clHighlight;
                    C.Font.Color = clHighlightText;
                }
                C.FillRect(R);
            }
            try {
                PaintCell(Col, Row, R, State);
            } catch (const std::exception &) {
                // Swallows any error of the per-cell paint hook (a subclass's drawing of one
                // cell). Painting runs inside Qt's paint event, where an error must not unwind
                // and a message box would re-enter the paint: the cell stays as the default
                // drawing left it, and the other cells still paint.
            }
        }
    }
    FCanvas = nullptr;
}
