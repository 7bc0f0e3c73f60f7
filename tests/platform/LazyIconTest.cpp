// An icon made on demand: nothing is made while only its sizes are asked for, it is made once
// however often and through however many copies its pictures are drawn, and then it answers
// as the icon made.
#include "platform/LazyIcon.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {
QIcon Solid(QColor Colour, int Size) {
    QPixmap P(Size, Size);
    P.fill(Colour);
    return QIcon(P);
}

TEST(LazyIcon, MadeOnceWhenAPictureIsFirstAskedFor) {
    int Made = 0;
    const QIcon Icon = LazyIcon({{16, 16}, {32, 32}}, [&Made] {
        ++Made;
        QIcon I = Solid(Qt::red, 16);
        I.addPixmap(Solid(Qt::blue, 32).pixmap(32, 32));
        return I;
    });
    EXPECT_FALSE(Icon.isNull());
    EXPECT_EQ(Icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
    EXPECT_TRUE(Icon.availableSizes(QIcon::Disabled).isEmpty());
    const QIcon Copy = Icon;
    EXPECT_EQ(Made, 0);

    EXPECT_EQ(Copy.pixmap(QSize(32, 32), 1.0).toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(Icon.pixmap(QSize(16, 16), 1.0).toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(Icon.actualSize(QSize(64, 64)), QSize(32, 32));
    EXPECT_EQ(Made, 1);
}

TEST(LazyIcon, NullOnlyWithoutSizesOrOnceMadeEmpty) {
    int Made = 0;
    EXPECT_TRUE(LazyIcon({}, [&Made] {
                    ++Made;
                    return QIcon();
                }).isNull());
    EXPECT_EQ(Made, 0);
    const QIcon Empty = LazyIcon({{16, 16}}, [] { return QIcon(); });
    EXPECT_FALSE(Empty.isNull());
    EXPECT_TRUE(Empty.pixmap(QSize(16, 16), 1.0).isNull());
    EXPECT_TRUE(Empty.isNull());
}
} // namespace
