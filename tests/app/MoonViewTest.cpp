// Which way up the Moon stands: the view menu of the phase picture and its preference line, and
// the large picture, the phase symbols and the tray icon by their lit side for places north and
// south of the equator.
#include "FormFixture.h"
#include "astro/Orientation.h"
#include "platform/PopupMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QWindow>
#include <cmath>
#include <vector>

namespace {
enum TSide { Left = -1, Right = 1 };

// Which side of the picture holds its light: the brightness-weighted mean of the distance from
// the middle column, as a fraction of half the width; +1 all on the right, -1 all on the left.
double LightBalance(const QImage &Picture) {
    const QImage Img = Picture.convertToFormat(QImage::Format_ARGB32);
    const double Middle = (Img.width() - 1) / 2.0;
    double Sum = 0, Weighted = 0;
    for (int Y = 0; Y < Img.height(); ++Y)
        for (int X = 0; X < Img.width(); ++X) {
            const QRgb P = Img.pixel(X, Y);
            const double Light = qGray(P) * qAlpha(P) / 255.0;
            Sum += Light;
            Weighted += Light * (X - Middle) / (Img.width() / 2.0);
        }
    return Sum > 0 ? Weighted / Sum : 0.0;
}

// The side a picture is lit on, or 0 when its light is about even.
int LitSide(const QImage &Picture) {
    const double B = LightBalance(Picture);
    return B > 0.05 ? Right : B < -0.05 ? Left : 0;
}

class MoonViewTest : public FormFixture {
protected:
    void SetUp() override {
        FormFixture::SetUp();
        TPopupMenu::SetPopupHook([this](TPopupMenu &Menu, QPoint P) {
            Popups.push_back({&Menu, P});
        });
    }
    void TearDown() override {
        TPopupMenu::SetPopupHook({});
        FormFixture::TearDown();
    }

    // Starts on the day (15 February 2000, a waxing gibbous Moon, unless given) at the place
    // with the view line (none: a file of ten lines).
    void StartAt(const char *Latitude, const char *Longitude, const char *View = nullptr,
                 int Year = 2000, int Month = 2, int Day = 15) {
        QStringList Lines = DefaultLines();
        Lines[0] = Latitude;
        Lines[1] = Longitude;
        if (View)
            Lines << View;
        WritePreferences(Lines);
        Start(Year, Month, Day);
        FinishAnimation();
    }

    // The large picture as its control paints it (Label9 lies over its corner on the screen).
    QImage ShownPicture() const {
        const int N = VisibleImage();
        return N ? Form->Image(N)->grab().toImage() : QImage();
    }
    // The tray icon's picture at 32 pixels.
    QImage TrayPicture() const { return LastTrayPicture().pixmap(32).toImage(); }

    struct TPopup {
        TPopupMenu *Menu;
        QPoint Position;
    };
    std::vector<TPopup> Popups;
};

TEST_F(MoonViewTest, PicturesSymbolsAndTrayIconAsSeenFromThePlace) {
    // 15 February 2000: waxing, so lit on the right seen from the north.
    const struct {
        const char *Case;
        const char *Latitude, *Longitude, *View;
        int Side;
    } Cases[] = {
        {"Stockholm, by hemisphere (ten-line file)", "59", "-18", nullptr, Right},
        {"Stockholm, by hemisphere", "59", "-18", "1", Right},
        {"Stockholm, north up", "59", "-18", "0", Right},
        {"Stockholm, as in the sky", "59", "-18", "2", Right},
        {"on the equator, by hemisphere", "0", "-18", "1", Right},
        {"Sydney, by hemisphere (ten-line file)", "-33", "-151", nullptr, Left},
        {"Sydney, by hemisphere", "-33", "-151", "1", Left},
        {"Sydney, north up", "-33", "-151", "0", Right},
        {"Sydney, as in the sky", "-33", "-151", "2", Left},
        {"Buenos Aires, by hemisphere", "-34", "58", "1", Left},
        {"Buenos Aires, as in the sky", "-34", "58", "2", Left},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Case);
        StartAt(C.Latitude, C.Longitude, C.View);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        ASSERT_EQ(VisibleImage(), 10);
        EXPECT_EQ(LitSide(ShownPicture()), C.Side);
        EXPECT_EQ(LitSide(TrayPicture()), C.Side);
        // The first quarter's symbol is lit on the right north of the equator.
        EXPECT_EQ(LitSide(Form->firstimg->grab().toImage()), C.Side);
        EXPECT_EQ(LitSide(Form->lastimg->grab().toImage()), -C.Side);
        Form.reset();
        Messages.clear();
    }
}

