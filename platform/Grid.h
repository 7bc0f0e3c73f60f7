// The grid control of the component library: a fixed-size grid of cells with fixed rows, grid
// lines, a current cell moved through a selection test, per-cell painting and key navigation.
#pragma once

#include "platform/Canvas.h"
#include "platform/Colors.h"
#include "platform/Input.h"
#include "platform/PopupMenu.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>

// Virtual-key codes of the cursor keys.
inline constexpr uint16_t VK_LEFT = 37;
inline constexpr uint16_t VK_UP = 38;
inline constexpr uint16_t VK_RIGHT = 39;
inline constexpr uint16_t VK_DOWN = 40;

enum TGridOption : uint8_t {
    goFixedVertLine = 0,
    goFixedHorzLine = 1,
    goVertLine = 2,
    goHorzLine = 3,
    goDrawFocusSelected = 4
};
using TGridOptions = uint16_t; // bit n stands for the option of ordinal n
inline constexpr TGridOptions GridOption(TGridOption Option) {
    return static_cast<TGridOptions>(1u << Option);
}

enum TGridDrawStateFlag : uint8_t { gdSelected = 0x01, gdFocused = 0x02, gdFixed = 0x04 };
using TGridDrawState = uint8_t;

class TCustomGrid : public QWidget {
public:
    explicit TCustomGrid(QWidget *Parent = nullptr);
    ~TCustomGrid() override;

    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    bool HasOption(TGridOption Option) const { return (FOptions & GridOption(Option)) != 0; }
    // Whether the grid fills each cell and sets the canvas colours before PaintCell runs.
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value);

    // Background of the normal cells and of the area outside the cells.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // The current cell.
    int Col() const { return FCol; }
    int Row() const { return FRow; }

    // The rectangle of a cell in client coordinates, without the grid lines around it.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under the client point; false outside all cells.
    bool MouseToCell(int X, int Y, int &ACol, int &ARow) const;

    // The menu that a right click, the Menu key or Shift+F10 opens when its AutoPopup is set:
    // at the pointer for a click, over the current cell from the keyboard.
    TPopupMenu *PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu *Value) { FPopupMenu = Value; }

    // Raised by Click(), with the grid as sender.
    std::function<void(QObject *Sender)> OnClick;

protected:
    // Whether the current cell may move to the cell; asked before every move.
    virtual bool CanSelectCell(int ACol, int ARow);
    // Paints one cell on Canvas(); with default drawing the cell is already filled.
    virtual void PaintCell(int ACol, int ARow, TRect ARect, TGridDrawState AState);
    // The click notification: after a press and release on a normal cell and at the end of each
    // keyboard navigation step. Raises OnClick.
    virtual void Click();
    // Key-down hook with the virtual-key code; a handler may change Key, 0 swallows it. The
    // grid's own part moves the current cell one column or row with the cursor keys.
    virtual void KeyDown(uint16_t &Key, TShiftState Shift);
    // Size-change hook, called with the new client size. The grid itself needs nothing.
    virtual void WMSize(int ClientWidth, int ClientHeight);

    // Moves the current cell when CanSelectCell accepts it, without scrolling. Raises no click.
    // True when the cell was accepted.
    bool MoveCurrent(int ACol, int ARow);
    // The canvas of the paint in progress; nullptr outside painting.
    TCanvas *Canvas() const { return FCanvas; }

    void paintEvent(QPaintEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;

private:
    void DrawLines(TCanvas &C);

    int FColCount = 5;
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    TGridOptions FOptions;
    bool FDefaultDrawing = true;
    TColor FColor = clWindow;
    int FCol = 1;
    int FRow = 1;
    bool FClickPending = false;
    TCanvas *FCanvas = nullptr;
    QPointer<TPopupMenu> FPopupMenu;
};
