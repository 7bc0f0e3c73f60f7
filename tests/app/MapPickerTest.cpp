// The world map picker, driven by real pointer events on the map's pixels.
#include "PlaceFixture.h"

#include <QImage>
#include <QScreen>
#include <QTimer>
#include <optional>
#include <utility>

namespace {
class MapTest : public PlaceFixture {
protected:
    // Holds the marker in its hidden phase, so that every map pixel is the map's.
    void HideMarker() {
        Form->Timer4->SetEnabled(false);
        Form->prick->SetVisible(false);
    }
};

// The hover label's text for a pointer position, and the degrees the movement leaves.
struct THoverCase {
    QPoint Pixel;
    const char *Text;
    int Lat, Long;
};

TEST_F(MapTest, HoverShowsTheDegreesUnderThePointer) {
    const THoverCase Cases[] = {
        // The equator's row and Greenwich's column keep the side the pointer comes from.
        {{198, 31}, "59°N  18°E", 59, -18},  {{180, 90}, "0°N  0°E", 0, 0},
        {{0, 179}, "89°S  180°W", -89, 180}, {{359, 90}, "0°S  179°E", 0, -179},
        {{162, 123}, "33°S  18°W", -33, 18}, {{181, 89}, "1°N  1°E", 1, -1},
        {{180, 0}, "89°N  0°E", 89, 0}, // the top row has no list entry: it counts as 89N
    };
    HideMarker();
    for (const auto &C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Pixel.x() << "," << C.Pixel.y());
        MoveOnMap(C.Pixel);
        EXPECT_EQ(Form->latlongmap->Caption(), QString::fromUtf8(C.Text));
        EXPECT_TRUE(Form->latlongmap->isVisible());
        EXPECT_EQ(Form->LatDegrees, C.Lat);
        EXPECT_EQ(Form->LongDegrees, C.Long);
        // The hover label stays in the map's lower left corner.
        EXPECT_EQ(Form->latlongmap->pos(), QPoint(0, 160));
        // Moving alone applies nothing.
        EXPECT_EQ(Line(1), "59");
        EXPECT_EQ(Line(2), "-18");
        Form->Timer3->Fire(); // hide the label again so that it covers no pixel
    }
}

// The equator's row stands for 0 degrees north and south, Greenwich's column for 0 degrees west
// and east: each keeps the side the pointer comes from, so that both are a click away.
TEST_F(MapTest, ZeroDegreesKeepTheSideThePointerComesFrom) {
    HideMarker();
    const std::pair<QPoint, const char *> Steps[] = {
        {{180, 92}, "2°S  0°E"}, // from the place, 18E
        {{180, 91}, "1°S  0°E"}, {{180, 90}, "0°S  0°E"}, {{181, 90}, "0°S  1°E"},
        {{179, 90}, "0°S  1°W"}, {{180, 90}, "0°S  0°W"}, {{180, 89}, "1°N  0°W"},
        {{180, 90}, "0°N  0°W"}, {{181, 90}, "0°N  1°E"}, {{180, 90}, "0°N  0°E"},
    };
    for (const auto &[Pixel, Text] : Steps) {
        SCOPED_TRACE(Text);
        MoveOnMap(Pixel);
        EXPECT_EQ(Form->latlongmap->Caption(), QString::fromUtf8(Text));
    }
    // Coming from the south-west, a click gives 0 S 0 W.
    Form->ListLat2->SetItemIndex(22);
    Form->ListLong2->SetItemIndex(5);
    MoveOnMap({179, 91});
    MoveOnMap({180, 90});
    Form->Timer3->Fire();
    ClickAt({180, 90});
    EXPECT_EQ(Form->latlong->Caption(), QString::fromUtf8("00°S.22  00°W.05"));
    EXPECT_EQ(Form->QvCalendar->Latitude(), -0.22f);
    EXPECT_EQ(Form->QvCalendar->Longitude(), 0.05f);
    EXPECT_EQ(Line(8), "-22");
    EXPECT_EQ(Line(9), "5");
    // A pointer that enters the map on the equator takes the side of the place.
    MoveOnMap({100, 90});
    EXPECT_EQ(Form->latlongmap->Caption(), QString::fromUtf8("0°S  80°W"));
}