TEST_F(MoonViewTest, NorthernViewIsThePictureItselfAndTheSouthernOneItsHalfTurn) {
    StartAt("59", "-18");
    const QImage Picture =
        Form->Image(10)->Picture().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(ShownPicture().convertToFormat(QImage::Format_RGB32), Picture);
    Form.reset();

    StartAt("-33", "-151");
    EXPECT_EQ(ShownPicture().convertToFormat(QImage::Format_RGB32), Picture.mirrored(true, true));
}

// The direction of the light in a picture, degrees counterclockwise from the right: the
// brightness-weighted mean position relative to the middle.
double LightDirection(const QImage &Picture) {
    const QImage Img = Picture.convertToFormat(QImage::Format_ARGB32);
    const double Middle = (Img.width() - 1) / 2.0;
    double X = 0, Y = 0;
    for (int Row = 0; Row < Img.height(); ++Row)
        for (int Col = 0; Col < Img.width(); ++Col) {
            const QRgb P = Img.pixel(Col, Row);
            const double Light = qGray(P) * qAlpha(P) / 255.0;
            X += Light * (Col - Middle);
            Y += Light * (Middle - Row);
        }
    return std::atan2(Y, X) * 180 / M_PI;
}

TEST_F(MoonViewTest, InTheSkyTheBrightLimbStandsAsAtTheMoonsTransit) {
    // 16 April 2000, two days before full moon: at its transit the bright limb stands well off
    // the east-west line. The light of the shown picture points where the bright limb stands,
    // counted from the zenith, in both hemispheres.
    const struct {
        const char *Place;
        const char *Latitude, *Longitude;
        double Lat, Long;
    } Cases[] = {{"Stockholm", "59", "-18", 59, -18}, {"Sydney", "-33", "-151", -33, -151}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Place);
        StartAt(C.Latitude, C.Longitude, "2", 2000, 4, 16);
        const int N = VisibleImage();
        ASSERT_GT(N, 0);
        const double Drawn = LightDirection(Form->Image(N)->Picture().toImage());
        const double Shown = LightDirection(ShownPicture());
        const TDateTime Transit = MoonTransitUT(C.Long, C.Lat, EncodeDate(2000, 4, 16));
        // From the zenith, counterclockwise; the picture's own light points right (position
        // angle 270 with north up).
        const double Limb = static_cast<double>(MoonBrightLimbFromZenith(C.Long, C.Lat, Transit));
        double Expected = std::fmod(Limb - 270 + 720, 360.0);
        double Turned = std::fmod(Shown - Drawn + 720, 360.0);
        double Off = std::fmod(Turned - Expected + 540, 360.0) - 180;
        EXPECT_LT(std::abs(Off), 3.0) << "turned " << Turned << ", expected " << Expected;
        // Neither as drawn nor half a turn from it.
        EXPECT_GT(std::min(std::fmod(Expected, 180.0), 180 - std::fmod(Expected, 180.0)), 10.0);
        Form.reset();
    }
}

TEST_F(MoonViewTest, AChosenPlaceInTheOtherHemisphereTurnsThePicturesAtOnce) {
    StartAt("59", "-18");
    ASSERT_EQ(LitSide(ShownPicture()), Right);
    const size_t TrayAdds = Shell->CallsFor(Form->Traymoon->IconData().hWnd).size();
    ClickItem(Form->ListLat1, "33°S");
    EXPECT_EQ(LitSide(ShownPicture()), Left);
    EXPECT_EQ(LitSide(TrayPicture()), Left);
    EXPECT_GT(Shell->CallsFor(Form->Traymoon->IconData().hWnd).size(), TrayAdds);
    ClickItem(Form->ListLat1, "33°N");
    EXPECT_EQ(LitSide(ShownPicture()), Right);
    EXPECT_EQ(LitSide(TrayPicture()), Right);
}

