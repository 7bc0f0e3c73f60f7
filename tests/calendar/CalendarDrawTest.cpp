#include "CalendarFixture.h"

#include <QImage>
#include <cstdlib>

namespace {

class CalendarDraw : public CalendarFixture {
protected:
    QImage Render() {
        QImage Img(Cal->size(), QImage::Format_RGB32);
        Img.fill(Qt::magenta);
        Cal->render(&Img);
        return Img;
    }
    QColor Resolve(TColor C) const { return ColorToQColor(C, Cal->palette()); }
    TRect DayRect(int Day) const { return Cal->CellRect(ColOf(Day), RowOf(Day)); }

    static bool Near(QColor A, QColor B, int Tolerance) {
        return std::abs(A.red() - B.red()) <= Tolerance &&
               std::abs(A.green() - B.green()) <= Tolerance &&
               std::abs(A.blue() - B.blue()) <= Tolerance;
    }
    // Pixels of the rectangle within Tolerance of Colour.
    static int CountNear(const QImage &Img, const TRect &R, QColor Colour, int Tolerance = 24) {
        int N = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (Near(Img.pixelColor(X, Y), Colour, Tolerance))
                    ++N;
        return N;
    }
    // Pixels of the rectangle that differ clearly from its background colour: the text's ink.
    static int Ink(const QImage &Img, const TRect &R, QColor Background) {
        int N = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (!Near(Img.pixelColor(X, Y), Background, 60))
                    ++N;
        return N;
    }
    QColor Corner(const QImage &Img, int Day) const {
        const TRect R = DayRect(Day);
        return Img.pixelColor(R.Left + 2, R.Top + 1);
    }
};

TEST_F(CalendarDraw, TodayIsBoldBlueOnTheWindowColour) {
    Select(2000, 6, 8); // 15 June 2000, a Thursday, is today
    const QImage Today = Render();
    EXPECT_EQ(Corner(Today, 15), Resolve(clWindow));
    EXPECT_GT(CountNear(Today, DayRect(15), Resolve(clBlue)), 0);
    EXPECT_EQ(CountNear(Today, DayRect(16), Resolve(clBlue)), 0);

    Clock += 1; // the same cell, no longer today: normal weight, window text
    const QImage Plain = Render();
    EXPECT_EQ(CountNear(Plain, DayRect(15), Resolve(clBlue)), 0);
    EXPECT_GT(Ink(Today, DayRect(15), Resolve(clWindow)),
              Ink(Plain, DayRect(15), Resolve(clWindow)));
}

TEST_F(CalendarDraw, HolidayColoursWinOverWeekendAndTodayAndLoseToMarks) {
    Clock = EncodeDate(2000, 4, 23) + 0.5; // Easter Sunday 2000 is today
    Select(2000, 4, 20);
    QImage Img = Render();
    const TRect Easter = DayRect(23);
    EXPECT_EQ(Cal->Holidays(23), 8);
    EXPECT_EQ(Corner(Img, 23), Resolve(clWindow));
    EXPECT_GT(CountNear(Img, Easter, Resolve(clRed)), 0);
    EXPECT_EQ(CountNear(Img, Easter, Resolve(clMaroon)), 0);
    EXPECT_EQ(CountNear(Img, Easter, Resolve(clBlue)), 0);
    // A plain Sunday of the month takes the weekend colours.
    EXPECT_GT(CountNear(Img, DayRect(16), Resolve(clMaroon)), 0);
    // A named day that is no public holiday looks like any other day.
    EXPECT_EQ(Cal->Holidays(16), -8);
    EXPECT_EQ(CountNear(Img, DayRect(20), Resolve(clRed)), 0);

    Cal->SetMark(23, true);
    Img = Render();
    EXPECT_EQ(Corner(Img, 23), Resolve(clAqua));
    EXPECT_EQ(CountNear(Img, Easter, Resolve(clRed)), 0);

    Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coCalcHolidays).Without(coShowMarks));
    Img = Render();
    EXPECT_EQ(Cal->Holidays(23), 0);
    EXPECT_EQ(CountNear(Img, Easter, Resolve(clRed)), 0);
    EXPECT_GT(CountNear(Img, Easter, Resolve(clBlue)), 0); // today again
}

TEST_F(CalendarDraw, MarksShowOnlyWithShowMarks) {
    Cal->SetMark(12, true); // Monday 12 June 2000
    EXPECT_EQ(Corner(Render(), 12), Resolve(clAqua));
    Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coShowMarks));
    EXPECT_EQ(Corner(Render(), 12), Resolve(clWindow));
    EXPECT_TRUE(Cal->Marks(12));
}

TEST_F(CalendarDraw, SelectionAsFrameOrFilledCell) {
    Select(2000, 6, 14);
    const TRect R = DayRect(14);
    const int MidY = (R.Top + R.Bottom) / 2;
    ASSERT_TRUE(Cal->CalendarOptions().Contains(coFrameSelection));
    QImage Img = Render();
    EXPECT_EQ(Img.pixelColor(R.Left, MidY), Resolve(clHighlight));
    EXPECT_EQ(Img.pixelColor(R.Left + 1, MidY), Resolve(clHighlight));
    EXPECT_EQ(Img.pixelColor(R.Left + 3, R.Top + 3), Resolve(clWindow));

    Cal->SetMark(14, true); // the frame goes around the marked colours
    Img = Render();
    EXPECT_EQ(Img.pixelColor(R.Left + 1, MidY), Resolve(clHighlight));
    EXPECT_EQ(Img.pixelColor(R.Left + 3, R.Top + 3), Resolve(clAqua));

    Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coFrameSelection));
    Img = Render();
    EXPECT_EQ(Img.pixelColor(R.Left + 3, R.Top + 3), Resolve(clHighlight));
    EXPECT_GT(CountNear(Img, R, Resolve(clHighlightText)), 0);
}

