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

// The pictures given for their sizes come anew from the giver for each request, while the icon
// stays unmade; a size the giver does not give, another mode or another scale makes it, and from
// then on it answers everything.
TEST(LazyIcon, GivenPicturesComeEachTimeUntilTheIconIsMade) {
    int Made = 0;
    int Given = 0;
    const QIcon Icon = LazyIcon(
        {{16, 16}, {32, 32}},
        [&Made] {
            ++Made;
            QIcon I = Solid(Qt::red, 16);
            I.addPixmap(Solid(Qt::blue, 32).pixmap(32, 32));
            return I;
        },
        [&Given](const QSize &Size) {
            if (Size != QSize(16, 16))
                return QPixmap();
            ++Given;
            return Solid(Qt::green, 16).pixmap(16, 16);
        });
    for (int Ask = 1; Ask <= 2; ++Ask) {
        EXPECT_EQ(Icon.pixmap(QSize(16, 16), 1.0).toImage().pixelColor(5, 5), QColor(Qt::green));
        EXPECT_EQ(Given, Ask);
    }
    EXPECT_EQ(Icon.actualSize(QSize(16, 16)), QSize(16, 16));
    EXPECT_EQ(Made, 0);
    EXPECT_EQ(Icon.pixmap(QSize(32, 32), 1.0).toImage().pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(Made, 1);
    EXPECT_EQ(Icon.pixmap(QSize(16, 16), 1.0).toImage().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(Given, 2);
    // Another mode makes the icon at once.
    int OtherMade = 0;
    const QIcon Other = LazyIcon(
        {{16, 16}},
        [&OtherMade] {
            ++OtherMade;
            return Solid(Qt::red, 16);
        },
        [](const QSize &) { return Solid(Qt::green, 16).pixmap(16, 16); });
    EXPECT_FALSE(Other.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).isNull());
    EXPECT_EQ(OtherMade, 1);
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
