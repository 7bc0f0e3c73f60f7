/*
 * Paints the calendar into an off-screen image and checks chosen pixels, then checks the rule that
 * picks a cell's look on its own, without a widget. The fixture's Clock decides which day is
 * today, so a test changes the clock, an option or a mark and renders again to see the effect.
 * CellRect gives the places to sample, and colour names are resolved through the calendar's
 * palette before they are compared. Text is judged by counting pixels: those near a colour show
 * its colour, those far from the background show its weight.
 */
#include "CalendarFixture.h"

#include <QImage>
#include <cstdlib>

namespace {

class CalendarDraw : public CalendarFixture {
protected:
    QImage Render() {
        QImage Img(Cal->size(), QImage::Format_RGB32);
        // A new QImage holds uninitialised data. The fill gives any spot the calendar leaves
        // unpainted a fixed colour that no test looks for.
        Img.fill(Qt::magenta);
        Cal->render(&Img);
        return Img;
    }
    // System colours such as clHighlight depend on the palette, so the expected values come from
    // the widget's own palette and not from fixed numbers.
    QColor Resolve(TColor C) const { return ColorToQColor(C, Cal->palette()); }
    // Depends on the month on show, so call it after Select. With weeks from Sunday, June 2000 has
    // -3 as its first cell day: day 17 is 20 days on, which gives column 20 % 7 = 6 and row 20 / 7
    // + 1 = 3.
    TRect DayRect(int Day) const { return Cal->CellRect(ColOf(Day), RowOf(Day)); }

    // All three channels must be within the tolerance, limits included; alpha is not compared.
    static bool Near(QColor A, QColor B, int Tolerance) {
        return std::abs(A.red() - B.red()) <= Tolerance &&
               std::abs(A.green() - B.green()) <= Tolerance &&
               std::abs(A.blue() - B.blue()) <= Tolerance;
    }
    // Pixels of the rectangle within Tolerance of Colour.
    static int CountNear(const QImage &Img, const TRect &R, QColor Colour, int Tolerance = 24) {
        // Right and Bottom are excluded, so grid lines drawn at those coordinates do not count as
        // part of the cell. The default tolerance accepts slightly blended text pixels, yet keeps
        // clRed (255, 0, 0) apart from clMaroon (128, 0, 0), whose red differs by 127.
        int N = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (Near(Img.pixelColor(X, Y), Colour, Tolerance))
                    ++N;
        return N;
    }
    // Pixels of the rectangle that differ clearly from its background colour: the text's ink.
    static int Ink(const QImage &Img, const TRect &R, QColor Background) {
        // One channel more than 60 away from the background is enough to count a pixel, so faint
        // smoothed edges drop out. The count means something only against another count of the
        // same digits in the same cell, where more ink shows a bolder font.
        int N = 0;
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X)
                if (!Near(Img.pixelColor(X, Y), Background, 60))
                    ++N;
        return N;
    }
    QColor Corner(const QImage &Img, int Day) const {
        // Samples the background close to the top left, away from the digits. In a framed selected
        // cell this point can fall on the frame, so the selection test samples 3 pixels in from
        // both edges instead.
        const TRect R = DayRect(Day);
        return Img.pixelColor(R.Left + 2, R.Top + 1);
    }
};

TEST_F(CalendarDraw, TodayIsBoldBlueOnTheWindowColour) {
    // Selecting another day of the same month keeps the selection's frame off the cell of the
    // 15th.
    Select(2000, 6, 8); // 15 June 2000, a Thursday, is today
    const QImage Today = Render();
    EXPECT_EQ(Corner(Today, 15), Resolve(clWindow));
    EXPECT_GT(CountNear(Today, DayRect(15), Resolve(clBlue)), 0);
    EXPECT_EQ(CountNear(Today, DayRect(16), Resolve(clBlue)), 0);

    Clock += 1; // the same cell, no longer today: normal weight, window text
    const QImage Plain = Render();
    EXPECT_EQ(CountNear(Plain, DayRect(15), Resolve(clBlue)), 0);
    // Both images show the same digits in the same cell, so the extra ink comes from the bold
    // font.
    EXPECT_GT(Ink(Today, DayRect(15), Resolve(clWindow)),
              Ink(Plain, DayRect(15), Resolve(clWindow)));
}