TEST_F(CalendarDraw, GridLinesBetweenDayCellsFollowTheOptionHeaderLinesStay) {
    const TRect Day = Cal->CellRect(2, 3), Header = Cal->CellRect(2, 0);
    const int DayMidY = (Day.Top + Day.Bottom) / 2, HeaderMidY = (Header.Top + Header.Bottom) / 2;
    const int DayMidX = (Day.Left + Day.Right) / 2;
    QImage Img = Render();
    const QColor HeaderLine = Img.pixelColor(Header.Right, HeaderMidY);
    EXPECT_EQ(Img.pixelColor(Day.Right, DayMidY), Resolve(clSilver));
    EXPECT_EQ(Img.pixelColor(DayMidX, Day.Bottom), Resolve(clSilver));
    EXPECT_FALSE(Near(HeaderLine, Resolve(clBtnFace), 40));

    Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coGridLines));
    Img = Render();
    EXPECT_EQ(Img.pixelColor(Day.Right, DayMidY), Resolve(clWindow));
    EXPECT_EQ(Img.pixelColor(DayMidX, Day.Bottom), Resolve(clWindow));
    EXPECT_EQ(Img.pixelColor(Header.Right, HeaderMidY), HeaderLine);

    Cal->SetCalendarOptions(Cal->CalendarOptions().With(coGridLines));
    EXPECT_EQ(Render().pixelColor(Day.Right, DayMidY), Resolve(clSilver));
}

TEST_F(CalendarDraw, SaturdayAsSundayColoursTheSaturdayColumn) {
    // Weeks start on Sunday: column 6 is Saturday; 17 June 2000 is a Saturday.
    const TRect SatHeader = Cal->CellRect(6, 0);
    EXPECT_EQ(CountNear(Render(), DayRect(17), Resolve(clMaroon)), 0);
    Cal->SetSaturdayAsSunday(true);
    const QImage Img = Render();
    EXPECT_GT(CountNear(Img, DayRect(17), Resolve(clMaroon)), 0);
    EXPECT_GT(CountNear(Img, SatHeader, Resolve(clMaroon)), 0);
    EXPECT_EQ(CountNear(Img, Cal->CellRect(5, 0), Resolve(clMaroon)), 0);
}

TEST_F(CalendarDraw, MonoGridDrawsPlainTextOverTheDefaultCells) {
    Clock = EncodeDate(2000, 4, 23) + 0.5;
    Select(2000, 4, 20);
    Recreate(); // a calendar that has never painted in colour
    Cal->SetDrawStyle(cdsMonoGrid);
    Select(2000, 4, 20);
    const QImage Img = Render();
    EXPECT_EQ(Cal->Holidays(23), 0);
    EXPECT_EQ(CountNear(Img, DayRect(23), Resolve(clRed)), 0);
    EXPECT_EQ(Corner(Img, 20), Resolve(clHighlight));
    EXPECT_EQ(Corner(Img, 23), Resolve(clWindow));
    const TRect Header = Cal->CellRect(3, 0);
    EXPECT_EQ(Img.pixelColor(Header.Left + 1, Header.Top + 1), Resolve(clBtnFace));
    // Today is not bold: the same ink as on another day.
    Clock += 1;
    EXPECT_EQ(Ink(Render(), DayRect(23), Resolve(clWindow)),
              Ink(Img, DayRect(23), Resolve(clWindow)));

    Cal->SetDrawStyle(cdsColorGrid);
    Render();
    EXPECT_EQ(Cal->Holidays(23), 8);
}

TEST_F(CalendarDraw, ButtonStylePressesTheSelectedDay) {
    Cal->SetDrawStyle(cdsButtons);
    EXPECT_FALSE(Cal->DefaultDrawing());
    Select(2000, 6, 14);
    const QImage Img = Render();
    const TRect R = DayRect(14);
    const int MidY = (R.Top + R.Bottom) / 2;
    // The inner rectangle: outlined in the selected background, filled with the headers'.
    EXPECT_EQ(Img.pixelColor(R.Left + 1, MidY), Resolve(clHighlight));
    EXPECT_EQ(Img.pixelColor(R.Left + 3, R.Top + 3), Resolve(clBtnFace));
    // No day colours: a marked day and today keep the button look.
    Cal->SetMark(12, true);
    EXPECT_EQ(CountNear(Render(), DayRect(12), Resolve(clAqua)), 0);
    EXPECT_EQ(CountNear(Render(), DayRect(15), Resolve(clBlue)), 0);
    // Today is bold on its button.
    const QImage Today = Render();
    Clock += 1;
    const TRect T = DayRect(15);
    const QColor Face = Today.pixelColor(T.Left + 3, T.Top + 3);
    EXPECT_GT(Ink(Today, T, Face), Ink(Render(), T, Face));
    Cal->SetDrawStyle(cdsColorGrid);
    EXPECT_TRUE(Cal->DefaultDrawing());
}

} // namespace
