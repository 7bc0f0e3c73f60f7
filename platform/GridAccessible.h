// What a screen reader sees of a TCustomGrid: a table whose children are its cells, row by row,
// each with a name and a selected state that a derived interface may tell.
#pragma once

#include "platform/Grid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QString>

class TGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TGridAccessible(TCustomGrid *Grid);
    ~TGridAccessible() override;

    TCustomGrid *Grid() const;

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface *child(int Index) const override;
    int indexOfChild(const QAccessibleInterface *Child) const override;
    QAccessibleInterface *childAt(int X, int Y) const override;
    QAccessibleInterface *focusChild() const override;
    void *interface_cast(QAccessible::InterfaceType Type) override;

    // Rows and columns for a screen reader's table navigation; the header row describes the
    // columns. The selection is the chosen cell and changes only through the grid itself.
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int ARow, int ACol) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QString columnDescription(int ACol) const override;
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

    // Cell Index counts row by row from the top left cell.
    int CellIndex(int ACol, int ARow) const;
    // What the cell says; the grid itself knows no texts.
    virtual QString CellName(int ACol, int ARow) const;
    // What more there is to know about the cell; nothing unless told otherwise.
    virtual QString CellDescription(int ACol, int ARow) const;
    // Whether the cell is the chosen one; the grid's current cell unless told otherwise.
    virtual bool CellSelected(int ACol, int ARow) const;
    // The interface of the chosen cell; nullptr when no cell is chosen.
    QAccessibleInterface *SelectedCell() const;
    // Tells the screen reader that the chosen cell has changed.
    void NotifySelection();

private:
    // The cells' interfaces are made when first asked for and live as long as this one.
    mutable QHash<int, QAccessible::Id> FCells;
};
