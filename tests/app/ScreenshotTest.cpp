// The whole window rendered offscreen on 15 February 2000 at 59N 18E. With LUNARO_SCREENSHOT set
// to a file name the picture is also saved there (the README's screenshot is made this way:
// LUNARO_TEST_FONTS=liberation LUNARO_SCREENSHOT=$PWD/docs/screenshot.png app_tests
// --gtest_filter=Screenshot*; with QT_SCALE_FACTOR=2 as well it makes docs/screenshot-2x.png;
// with LUNARO_TEST_FONTS=dejavu docs/screenshot-dejavu.png, the window where only DejaVu is
// installed). LUNARO_TOOLTIP_SCREENSHOT likewise saves the window with the tooltip of a
// phase-day caption (docs/tooltip.png), and LUNARO_SYDNEY_SCREENSHOT the window on the same day
// in Sydney, where the Moon is seen turned (docs/screenshot-sydney.png).
#include "FormFixture.h"
#include "support/TooltipShot.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

namespace {
class ScreenshotTest : public FormFixture {};

// Whether the rectangle of the picture holds a pixel of nearly the colour.
bool HasColour(const QImage &Image, const QRect &Area, QColor Colour) {
    for (int Y = Area.top(); Y <= Area.bottom(); ++Y)
        for (int X = Area.left(); X <= Area.right(); ++X) {
            const QColor C = Image.pixelColor(X, Y);
            if (std::abs(C.red() - Colour.red()) < 30 &&
                std::abs(C.green() - Colour.green()) < 30 &&
                std::abs(C.blue() - Colour.blue()) < 30)
                return true;
        }
    return false;
}

TEST_F(ScreenshotTest, WholeWindowRendersWithPicturesAndText) {
    WritePreferences({"59", "-18", "1", "12", "0", "1", "0", "00", "00", "0"});
    Start(2000, 2, 15);
    FinishAnimation();
    Form->Timer4->SetEnabled(false); // the marker in its shown phase
    Form->prick->SetVisible(true);
    const QImage Shot = Form->grab().toImage();
    // Under QT_SCALE_FACTOR the picture has that many device pixels per window pixel.
    const qreal Ratio = Shot.devicePixelRatio();
    const auto Device = [Ratio](const QRect &R) {
        return QRect((QPointF(R.topLeft()) * Ratio).toPoint(), (QSizeF(R.size()) * Ratio).toSize());
    };
    ASSERT_EQ(Shot.size(), (QSizeF(632, 446) * Ratio).toSize());

    // A real font, not boxes.
    const QFontInfo Font(Form->Label1->font());
    EXPECT_TRUE(QFontDatabase::families().contains(Font.family())) << Font.family().toStdString();
    // White captions over the background, the Moon in its panel, lime marks in the calendar.
    EXPECT_TRUE(HasColour(Shot, Device(Form->Label1->geometry()), Qt::white));
    EXPECT_TRUE(HasColour(Shot, Device(Form->newmoon->geometry()), Qt::white));
    const QImage Moon = Form->Image(10)->Picture().toImage();
    const QPoint Centre(150, 150);
    EXPECT_EQ(Shot.pixelColor(((QPointF(5, 5) + Centre) * Ratio).toPoint()),
              Moon.pixelColor((QPointF(Centre) * Moon.devicePixelRatio()).toPoint()));
    EXPECT_TRUE(HasColour(Shot, Device(Form->QvCalendar->geometry()), QColor(0, 255, 0)));
    EXPECT_TRUE(HasColour(Shot, Device(QRect(Form->Panelmap->pos() + QPoint(196, 29), QSize(5, 5))),
                          QColor(255, 255, 0))); // the marker on 59N 18E

    const QString Target = qEnvironmentVariable("LUNARO_SCREENSHOT");
    if (!Target.isEmpty()) {
        EXPECT_TRUE(Shot.save(Target, "PNG")) << Target.toStdString();
    }
}

TEST_F(ScreenshotTest, SouthernPlaceShowsTheMoonTurned) {
    // Sydney, 33.87 S 151.21 E, at +10 with the summer hour; the view by hemisphere.
    WritePreferences({"-33", "-151", "10", "22", "1", "1", "0", "87", "21", "0", "1"});
    Start(2000, 2, 15);
    FinishAnimation();
    Form->Timer4->SetEnabled(false);
    Form->prick->SetVisible(true);
    ASSERT_EQ(VisibleImage(), 10);
    const QImage Shot = Form->grab().toImage();
    const qreal Ratio = Shot.devicePixelRatio();
    const auto Device = [Ratio](const QRect &R) {
        return QRect((QPointF(R.topLeft()) * Ratio).toPoint(), (QSizeF(R.size()) * Ratio).toSize());
    };
    EXPECT_EQ(Form->latlong->Caption(), QString::fromUtf8("33°S.87  151°E.21"));
    // The picture upside down: each pixel where its half turn puts it (in device pixels: the
    // picture of two device pixels per pixel at a ratio of 2).
    const QImage Moon = Form->Image(10)->Picture().toImage();
    const QPoint Last(Moon.width() - 1, Moon.height() - 1);
    for (const QPoint P : {QPoint(150, 150), QPoint(60, 140), QPoint(240, 170), QPoint(150, 40)})
        EXPECT_EQ(Shot.pixelColor(((QPointF(5, 5) + P) * Ratio).toPoint()),
                  Moon.pixelColor(Last - (QPointF(P) * Ratio).toPoint()))
            << P.x() << "," << P.y();
    EXPECT_TRUE(HasColour(Shot,
                          Device(QRect(Form->Panelmap->pos() + QPoint(329, 121), QSize(5, 5))),
                          QColor(255, 255, 0))); // the marker on 33S 151E

    const QString Target = qEnvironmentVariable("LUNARO_SYDNEY_SCREENSHOT");
    if (!Target.isEmpty()) {
        EXPECT_TRUE(Shot.save(Target, "PNG")) << Target.toStdString();
    }
}

TEST_F(ScreenshotTest, PhaseCaptionShowsItsTooltipOverTheWindow) {
    // August 2012 at +2: the full moons of the 2nd and the 31st.
    WritePreferences({"59", "-18", "1", "13", "1", "1", "0", "00", "00", "0"});
    Start(2012, 8, 15);
    FinishAnimation();
    Form->Timer4->SetEnabled(false);
    Form->prick->SetVisible(true);
    QWidget *Caption = Form->fullmoon;
    const QPoint Pointer = Caption->rect().center();
    QHelpEvent Hover(QEvent::ToolTip, Pointer, Caption->mapToGlobal(Pointer));
    QApplication::sendEvent(Caption, &Hover);
    ASSERT_TRUE(QToolTip::isVisible());
    ASSERT_EQ(QToolTip::text(), Caption->toolTip());
    QWidget *Tip = ShownTooltip();
    ASSERT_NE(Tip, nullptr);

    // The window with the tip where it stands on the screen, on a canvas that holds both.
    const QImage Shot = Form->grab().toImage();
    const qreal Ratio = Shot.devicePixelRatio();
    const TTooltipShot Both = WindowWithTooltip(*Form, Shot, *Tip);
    const QImage &Canvas = Both.Canvas;
    // The tip's background where the tip lies, the window's picture beside it.
    const QPoint TipCorner = ((QPointF(Tip->geometry().topLeft() - Both.Origin) +
                               QPointF(Tip->width() - 3, Tip->height() / 2.0)) *
                              Ratio)
                                 .toPoint();
    EXPECT_EQ(Canvas.pixelColor(TipCorner).rgb(),
              Tip->palette().color(QPalette::ToolTipBase).rgb());
    const QPoint MoonCentre =
        ((QPointF(Form->mapToGlobal(QPoint(0, 0)) - Both.Origin) + QPointF(155, 155)) * Ratio)
            .toPoint();
    EXPECT_EQ(Canvas.pixelColor(MoonCentre),
              Shot.pixelColor((QPointF(155, 155) * Ratio).toPoint()));
    QToolTip::hideText();

    const QString Target = qEnvironmentVariable("LUNARO_TOOLTIP_SCREENSHOT");
    if (!Target.isEmpty()) {
        EXPECT_TRUE(Canvas.save(Target, "PNG")) << Target.toStdString();
    }
}
} // namespace