TEST_F(MoonViewTest, ViewMenuOpensFromThePictureByMouseAndKeyboard) {
    StartAt("-33", "-151");
    // The window starts on "Hide", the first stop of the tab order.
    EXPECT_EQ(QApplication::focusWidget(), Form->Button2);
    // A right click on the picture, through the window as the window system delivers it.
    QWindow *W = Form->windowHandle();
    const QPoint Local = Form->Panel1->mapTo(Form.get(), QPoint(150, 150));
    qt_handleMouseEvent(W, Local, W->mapToGlobal(Local), Qt::RightButton, Qt::RightButton,
                        QEvent::MouseButtonPress, {}, 1000);
    qt_handleMouseEvent(W, Local, W->mapToGlobal(Local), Qt::NoButton, Qt::RightButton,
                        QEvent::MouseButtonRelease, {}, 2000);
    ASSERT_EQ(Popups.size(), 1u);
    EXPECT_EQ(Popups[0].Menu, Form->PopupMenu2);
    EXPECT_EQ(Popups[0].Position, W->mapToGlobal(Local));

    // The items, with the default view checked.
    TPopupMenu *Menu = Form->PopupMenu2;
    ASSERT_EQ(Menu->Count(), 3);
    EXPECT_EQ(Menu->Items(0)->Caption(), "North up");
    EXPECT_EQ(Menu->Items(1)->Caption(), "Automatic (by hemisphere)");
    EXPECT_EQ(Menu->Items(2)->Caption(), "As seen in the sky");
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(Menu->Items(I)->Action()->isChecked(), I == 1) << I;
    // A popup of the window, so that a Wayland compositor places it beside the picture.
    EXPECT_EQ(Menu->Menu()->parentWidget(), Form.get());

    // From the keyboard: the picture is the last stop of the tab order, before "Hide" comes
    // round again. The menu key and Shift+F10 open the menu there.
    Form->Button2->setFocus();
    QTest::keyClick(Form->Button2, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), Form->Panel1);
    EXPECT_FALSE(Form->Panel1->accessibleName().isEmpty());
    QTest::keyClick(Form->Panel1, Qt::Key_Menu);
    QTest::keyClick(Form->Panel1, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(Popups.size(), 3u);
    for (size_t I = 1; I < 3; ++I) {
        EXPECT_EQ(Popups[I].Menu, Form->PopupMenu2);
        EXPECT_EQ(Popups[I].Position, Form->Panel1->mapToGlobal(Form->Panel1->rect().center()));
    }
    // F10 alone is not the menu.
    QTest::keyClick(Form->Panel1, Qt::Key_F10);
    EXPECT_EQ(Popups.size(), 3u);
}

TEST_F(MoonViewTest, ChoosingAViewTurnsThePicturesAndIsSavedAsLineEleven) {
    StartAt("-33", "-151");
    ASSERT_EQ(LitSide(ShownPicture()), Left);
    const struct {
        TMenuItem *TForm1::*Item;
        const char *Line;
        int Side;
    } Steps[] = {
        {&TForm1::NorthUp1, "0", Right},
        {&TForm1::InTheSky1, "2", Left},
        {&TForm1::Automatic1, "1", Left},
        {&TForm1::NorthUp1, "0", Right},
    };
    for (const auto &S : Steps) {
        TMenuItem *Item = Form.get()->*S.Item;
        SCOPED_TRACE(Item->Caption().toStdString());
        Item->Action()->trigger(); // as choosing it in the open menu does
        EXPECT_TRUE(Item->Action()->isChecked());
        EXPECT_EQ(Line(11), S.Line);
        EXPECT_EQ(LitSide(ShownPicture()), S.Side);
        EXPECT_EQ(LitSide(TrayPicture()), S.Side);
        EXPECT_EQ(LitSide(Form->firstimg->grab().toImage()), S.Side);
    }
    ClickButton(Form->ButtonSpara);
    // The map refresh at start-up wrote lines 8 and 9 without the leading zero.
    const QStringList Saved{"-33", "-151", "1", "12", "0", "0", "0", "0", "0", "0", "0"};
    EXPECT_EQ(ReadFile(), QByteArray((Saved.join("\r\n") + "\r\n").toLatin1()));

    // The next start shows the saved view.
    Form.reset();
    Messages.clear();
    Start(2000, 2, 15);
    FinishAnimation();
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(Form->NorthUp1->Action()->isChecked());
    EXPECT_EQ(LitSide(ShownPicture()), Right);
}

TEST_F(MoonViewTest, BadViewLineIsReportedAndTakesTheDefault) {
    for (const char *Bad : {"3", "-1", "sky", ""}) {
        SCOPED_TRACE(Bad);
        StartAt("-33", "-151", Bad);
        EXPECT_EQ(Messages, QStringList{"An error occurred while loading preferences"});
        EXPECT_EQ(Line(11), "1");
        EXPECT_TRUE(Form->Automatic1->Action()->isChecked());
        EXPECT_EQ(LitSide(ShownPicture()), Left);
        // The other lines were good and are kept.
        EXPECT_EQ(Form->LatDegrees, -33);
        Form.reset();
        Messages.clear();
    }
}
} // namespace
