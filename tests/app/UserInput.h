// Real pointer events on the window's lists, check boxes and buttons, as the user gives them.
#pragma once

#include "platform/Controls.h"

#include <QCheckBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

struct TUserInput {
    // Item Index of a list as its view knows it, invalid when there is none.
    static QModelIndex Item(const TListBox *List, int Index) {
        return List->model()->index(Index, 0);
    }
    // Clicks item Index of a list, scrolling it into view first as the user would.
    static void ClickItem(TListBox *List, int Index, Qt::KeyboardModifiers Keys = {}) {
        const QModelIndex It = Item(List, Index);
        ASSERT_TRUE(It.isValid()) << "no item " << Index;
        List->scrollTo(It);
        QTest::mouseClick(List->viewport(), Qt::LeftButton, Keys, List->visualRect(It).center());
    }
    static void ClickItem(TListBox *List, const QString &Text) {
        const QModelIndexList Found =
            List->model()->match(Item(List, 0), Qt::DisplayRole, Text, -1, Qt::MatchExactly);
        ASSERT_EQ(Found.size(), 1) << Text.toStdString();
        ClickItem(List, Found.first().row());
    }
    // Clicks the box of a check box.
    static void ClickBox(QCheckBox *Box) {
        QStyleOptionButton Option;
        Option.initFrom(Box);
        const QRect Indicator =
            Box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &Option, Box);
        QTest::mouseClick(Box, Qt::LeftButton, {}, Indicator.center());
    }
    static void ClickButton(QPushButton *Button) {
        QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center());
    }
};