TEST_F(CalendarDraw, HolidayColoursWinOverWeekendAndTodayAndLoseToMarks) {
    Clock = EncodeDate(2000, 4, 23) + 0.5; // Easter Sunday 2000 is today
    // Brings April on show and leaves the 23rd unselected. Easter's rectangle is taken only after
    // this, because the cells of the days move with the month.
    Select(2000, 4, 20);
    QImage Img = Render();
    const TRect Easter = DayRect(23);
    // Read after a paint in colour: the mono grid test gets 0 for this same day from a calendar
    // that has not yet painted that way.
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

    // Easter is now today, a Sunday, a holiday and marked at once, and the mark must win over the
    // rest.
    Cal->SetMark(23, true);
    Img = Render();
    EXPECT_EQ(Corner(Img, 23), Resolve(clAqua));
    EXPECT_EQ(CountNear(Img, Easter, Resolve(clRed)), 0);

    // Switching off holidays and marks together removes the two strongest rules. The cell must
    // then fall back to today's blue and not to the weekend's maroon, although it is a Sunday.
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
    // The option only hides the mark; the mark itself stays stored.
    EXPECT_TRUE(Cal->Marks(12));
}

TEST_F(CalendarDraw, SelectionAsFrameOrFilledCell) {
    Select(2000, 6, 14);
    const TRect R = DayRect(14);
    const int MidY = (R.Top + R.Bottom) / 2;
    // The frame must be on by default for the next checks to mean anything, so the test stops here
    // if it is not.
    ASSERT_TRUE(Cal->CalendarOptions().Contains(coFrameSelection));
    QImage Img = Render();
    // The frame covers at least the two outermost pixels at the left edge. Half the cell's height
    // keeps the sample away from the corners.
    EXPECT_EQ(Img.pixelColor(R.Left, MidY), Resolve(clHighlight));
    EXPECT_EQ(Img.pixelColor(R.Left + 1, MidY), Resolve(clHighlight));
    EXPECT_EQ(Img.pixelColor(R.Left + 3, R.Top + 3), Resolve(clWindow));

    Cal->SetMark(14, true); // the frame goes around the marked colours
    Img = Render();
    EXPECT_EQ(Img.pixelColor(R.Left + 1, MidY), Resolve(clHighlight));
    EXPECT_EQ(Img.pixelColor(R.Left + 3, R.Top + 3), Resolve(clAqua));

    // Day 14 is still marked here: without the frame the selection fills the cell and wins over
    // the mark's colour.
    Cal->SetCalendarOptions(Cal->CalendarOptions().Without(coFrameSelection));
    Img = Render();
    EXPECT_EQ(Img.pixelColor(R.Left + 3, R.Top + 3), Resolve(clHighlight));
    EXPECT_GT(CountNear(Img, R, Resolve(clHighlightText)), 0);
}

TEST_F(CalendarDraw, GridLinesBetweenDayCellsFollowTheOptionHeaderLinesStay) {
    // Column 2 of row 3 is Tuesday 13 June (-3 + 2 * 7 + 2 = 13), which is neither today nor a
    // weekend day, so its background is the plain window colour.
    const TRect Day = Cal->CellRect(2, 3), Header = Cal->CellRect(2, 0);
    const int DayMidY = (Day.Top + Day.Bottom) / 2, HeaderMidY = (Header.Top + Header.Bottom) / 2;
    const int DayMidX = (Day.Left + Day.Right) / 2;
    QImage Img = Render();
    // The header line's exact colour is not fixed by this test. It must stand out from the button
    // face, and the same pixel must keep its colour once the day grid is off.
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
    // Taken before the switch, to show that the maroon found later comes from SaturdayAsSunday.
    EXPECT_EQ(CountNear(Render(), DayRect(17), Resolve(clMaroon)), 0);
    Cal->SetSaturdayAsSunday(true);
    const QImage Img = Render();
    EXPECT_GT(CountNear(Img, DayRect(17), Resolve(clMaroon)), 0);
    EXPECT_GT(CountNear(Img, SatHeader, Resolve(clMaroon)), 0);
    // Friday's header next to it must not change.
    EXPECT_EQ(CountNear(Img, Cal->CellRect(5, 0), Resolve(clMaroon)), 0);
}