// The hover label is white text on an opaque black box over the map's lower left corner, as
// the window shows it on the screen.
TEST_F(MapTest, HoverLabelIsWhiteOnBlackOnTheScreen) {
    HideMarker();
    MoveOnMap({180, 90});
    Form->repaint();
    const QImage Shot = Form->screen()->grabWindow(Form->winId()).toImage();
    const QRect Box(Form->latlongmap->mapTo(Form, QPoint(0, 0)), Form->latlongmap->size());
    ASSERT_GE(Box.width(), 20);
    int Black = 0, White = 0;
    for (int Y = Box.top(); Y <= Box.bottom(); ++Y)
        for (int X = Box.left(); X <= Box.right(); ++X) {
            const QRgb P = Shot.pixel(X, Y) & 0xffffff;
            Black += P == 0x000000;
            White += P == 0xffffff;
        }
    const int Area = Box.width() * Box.height();
    EXPECT_GT(Black, Area / 2);
    EXPECT_GT(White, 10);
    EXPECT_EQ(Shot.pixel(Box.topLeft()) & 0xffffff, 0x000000u);
}

// While the button is held the map keeps getting the pointer outside it: the degrees stay
// those of the map's nearest edge.
TEST_F(MapTest, DragBeyondTheMapStopsAtItsEdge) {
    HideMarker();
    MoveOnMap({100, 100});
    SendToWindow(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    struct TCase {
        QPoint Pixel;
        const char *Text;
    };
    const TCase Cases[] = {
        {{-40, 100}, "10°S  180°W"},
        {{420, -30}, "89°N  179°E"},
        {{200, 250}, "89°S  20°E"},
    };
    for (const auto &C : Cases) {
        SendToWindow(QEvent::MouseMove, C.Pixel, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(Form->latlongmap->Caption(), QString::fromUtf8(C.Text));
    }
    // Released outside the map: no click, nothing applied.
    SendToWindow(QEvent::MouseButtonRelease, {200, 250}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(Line(1), "59");
    EXPECT_EQ(Line(2), "-18");
}

// A click on a map pixel with the hundredths lists set first.
struct TClickCase {
    QPoint Pixel;
    int LatHundredths, LongHundredths;
    const char *Line1, *Line2, *Line8, *Line9;
    float Lat, Long;
    int ListLat1, ListLong1;
    const char *Place;
    QPoint Marker;
    std::optional<QPoint> From = {}; // a pixel the pointer passes before
};

TEST_F(MapTest, ClickAppliesThePlaceEverywhere) {
    const TClickCase Cases[] = {
        {{198, 31},
         0,
         0,
         "59",
         "-18",
         "0",
         "0",
         59.0f,
         -18.0f,
         30,
         199,
         "59°N.00  18°E.00",
         {196, 29}},
        {{198, 31},
         50,
         50,
         "59",
         "-18",
         "50",
         "50",
         59.5f,
         -18.5f,
         30,
         199,
         "59°N.50  18°E.50",
         {196, 29}},
        // Zero degrees from the north and the west.
        {{180, 90},
         0,
         0,
         "0",
         "0",
         "0",
         "0",
         0.0f,
         0.0f,
         89,
         180,
         "00°N.00  00°W.00",
         {178, 88},
         QPoint(179, 89)},
        // South and west: the hundredths go further into the hemisphere of the degrees.
        {{162, 123},
         90,
         50,
         "-33",
         "18",
         "90",
         "50",
         -33.9f,
         18.5f,
         123,
         162,
         "33°S.90  18°W.50",
         {160, 121}},
        // At zero degrees the hundredths count toward the side the pointer came from.
        {{180, 90},
         50,
         7,
         "0",
         "0",
         "50",
         "7",
         0.5f,
         0.07f,
         89,
         180,
         "00°N.50  00°W.07",
         {178, 88},
         QPoint(179, 89)},
        // Quito's 0.22 S, Le Havre's 0.11 E.
        {{180, 90},
         22,
         11,
         "0",
         "0",
         "-22",
         "-11",
         -0.22f,
         -0.11f,
         90,
         181,
         "00°S.22  00°E.11",
         {178, 88},
         QPoint(181, 91)},
        {{0, 179},
         99,
         99,
         "-89",
         "180",
         "99",
         "99",
         -89.99f,
         180.99f,
         179,
         0,
         "89°S.99  180°W.99",
         {-2, 177}},
        {{359, 0},
         1,
         1,
         "89",
         "-179",
         "1",
         "1",
         89.01f,
         -179.01f,
         0,
         360,
         "89°N.01  179°E.01",
         {357, -1}},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Place);
        Form->ListLat2->SetItemIndex(C.LatHundredths);
        Form->ListLong2->SetItemIndex(C.LongHundredths);
        HideMarker(); // the marker of the last place may cover the pixel
        if (C.From)
            MoveOnMap(*C.From);
        MoveOnMap(C.Pixel);
        // The hover label appears in the lower left corner and would take a click there: the
        // user waits until it has gone.
        Form->Timer3->Fire();
        ClickAt(C.Pixel);

        EXPECT_EQ(Line(1), C.Line1);
        EXPECT_EQ(Line(2), C.Line2);
        EXPECT_EQ(Line(8), C.Line8);
        EXPECT_EQ(Line(9), C.Line9);
        EXPECT_EQ(Form->QvCalendar->Latitude(), C.Lat);
        EXPECT_EQ(Form->QvCalendar->Longitude(), C.Long);
        EXPECT_EQ(Form->ListLat1->ItemIndex(), C.ListLat1);
        EXPECT_EQ(Form->ListLong1->ItemIndex(), C.ListLong1);
        EXPECT_EQ(Form->latlong->Caption(), QString::fromUtf8(C.Place));
        EXPECT_EQ(Form->prick->pos(), C.Marker);
        EXPECT_EQ(Form->prick->size(), QSize(5, 5));
        // The marker's centre pixel is the clicked pixel (the top row counts as 89N).
        if (C.Pixel.y() > 0) {
            EXPECT_EQ(Form->prick->geometry().center(), C.Pixel);
        }
    }
}

TEST_F(MapTest, ClickRefreshesTheRiseAndSetTimesWithTheTimeZone) {
    HideMarker();
    ClickOnMap({180, 90}); // Greenwich on the equator; the offset stays +1 from the preferences
    ASSERT_EQ(Form->TimeZoneOffset, 1.0L);
    const TDateTime SunRise = Form->QvCalendar->SunRise();
    const TDateTime MoonSet = Form->QvCalendar->MoonSet();
    // The calendar already holds the times for the offset: asking again changes nothing.
    Form->QvCalendar->UpdateCalendar(1.0);
    EXPECT_EQ(Form->QvCalendar->SunRise(), SunRise);
    EXPECT_EQ(Form->QvCalendar->MoonSet(), MoonSet);
    // Sunrise on the equator at Greenwich is near 06:14 UT in mid February, 07:14 at +1.
    EXPECT_NEAR(TimeOf(SunRise) * 24, 7.18, 0.15);
    EXPECT_EQ(Form->uppgang->Caption(), TForm1::FormatRiseSet(Form->QvCalendar->MoonRise()));
    EXPECT_EQ(Form->nedgang->Caption(), TForm1::FormatRiseSet(MoonSet));
    EXPECT_EQ(Form->soluppgang->Caption(), TForm1::FormatRiseSet(SunRise));
    EXPECT_EQ(Form->solnedgang->Caption(), TForm1::FormatRiseSet(Form->QvCalendar->SunSet()));
}

TEST_F(MapTest, ClickDoesNotRefreshThePhaseDisplay) {
    FinishAnimation();
    Form->newmoon->SetCaption(QStringLiteral("x"));
    ClickOnMap({100, 40});
    EXPECT_EQ(Form->newmoon->Caption(), "x");
    EXPECT_FALSE(Form->Timer1->Enabled());
}

// Pixels under the marker and under the shown hover label belong to them, not to the map.
TEST_F(MapTest, MarkerAndHoverLabelTakeThePointerOnTheirPixels) {
    // Start-up put the marker on 59N 18E: it covers 196..200 x 29..33.
    ASSERT_EQ(Form->prick->geometry(), QRect(196, 29, 5, 5));
    MoveOnMap({100, 100}); // 10S 80W, not applied
    Form->Timer3->Fire();
    ASSERT_TRUE(Form->prick->Visible());

    for (QPoint P : {QPoint(196, 29), QPoint(200, 33), QPoint(199, 30)}) {
        SCOPED_TRACE(testing::Message() << P.x() << "," << P.y());
        ClickOnMap(P);
        EXPECT_EQ(Form->LatDegrees, -10);
        EXPECT_EQ(Form->LongDegrees, 80);
        EXPECT_FALSE(Form->latlongmap->isVisible());
        EXPECT_EQ(Line(1), "59");
    }

    // While the marker blinks off, its pixels are the map's again.
    Form->Timer4->Fire();
    ASSERT_FALSE(Form->prick->Visible());
    ClickOnMap({198, 32});
    EXPECT_EQ(Line(1), "58");
    EXPECT_EQ(Line(2), "-18");

    // The hover label covers the lower left corner while it is shown.
    MoveOnMap({50, 50});
    ASSERT_TRUE(Form->latlongmap->isVisible());
    const QPoint UnderLabel = Form->latlongmap->geometry().topLeft() + QPoint(3, 3);
    ClickOnMap(UnderLabel);
    EXPECT_EQ(Form->LatDegrees, 40);
    EXPECT_EQ(Line(1), "58");
    // Once it has gone the pixels are the map's: a movement there shows the label again, which
    // then takes the click; a click after it has gone again applies the place.
    Form->Timer3->Fire();
    const QPoint Next = UnderLabel + QPoint(1, 0);
    MoveOnMap(Next);
    EXPECT_EQ(Form->LatDegrees, 90 - Next.y());
    EXPECT_EQ(Form->LongDegrees, 180 - Next.x());
    EXPECT_TRUE(Form->latlongmap->isVisible());
    ClickAt(Next);
    EXPECT_EQ(Line(1), "58");
    Form->Timer3->Fire();
    ClickAt(Next);
    EXPECT_EQ(Line(1), QString::number(90 - Next.y()));
    EXPECT_EQ(Line(2), QString::number(180 - Next.x()));
}

TEST_F(MapTest, HoverLabelHidesTenSecondsAfterItAppearedEvenWhileMoving) {
    // At start the label is hidden and its timer runs; the first tick only stops the timer.
    EXPECT_FALSE(Form->latlongmap->isVisible());
    EXPECT_TRUE(Form->Timer3->Enabled());
    EXPECT_EQ(Form->Timer3->Interval(), 10000);
    Form->Timer3->Fire();
    EXPECT_FALSE(Form->latlongmap->isVisible());
    EXPECT_FALSE(Form->Timer3->Enabled());

    MoveOnMap({10, 10});
    EXPECT_TRUE(Form->latlongmap->isVisible());
    EXPECT_TRUE(Form->Timer3->Running());
    // Further movement keeps the period running rather than starting a new one.
    auto *Counting = Form->Timer3->findChild<QTimer *>();
    ASSERT_NE(Counting, nullptr);
    const int Period = Counting->timerId();
    for (int X = 11; X < 40; ++X)
        MoveOnMap({X, 10});
    EXPECT_EQ(Counting->timerId(), Period);
    EXPECT_EQ(Form->latlongmap->Caption(), "80°N  141°W");

    Form->Timer3->Fire(); // ten seconds after it appeared
    EXPECT_FALSE(Form->latlongmap->isVisible());
    EXPECT_FALSE(Form->Timer3->Running());
    MoveOnMap({40, 10});
    EXPECT_TRUE(Form->latlongmap->isVisible());
    EXPECT_TRUE(Form->Timer3->Running());
}

TEST_F(MapTest, MarkerBlinksOneSecondShownThreeHidden) {
    EXPECT_TRUE(Form->prick->Visible());
    EXPECT_EQ(Form->Timer4->Interval(), 1000);
    EXPECT_TRUE(Form->Timer4->Running());
    for (int Round = 0; Round < 3; ++Round) {
        Form->Timer4->Fire();
        EXPECT_FALSE(Form->prick->Visible());
        EXPECT_EQ(Form->Timer4->Interval(), 3000);
        Form->Timer4->Fire();
        EXPECT_TRUE(Form->prick->Visible());
        EXPECT_EQ(Form->Timer4->Interval(), 1000);
    }
    EXPECT_TRUE(Form->Timer4->Running());
}

// What the map panel shows where the marker stands: the marker while it is shown, the map's own
// pixels while it blinks off.
TEST_F(MapTest, TheMarkerDrawsOnlyWhileShown) {
    const QRect Marker = Form->prick->geometry();
    const auto Pixels = [&](QWidget *W) {
        return W->grab(Marker).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const auto Drawn = [&] { return Pixels(Form->Panelmap); };
    const QImage MapThere = Pixels(Form->map);
    ASSERT_TRUE(Form->prick->Visible());
    EXPECT_NE(Drawn(), MapThere);
    Form->Timer4->Fire();
    ASSERT_FALSE(Form->prick->Visible());
    EXPECT_EQ(Drawn(), MapThere);
    Form->Timer4->Fire();
    EXPECT_NE(Drawn(), MapThere);
}

// Nobody sees the marker of a hidden or minimized window: its blink rests there and starts
// again with the marker's shown second when the window shows.
TEST_F(MapTest, MarkerRestsWhileHiddenToTheTrayOrMinimized) {
    Form->Timer4->Fire();
    ASSERT_FALSE(Form->prick->Visible());
    QTest::mouseClick(Form->Button2, Qt::LeftButton);
    ASSERT_FALSE(Form->isVisible());
    EXPECT_FALSE(Form->Timer4->Running());
    Form->Open1->Click();
    ASSERT_TRUE(Form->isVisible());
    EXPECT_TRUE(Form->Timer4->Running());
    EXPECT_TRUE(Form->prick->isVisible());
    EXPECT_EQ(Form->Timer4->Interval(), 1000);
    Form->Timer4->Fire();
    EXPECT_FALSE(Form->prick->Visible());

    Form->showMinimized();
    EXPECT_FALSE(Form->Timer4->Running());
    Form->showNormal();
    EXPECT_TRUE(Form->Timer4->Running());
    EXPECT_TRUE(Form->prick->isVisible());
    EXPECT_EQ(Form->Timer4->Interval(), 1000);
}

// Start-up applies the stored place through the same operation.
class StoredPlaceTest : public PlaceFixture {
protected:
    QStringList PreferenceFile() const override {
        return {"-33", "-151", "10", "22", "0", "0", "0", "50", "20", "0"};
    }
};

TEST_F(StoredPlaceTest, StartUpShowsTheStoredPlace) {
    EXPECT_EQ(Form->latlong->Caption(), QString::fromUtf8("33°S.50  151°E.20"));
    EXPECT_EQ(Form->QvCalendar->Latitude(), -33.5f);
    EXPECT_EQ(Form->QvCalendar->Longitude(), -151.2f);
    EXPECT_EQ(Form->prick->pos(), QPoint(178 + 151, 88 + 33));
    EXPECT_EQ(Line(8), "50");
    EXPECT_EQ(Line(9), "20");
}

// A place within a degree south of the equator and east of Greenwich comes back as it was saved.
class StoredZeroSouthEastTest : public PlaceFixture {
protected:
    QStringList PreferenceFile() const override {
        return {"0", "0", "1", "12", "0", "0", "0", "-22", "-11", "0"};
    }
};

TEST_F(StoredZeroSouthEastTest, StartUpShowsTheStoredPlace) {
    EXPECT_EQ(Form->latlong->Caption(), QString::fromUtf8("00°S.22  00°E.11"));
    EXPECT_EQ(Form->QvCalendar->Latitude(), -0.22f);
    EXPECT_EQ(Form->QvCalendar->Longitude(), -0.11f);
    EXPECT_EQ(Form->prick->pos(), QPoint(178, 88));
    EXPECT_EQ(Line(8), "-22");
    EXPECT_EQ(Line(9), "-11");
    EXPECT_TRUE(Messages.isEmpty());
}
} // namespace
