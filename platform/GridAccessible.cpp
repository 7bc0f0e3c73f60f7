/*
 * Presents a TCustomGrid to Qt's accessibility layer as a table with one child per cell, fixed
 * cells included. Requests by index, by row and column or by screen point end in child(), which
 * makes a cell's interface on first demand and remembers its id in FCells. A cell stores only its
 * position and asks the table for its texts and selection, so a class that overrides those virtual
 * methods changes what the cells report. NotifySelection has to be called after the chosen cell
 * has changed; nothing here watches the grid for it.
 */
#include "platform/GridAccessible.h"

#include <QPointer>

namespace {
// One cell of the grid. It has no object of its own and reaches the grid through the table.
class TGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    // Column comes before row here, as in the grid's own methods, whereas cellAt of the Qt table
    // interface takes the row first.
    TGridCellAccessible(const TGridAccessible *Table, int ACol, int ARow)
        : FTable(Table), FGrid(Table->Grid()), FCol(ACol), FRow(ARow) {}

    // A screen reader may keep a cell after the grid has shrunk or gone: the cell of column 4
    // turns invalid once ColCount() is 4. Negative positions need no test, since child() makes
    // none.
    bool isValid() const override {
        return FGrid && FCol < FGrid->ColCount() && FRow < FGrid->RowCount();
    }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override { return const_cast<TGridAccessible *>(FTable); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text T) const override {
        if (!isValid())
            return QString();
        if (T == QAccessible::Name)
            return FTable->CellName(FCol, FRow);
        if (T == QAccessible::Description)
            return FTable->CellDescription(FCol, FRow);
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    // CellRect answers in client coordinates, while accessibility works in screen coordinates, so
    // the corner is mapped and the size taken over.
    QRect rect() const override {
        if (!FGrid)
            return QRect();
        const TRect R = FGrid->CellRect(FCol, FRow);
        return QRect(FGrid->mapToGlobal(QPoint(R.Left, R.Top)), QSize(R.Width(), R.Height()));
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State S;
        if (!isValid()) {
            S.invalid = true;
            return S;
        }
        S.invisible = !FGrid->isVisible();
        // Cells in the fixed rows are headers: with one fixed row, row 0 is not selectable and row
        // 1 is. Fixed columns make no difference here.
        S.selectable = FRow >= FGrid->FixedRows();
        S.focusable = S.selectable;
        if (FTable->CellSelected(FCol, FRow)) {
            S.selected = true;
            // Keyboard focus belongs to the grid widget, so a cell counts as focused only while it
            // is the chosen one and the grid has the focus.
            S.focused = FGrid->hasFocus();
        }
        return S;
    }

    void *interface_cast(QAccessible::InterfaceType Type) override {
        // The cast matters because the result is a bare void pointer: with two base classes the
        // table cell part lies at another address than the object's start.
        return Type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }
    bool isSelected() const override { return isValid() && FTable->CellSelected(FCol, FRow); }
    // The headers are the fixed cells above this one in its column. With two fixed rows, a cell in
    // row 5 gets rows 0 and 1, the one in row 1 gets row 0, and the one in row 0 gets none.
    QList<QAccessibleInterface *> columnHeaderCells() const override {
        QList<QAccessibleInterface *> Headers;
        if (isValid())
            for (int Row = 0; Row < FGrid->FixedRows() && Row < FRow; ++Row)
                Headers << FTable->cellAt(Row, FCol);
        return Headers;
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return FCol; }
    int rowIndex() const override { return FRow; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    // The table owns its cells' interfaces, so it outlives them.
    const TGridAccessible *FTable;
    // Becomes null when the grid is destroyed, which is what isValid() and rect() test.
    QPointer<TCustomGrid> FGrid;
    int FCol;
    int FRow;
};
} // namespace

TGridAccessible::TGridAccessible(TCustomGrid *Grid) : QAccessibleWidget(Grid, QAccessible::Table) {}

// The cells were handed to Qt's registry, which holds them by id, so they are deleted through it.
// They point back to this table and must not outlive it.
TGridAccessible::~TGridAccessible() {
    for (QAccessible::Id Id : std::as_const(FCells))
        QAccessible::deleteAccessibleInterface(Id);
}

// The cast holds because the constructor accepts nothing but a TCustomGrid.
TCustomGrid *TGridAccessible::Grid() const {
    return static_cast<TCustomGrid *>(widget());
}

QAccessible::Role TGridAccessible::role() const {
    return QAccessible::Table;
}

int TGridAccessible::childCount() const {
    return Grid()->ColCount() * Grid()->RowCount();
}

// Splits the row-by-row index: with 5 columns, index 7 is column 2 (7 % 5) of row 1 (7 / 5). An
// index out of range gives nullptr.
QAccessibleInterface *TGridAccessible::child(int Index) const {
    if (Index < 0 || Index >= childCount())
        return nullptr;
    if (const auto It = FCells.constFind(Index); It != FCells.constEnd())
        return QAccessible::accessibleInterface(*It);
    const int Cols = Grid()->ColCount();
    auto *Cell = new TGridCellAccessible(this, Index % Cols, Index / Cols);
    // Registering passes ownership to Qt and yields the id under which later calls find the same
    // interface again.
    FCells.insert(Index, QAccessible::registerAccessibleInterface(Cell));
    return Cell;
}

// Searches only the cells made so far, which is enough because a caller can only hold one that
// child() has returned.
int TGridAccessible::indexOfChild(const QAccessibleInterface *Child) const {
    for (auto It = FCells.constBegin(); It != FCells.constEnd(); ++It)
        if (QAccessible::accessibleInterface(It.value()) == Child)
            return It.key();
    return -1;
}

// The point arrives in screen coordinates and MouseToCell wants client ones. A point outside the
// cells gives nullptr.
QAccessibleInterface *TGridAccessible::childAt(int X, int Y) const {
    const QPoint P = Grid()->mapFromGlobal(QPoint(X, Y));
    int ACol = 0;
    int ARow = 0;
    if (!Grid()->MouseToCell(P.x(), P.y(), ACol, ARow))
        return nullptr;
    return child(CellIndex(ACol, ARow));
}

QAccessibleInterface *TGridAccessible::focusChild() const {
    return Grid()->hasFocus() ? SelectedCell() : nullptr;
}

// Scans row by row instead of reading the grid's current cell, because an override of CellSelected
// may choose another one. The first match wins, and a grid without a chosen cell costs a test of
// every cell.
QAccessibleInterface *TGridAccessible::SelectedCell() const {
    for (int Row = 0; Row < Grid()->RowCount(); ++Row)
        for (int ACol = 0; ACol < Grid()->ColCount(); ++ACol)
            if (CellSelected(ACol, Row))
                return child(CellIndex(ACol, Row));
    return nullptr;
}

void *TGridAccessible::interface_cast(QAccessible::InterfaceType Type) {
    if (Type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return QAccessibleWidget::interface_cast(Type);
}

QAccessibleInterface *TGridAccessible::cellAt(int ARow, int ACol) const {
    // Both bounds must be checked before the index is formed: with 5 columns, column 5 of row 0
    // would give index 5, which is column 0 of row 1.
    if (ARow < 0 || ACol < 0 || ARow >= rowCount() || ACol >= columnCount())
        return nullptr;
    return child(CellIndex(ACol, ARow));
}

int TGridAccessible::selectedCellCount() const {
    return SelectedCell() ? 1 : 0;
}

QList<QAccessibleInterface *> TGridAccessible::selectedCells() const {
    if (QAccessibleInterface *Cell = SelectedCell())
        return {Cell};
    return {};
}

// Takes the text from row 0 even when there are several fixed rows.
QString TGridAccessible::columnDescription(int ACol) const {
    return Grid()->FixedRows() > 0 ? CellName(ACol, 0) : QString();
}

int TGridAccessible::columnCount() const {
    return Grid()->ColCount();
}

int TGridAccessible::rowCount() const {
    return Grid()->RowCount();
}

// The inverse of the split in child(): column 3 of row 2 with 5 columns is 2 * 5 + 3 = 13.
int TGridAccessible::CellIndex(int ACol, int ARow) const {
    return ARow * Grid()->ColCount() + ACol;
}

QString TGridAccessible::CellName(int, int) const {
    return QString();
}

QString TGridAccessible::CellDescription(int, int) const {
    return QString();
}

bool TGridAccessible::CellSelected(int ACol, int ARow) const {
    return ACol == Grid()->Col() && ARow == Grid()->Row();
}

void TGridAccessible::NotifySelection() {
    // Without an active accessibility client the scan for the chosen cell is spared.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *Cell = SelectedCell();
    if (!Cell)
        return;
    QAccessibleEvent Selected(Cell, QAccessible::Selection);
    QAccessible::updateAccessibility(&Selected);
    // A focus event from a grid without the keyboard focus would draw the screen reader away from
    // the control that has it.
    if (Grid()->hasFocus()) {
        QAccessibleEvent Focused(Cell, QAccessible::Focus);
        QAccessible::updateAccessibility(&Focused);
    }
}