TEST_F(CalendarDraw, MonoGridDrawsPlainTextOverTheDefaultCells) {
    Clock = EncodeDate(2000, 4, 23) + 0.5;
    Select(2000, 4, 20);
    Recreate(); // a calendar that has never painted in colour
    Cal->SetDrawStyle(cdsMonoGrid);
    // Recreate has replaced the calendar, so the date has to be selected again on the new one.
    Select(2000, 4, 20);
    const QImage Img = Render();
    EXPECT_EQ(Cal->Holidays(23), 0);
    EXPECT_EQ(CountNear(Img, DayRect(23), Resolve(clRed)), 0);
    // The selected cell is filled even at the point where the colour grid's frame test expects
    // only a thin border around it.
    EXPECT_EQ(Corner(Img, 20), Resolve(clHighlight));
    EXPECT_EQ(Corner(Img, 23), Resolve(clWindow));
    const TRect Header = Cal->CellRect(3, 0);
    EXPECT_EQ(Img.pixelColor(Header.Left + 1, Header.Top + 1), Resolve(clBtnFace));
    // Today is not bold: the same ink as on another day.
    Clock += 1;
    // Moving the clock makes the 24th today. The 23rd must keep exactly the same count, since
    // neither weight nor colour may depend on today in this style.
    EXPECT_EQ(Ink(Render(), DayRect(23), Resolve(clWindow)),
              Ink(Img, DayRect(23), Resolve(clWindow)));

    // Back in the colour style, one paint must be enough to bring the holidays in.
    Cal->SetDrawStyle(cdsColorGrid);
    Render();
    EXPECT_EQ(Cal->Holidays(23), 8);
}

TEST_F(CalendarDraw, ButtonStylePressesTheSelectedDay) {
    Cal->SetDrawStyle(cdsButtons);
    // DefaultDrawing follows the draw style: off for buttons, and on again once the colour grid
    // returns at the end.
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
    // The button's own face serves as the background for Ink, sampled 3 pixels in to stay clear of
    // its edges.
    const QColor Face = Today.pixelColor(T.Left + 3, T.Top + 3);
    EXPECT_GT(Ink(Today, T, Face), Ink(Render(), T, Face));
    Cal->SetDrawStyle(cdsColorGrid);
    EXPECT_TRUE(Cal->DefaultDrawing());
}

// The choice of a cell's look from its kind, with a distinct colour for every role, so that each
// case shows which role's background and text colour the cell takes.
enum TRole { Standard, Weekend, Today, Holiday, Marked, Selected, Headers };

// The role's number becomes the red part and Green tells the two sets apart. Weekend is 1, so its
// background is (1, 100, 0) and its text (1, 200, 0), and a wrong role or a swapped set shows in
// the failing value.
TCalendarColors RoleColors(int Green) {
    TCalendarColors Colors;
    Colors.Standard = RGBColor(Standard, Green, 0);
    Colors.Weekend = RGBColor(Weekend, Green, 0);
    Colors.Today = RGBColor(Today, Green, 0);
    Colors.Holiday = RGBColor(Holiday, Green, 0);
    Colors.Marked = RGBColor(Marked, Green, 0);
    Colors.Selected = RGBColor(Selected, Green, 0);
    Colors.Headers = RGBColor(Headers, Green, 0);
    return Colors;
}

