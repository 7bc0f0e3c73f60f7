// The Moon photographs and the world map on screens of one and of two device pixels per pixel:
// each is drawn pixel for pixel from the picture made for that screen (the "@2x" pictures at
// two), never an enlarged copy of the smaller one. The suite runs once as it is and once under
// QT_SCALE_FACTOR=2.
#include "FormFixture.h"

#include <QImage>
#include <QPixmap>

namespace {
class SharpPicturesTest : public FormFixture {};

// The picture a control shows, as the screen gets it.
QImage Shown(QWidget *Control) {
    return Control->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The resource picture made for the ratio: the "@2x" pictures are PNGs.
QImage Made(const QString &Name, qreal Ratio) {
    QString Path = Name;
    if (Ratio > 1)
        Path = Path.left(Path.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("@2x.png");
    return QImage(Path).convertToFormat(QImage::Format_RGB32);
}

// The share of the picture's 2 x 2 blocks of one colour among those not all black.
double FlatBlocks(const QImage &Image) {
    int Flat = 0, Counted = 0;
    for (int Y = 0; Y + 1 < Image.height(); Y += 2)
        for (int X = 0; X + 1 < Image.width(); X += 2) {
            const QRgb P = Image.pixel(X, Y);
            if (qGray(P) < 8 && qGray(Image.pixel(X + 1, Y + 1)) < 8)
                continue;
            ++Counted;
            Flat += P == Image.pixel(X + 1, Y) && P == Image.pixel(X, Y + 1) &&
                    P == Image.pixel(X + 1, Y + 1);
        }
    return Counted ? double(Flat) / Counted : 1.0;
}

TEST_F(SharpPicturesTest, TheMoonAndTheMapAreDrawnFromThePicturesOfTheScreensRatio) {
    WritePreferences({"59", "-18", "1", "12", "0", "0", "0", "00", "00", "0"});
    Start(2000, 2, 15);
    FinishAnimation();
    const qreal Ratio = Form->devicePixelRatioF();
    ASSERT_TRUE(Ratio == 1 || Ratio == 2) << Ratio;
    const int N = VisibleImage();
    ASSERT_GT(N, 0);
    struct Case {
        QWidget *Control;
        QString Name;
    };
    const Case Cases[] = {
        {Form->Image(N), QStringLiteral(":/moon/moon%1.bmp").arg(N, 2, 10, QLatin1Char('0'))},
        {Form->map, QStringLiteral(":/worldmap.bmp")},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name.toStdString());
        const QImage Screen = Shown(C.Control);
        const QImage Picture = Made(C.Name, Ratio);
        ASSERT_FALSE(Picture.isNull());
        EXPECT_EQ(Screen.size(), Picture.size());
        EXPECT_TRUE(Screen == Picture) << "not the picture made for the ratio";
        if (Ratio == 2) {
            EXPECT_LT(FlatBlocks(Screen), 0.5) << "enlarged pixel for pixel";
        }
    }
}
} // namespace
