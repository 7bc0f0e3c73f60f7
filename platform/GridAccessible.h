// What a screen reader sees of a TCustomGrid: a table whose children are its cells, row by row,
// each with a name and a selected state that a derived interface may tell.
#pragma once

#include "platform/Grid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QString>

class TGridAccessible : public QAccessibleWidget {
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

    // Cell Index counts row by row from the top left cell.
    int CellIndex(int ACol, int ARow) const;
    // What the cell says; the grid itself knows no texts.
    virtual QString CellName(int ACol, int ARow) const;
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
