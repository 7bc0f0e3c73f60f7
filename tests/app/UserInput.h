// Real pointer events on the window's lists, check boxes and buttons, as the user gives them.
#pragma once

#include "platform/Controls.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

struct TUserInput {
    // Clicks item Index of a list, scrolling it into view first as the user would.
    static void ClickItem(TListBox *List, int Index) {
        QListWidgetItem *It = List->item(Index);
        ASSERT_NE(It, nullptr) << "no item " << Index;
        List->scrollToItem(It);
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(It).center());
    }
    static void ClickItem(TListBox *List, const QString &Text) {
        const auto Found = List->findItems(Text, Qt::MatchExactly);
        ASSERT_EQ(Found.size(), 1) << Text.toStdString();
        ClickItem(List, List->row(Found.first()));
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