// In the colour grid the order is: selection without a frame, mark, holiday, today, weekend,
// standard. Bold is decided apart from the colours: a header, today or a holiday stays bold even
// under a mark or a selection. Buttons keep the header background, and only the weekend column
// changes their text colour.
TEST(CellLookOfKind, TakesTheColoursOfTheStrongestRule) {
    const TCalendarColors Bg = RoleColors(100), Tx = RoleColors(200);
    struct TCase {
        const char *Name;
        TCalendarDrawStyle Style;
        // Matters for the colour grid only; a selected button is pressed with either value.
        bool FrameSelection;
        // Flags that a case does not name keep their defaults. Designated initialisers must follow
        // the order in which TCellKind declares its members, so a new case has to list its flags
        // in the same order as the others.
        TCellKind Kind;
        TCellFace Face;
        // Kept apart because they can differ: Sunday's header takes the header background with the
        // weekend text.
        TRole Background, Text;
        bool Bold;
    };
    const TCase Cases[] = {
        {"plain day", cdsColorGrid, true, {.Day = true}, cfFilled, Standard, Standard, false},
        {"empty cell", cdsColorGrid, true, {}, cfFilled, Standard, Standard, false},
        {"Sunday",
         cdsColorGrid,
         true,
         {.WeekendColumn = true, .Day = true},
         cfFilled,
         Weekend,
         Weekend,
         false},
        {"empty cell in the Sunday column",
         cdsColorGrid,
         true,
         {.WeekendColumn = true},
         cfFilled,
         Standard,
         Standard,
         false},
        {"today", cdsColorGrid, true, {.Day = true, .Today = true}, cfFilled, Today, Today, true},
        {"today on a Sunday",
         cdsColorGrid,
         true,
         {.WeekendColumn = true, .Day = true, .Today = true},
         cfFilled,
         Today,
         Today,
         true},
        {"today a holiday",
         cdsColorGrid,
         true,
         {.Day = true, .Today = true, .Holiday = true},
         cfFilled,
         Holiday,
         Holiday,
         true},
        {"today a marked holiday",
         cdsColorGrid,
         true,
         {.Day = true, .Today = true, .Holiday = true, .Marked = true},
         cfFilled,
         Marked,
         Marked,
         true},
        {"holiday on a Sunday",
         cdsColorGrid,
         true,
         {.WeekendColumn = true, .Day = true, .Holiday = true},
         cfFilled,
         Holiday,
         Holiday,
         true},
        {"marked Sunday",
         cdsColorGrid,
         true,
         {.WeekendColumn = true, .Day = true, .Marked = true},
         cfFilled,
         Marked,
         Marked,
         false},
        {"selected, no frame",
         cdsColorGrid,
         false,
         {.Day = true, .Current = true, .Holiday = true, .Marked = true},
         cfFilled,
         Selected,
         Selected,
         true},
        {"selected today, no frame",
         cdsColorGrid,
         false,
         {.Day = true, .Today = true, .Current = true},
         cfFilled,
         Selected,
         Selected,
         true},
        {"selected in the frame",
         cdsColorGrid,
         true,
         {.Day = true, .Current = true},
         cfFramed,
         Standard,
         Standard,
         false},
        {"selected marked day in the frame",
         cdsColorGrid,
         true,
         {.Day = true, .Current = true, .Marked = true},
         cfFramed,
         Marked,
         Marked,
         false},
        {"selected Sunday in the frame",
         cdsColorGrid,
         true,
         {.WeekendColumn = true, .Day = true, .Current = true},
         cfFramed,
         Weekend,
         Weekend,
         false},
        {"header", cdsColorGrid, true, {.Header = true}, cfButton, Headers, Headers, true},
        {"Sunday's header",
         cdsColorGrid,
         true,
         {.Header = true, .WeekendColumn = true},
         cfButton,
         Headers,
         Weekend,
         true},
        {"button day",
         cdsButtons,
         true,
         {.Day = true, .Marked = true},
         cfButton,
         Headers,
         Headers,
         false},
        {"button Sunday",
         cdsButtons,
         false,
         {.WeekendColumn = true, .Day = true},
         cfButton,
         Headers,
         Weekend,
         false},
        {"button today",
         cdsButtons,
         true,
         {.Day = true, .Today = true},
         cfButton,
         Headers,
         Headers,
         true},
        {"button holiday",
         cdsButtons,
         true,
         {.Day = true, .Holiday = true},
         cfButton,
         Headers,
         Headers,
         true},
        {"selected button",
         cdsButtons,
         false,
         {.Day = true, .Current = true},
         cfPressedButton,
         Headers,
         Headers,
         false},
        {"selected button on a Sunday, in the frame",
         cdsButtons,
         true,
         {.WeekendColumn = true, .Day = true, .Current = true},
         cfPressedButton,
         Headers,
         Weekend,
         false},
        {"empty button", cdsButtons, true, {}, cfButton, Headers, Headers, false},
        {"button header", cdsButtons, true, {.Header = true}, cfButton, Headers, Headers, true},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        const TCellLook Look = CellLook(C.Style, C.FrameSelection, C.Kind, Bg, Tx);
        EXPECT_EQ(Look.Face, C.Face);
        EXPECT_EQ(Look.Background, RGBColor(C.Background, 100, 0));
        EXPECT_EQ(Look.Text, RGBColor(C.Text, 200, 0));
        EXPECT_EQ(Look.Bold, C.Bold);
        // The frame and a pressed button's inner rectangle are outlined in the selected colour.
        if (C.Face == cfFramed || C.Face == cfPressedButton) {
            // The outline comes from the background set, here (5, 100, 0), and not from the text
            // set. Other faces are left unchecked.
            EXPECT_EQ(Look.Frame, Bg.Selected);
        }
    }
}

} // namespace
