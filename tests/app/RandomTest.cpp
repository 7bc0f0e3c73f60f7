// A long run of random user actions and timer ticks on the real window, checking after every
// action that the window's state still hangs together.
#include "PlaceFixture.h"
#include "platform/SystemZone.h"

#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <cmath>
#include <cstdlib>
#include <random>

namespace {
// Drives the real form through a fixed pseudo-random sequence of clicks, key presses, pointer
// moves and timer ticks, and stops at the first step that breaks one of its invariants. Act draws
// an action from one of two weighted tables, and the action returns a text describing what it did.
// Inconsistencies then compares the preference lines, controls, calendar and timers with one
// another and returns the failures as text. The two halves share ZoneChosen, which actions set and
// the offset check reads. All draws come from one generator, so adding, removing or reordering a
// draw changes the sequence after it.
constexpr unsigned Seed = 20000215;
constexpr int ActionCount = 20000;

class RandomRunTest : public PlaceFixture {
protected:
    std::mt19937 Rng{Seed};
    bool ZoneChosen = false; // the offset has been recomputed from the list at least once

    // Both bounds are inclusive and Lo must not exceed Hi, so callers that pass Count() - 1 need a
    // list that is not empty. The standard leaves the distribution's algorithm open, so a seed
    // repeats a run only with the same standard library.
    int Uniform(int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); }

    template <size_t N> auto Any(const std::array<TListBox *, N> &Lists) {
        return Lists[static_cast<size_t>(Uniform(0, static_cast<int>(N) - 1))];
    }

    // One action: its weight among the actions possible while the window is on the screen,
    // and the action, which answers its description for the failure report. The weights
    // follow a user at the window: the pointer moves far more often than it clicks, and the
    // animation and blink timers tick all the time. Whatever reaches the calendar's day data
    // is rarer, since it is the slow part.
    struct TAction {
        int Weight;
        // Takes no arguments, which is why each timer has its own small wrapper around Tick.
        QString (RandomRunTest::*Run)();
    };

    QString ClickCalendarCell() {
        // Row 0 is left out of the draw. Two separate declarators also fix the order: the column
        // is drawn before the row.
        const int Col = Uniform(0, 6), Row = Uniform(1, 6);
        const TRect R = Form->QvCalendar->CellRect(Col, Row);
        QTest::mouseClick(Form->QvCalendar, Qt::LeftButton, {},
                          QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
        return QStringLiteral("calendar cell %1,%2").arg(Col).arg(Row);
    }
    QString PressCalendarKey() {
        const Qt::Key Keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        const Qt::Key K = Keys[Uniform(0, 3)];
        QTest::keyClick(Form->QvCalendar, K);
        return QStringLiteral("calendar key %1").arg(K);
    }
    QString ClickDateOrZoneList() {
        auto *List = Any(std::array{Form->ListBox1, Form->ListBox2, Form->ListBox3});
        const int I = Uniform(0, List->Count() - 1);
        ClickItem(List, I);
        // A click on the zone list counts even when it lands on the item already selected, whereas
        // PressListKey counts only a key that moves the selection.
        ZoneChosen |= List == Form->ListBox3;
        return List->objectName() + QStringLiteral(" item %1").arg(I);
    }
    QString ClickCoordinateList() {
        auto *List =
            Any(std::array{Form->ListLat1, Form->ListLat2, Form->ListLong1, Form->ListLong2});
        // Now and then a Ctrl+click on the selected item, which takes the selection away.
        if (Uniform(0, 7) == 0 && List->ItemIndex() >= 0) {
            // The condition above guarantees a valid index here. A list with nothing selected
            // falls through to the ordinary click, which gives it a selection again.
            ClickItem(List, List->ItemIndex(), Qt::ControlModifier);
            return List->objectName() + QStringLiteral(" Ctrl+click");
        }
        const int I = Uniform(0, List->Count() - 1);
        ClickItem(List, I);
        return List->objectName() + QStringLiteral(" item %1").arg(I);
    }
    QString PressListKey() {
        auto *List = Any(std::array{Form->ListLat1, Form->ListLong2, Form->ListBox3, Form->ListBox2,
                                    Form->ListBox1});
        const bool Down = Uniform(0, 1);
        // Read before the key is sent: at either end of the list the key may leave the selection
        // where it was, and then no new zone has been chosen.
        const int Before = List->ItemIndex();
        QTest::keyClick(List, Down ? Qt::Key_Down : Qt::Key_Up);
        ZoneChosen |= List == Form->ListBox3 && List->ItemIndex() != Before;
        return List->objectName() +
               (Down ? QStringLiteral(" key down") : QStringLiteral(" key up"));
    }
    QString ClickCheckBox() {
        QCheckBox *Boxes[] = {Form->Checksommar, Form->Check05, Form->Checkfiske};
        QCheckBox *Box = Boxes[Uniform(0, 2)];
        ClickBox(Box);
        // Only the other two boxes enter into the offset. The flag is set even if the box is
        // disabled; that does no harm, since the boxes are disabled only with the system's zone,
        // where the check does not read the flag.
        ZoneChosen |= Box != Form->Checkfiske;
        return Box->objectName();
    }
    // The braces matter: a braced list is evaluated left to right, so x is always drawn before y.
    // As arguments of an ordinary call the two draws could come in either order.
    QPoint AnyMapPixel() { return {Uniform(0, 359), Uniform(0, 179)}; }
    QString MovePointer() {
        const QPoint P = AnyMapPixel();
        MoveOnMap(P);
        return QStringLiteral("map move %1,%2").arg(P.x()).arg(P.y());
    }
    QString ClickMap() {
        const QPoint P = AnyMapPixel();
        ClickOnMap(P);
        return QStringLiteral("map click %1,%2").arg(P.x()).arg(P.y());
    }
    QString Hide() {
        QTest::mouseClick(Form->Button2, Qt::LeftButton);
        return QStringLiteral("Hide");
    }
    QString ChangeStartOfWeek() {
        QTest::mouseClick(Form->Buttonweek, Qt::LeftButton);
        return QStringLiteral("start of week");
    }
    QString Save() {
        QTest::mouseClick(Form->ButtonSpara, Qt::LeftButton);
        return QStringLiteral("Save");
    }
    QString PressTrayIcon() {
        Shell->SendMouseMessage(Form->Traymoon->IconData().hWnd,
                                Uniform(0, 1) ? WM_LBUTTONDOWN : WM_RBUTTONDOWN);
        return QStringLiteral("tray press");
    }
    QString OpenFromTray() {
        PressTrayIcon();
        Form->Open1->Action()->trigger();
        return QStringLiteral("tray Open");
    }
    QString TickTimer1() { return Tick(Form->Timer1); }
    QString TickTimer2() { return Tick(Form->Timer2); }
    QString TickTimer3() { return Tick(Form->Timer3); }
    QString TickTimer4() { return Tick(Form->Timer4); }
    static QString Tick(TTimer *Timer) {
        Timer->Fire();
        return Timer->objectName();
    }

    // The weights add up to 696, so a pointer move comes up in about 43 of 100 draws and Save
    // about once in 696. A new entry makes all the others a little rarer.
    static constexpr TAction Shown[] = {
        {300, &RandomRunTest::MovePointer},
        {120, &RandomRunTest::TickTimer1},
        {40, &RandomRunTest::TickTimer3},
        {80, &RandomRunTest::TickTimer4},
        {20, &RandomRunTest::Hide},
        {10, &RandomRunTest::OpenFromTray},
        {20, &RandomRunTest::PressTrayIcon},
        {20, &RandomRunTest::ClickCalendarCell},
        {15, &RandomRunTest::PressCalendarKey},
        {10, &RandomRunTest::ClickDateOrZoneList},
        {15, &RandomRunTest::ClickCoordinateList},
        {10, &RandomRunTest::PressListKey},
        {10, &RandomRunTest::ClickCheckBox},
        {15, &RandomRunTest::ClickMap},
        {5, &RandomRunTest::ChangeStartOfWeek},
        {5, &RandomRunTest::TickTimer2},
        {1, &RandomRunTest::Save},
    };
    // Hidden to the notification area, only the tray icon and the timers remain.
    static constexpr TAction Hidden[] = {
        {120, &RandomRunTest::TickTimer1},   {40, &RandomRunTest::TickTimer3},
        {80, &RandomRunTest::TickTimer4},    {5, &RandomRunTest::TickTimer2},
        {20, &RandomRunTest::PressTrayIcon}, {40, &RandomRunTest::OpenFromTray},
    };

    // Draws a number below the sum of the weights and walks the table, taking each weight off
    // until the number falls inside an entry. With Hidden the sum is 305; a draw of 130 passes the
    // first entry (130 - 120 = 10), and 10 is below 40, so TickTimer3 runs.
    template <size_t N> QString Pick(const TAction (&Actions)[N]) {
        int Total = 0;
        for (const TAction &A : Actions)
            Total += A.Weight;
        int R = Uniform(0, Total - 1);
        for (const TAction &A : Actions) {
            if (R < A.Weight)
                return (this->*A.Run)();
            R -= A.Weight;
        }
        // Not reached with positive weights: R starts below their sum, so some entry takes it.
        return {};
    }

    // Visibility is read afresh at each step, so an action that hides or shows the window switches
    // the table for the next one.
    QString Act() { return Form->isVisible() ? Pick(Shown) : Pick(Hidden); }

    // --- The checks ---

    static bool IsInteger(const QString &S, int Lo, int Hi) {
        // An empty or non-numeric text fails because toInt clears Ok. Leading zeros are accepted,
        // so "00" counts as 0.
        bool Ok = false;
        const int V = S.toInt(&Ok);
        return Ok && V >= Lo && V <= Hi;
    }

    // A phase-day label: empty, one day, or two days that are not consecutive, all of them days
    // the scan of the month covers.
    static bool IsDayList(const QString &S, int ScanLength) {
        if (S.isEmpty())
            return true;
        static const QRegularExpression Form(QStringLiteral("^(\\d{1,2})(, (\\d{1,2}))?$"));
        const auto M = Form.match(S);
        if (!M.hasMatch())
            return false;
        const int First = M.captured(1).toInt();
        if (First < 1 || First > ScanLength)
            return false;
        // The optional group captures nothing when the label holds a single day.
        if (M.captured(3).isEmpty())
            return true;
        const int Second = M.captured(3).toInt();
        // With a scan of 31 days "2, 31" passes, while "2, 3", "5, 2" and "2, 32" fail.
        return Second > First + 1 && Second <= ScanLength;
    }

    // Captions already found to be times.
    QSet<QString> TimeCaptions{QStringLiteral("--:--:--")};

    bool IsTimeCaption(const QString &S) {
        // The set spares repeated formatting: the captions are checked after every action but
        // seldom change.
        if (TimeCaptions.contains(S))
            return true;
        // Every time of day in the long format reads back as itself.
        static const QRegularExpression Digits(QStringLiteral("\\d+"));
        QList<int> Parts;
        for (auto It = Digits.globalMatch(S); It.hasNext();)
            Parts << It.next().captured().toInt();
        if (Parts.size() != 3)
            return false;
        // The caption may use a 12-hour clock, so the hour shown is also tried 12 later and 12
        // earlier. For 3:05:09 in the afternoon it is hour 15 that formats back to the same text,
        // and for 12 at night it is 12 - 12 = 0.
        for (int Hour : {Parts[0], Parts[0] + 12, Parts[0] - 12, 0}) {
            // A quarter second into the second, whether the format rounds or truncates.
            const TDateTime T = (Hour * 3600 + Parts[1] * 60 + Parts[2] + 0.25) / 86400.0;
            if (Hour >= 0 && Hour < 24 && TForm1::FormatRiseSet(T) == S) {
                // Only captions that passed are stored, so a bad one is tested in full each time.
                TimeCaptions.insert(S);
                return true;
            }
        }
        return false;
    }

    // A hundredths line with a minus sign puts a zero on the negative side (south, east).
    static bool NegativeSide(int Degrees, const QString &Hundredths) {
        // An integer zero has no sign, so at zero degrees the side can only be read from the
        // hundredths: 0 with "-40" is negative, 0 with "40" is not.
        return Degrees < 0 || (Degrees == 0 && Hundredths.startsWith(QLatin1Char('-')));
    }
    static float WithHundredths(int Degrees, const QString &Hundredths) {
        // The sign is dropped here because NegativeSide has already settled the direction: -33
        // with "87" gives -33.87, and 0 with "-40" gives -0.40. The callers compare with ==, so
        // the sum is kept in long double and rounded to float once, at the end.
        const long double F = std::abs(Hundredths.toInt()) * 0.01L;
        return static_cast<float>(NegativeSide(Degrees, Hundredths) ? Degrees - F : Degrees + F);
    }
    // The degree list's item: Max°+ .. 00°+, 00°- .. Max°-.
    static int DegreeIndex(int Max, int Degrees, const QString &Hundredths) {
        // Zero appears twice in the list, hence the extra 1 on the negative side. With Max 89, 59
        // is item 30, 0 is item 89 or 90 depending on its side, and -33 is item 123.
        return NegativeSide(Degrees, Hundredths) ? Max + 1 - Degrees : Max - Degrees;
    }

    // Every inconsistency found, empty when the state hangs together.
    QStringList Inconsistencies() {
        QStringList Faults;
        // Records a failure and carries on, so one bad action reports all its effects together.
        // The text is built even when the check passes.
        auto Check = [&Faults](bool Ok, const QString &What) {
            if (!Ok)
                Faults << What;
        };
        TQvCalendar *Cal = Form->QvCalendar;
        TDateTime Date;
        Check(TryEncodeDate(Cal->Year(), Cal->Month(), Cal->Day(), Date),
              QStringLiteral("calendar date %1-%2-%3")
                  .arg(Cal->Year())
                  .arg(Cal->Month())
                  .arg(Cal->Day()));

        // February counts 28 days in leap years too, so a 29 in a label fails there. The other
        // months have the same length in any year, which is why a fixed year will do.
        const int ScanLength = Form->SelMonth == 2 ? 28 : DaysInAMonth(2001, Form->SelMonth);
        for (TLabel *L : {Form->newmoon, Form->firstq, Form->fullmoon, Form->lastq})
            Check(IsDayList(L->Caption(), ScanLength),
                  L->objectName() + QStringLiteral(" \"%1\"").arg(L->Caption()));
        for (TLabel *L : {Form->uppgang, Form->nedgang, Form->soluppgang, Form->solnedgang})
            Check(IsTimeCaption(L->Caption()),
                  L->objectName() + QStringLiteral(" \"%1\"").arg(L->Caption()));

        // The ten lines parse and agree with the controls that mirror them.
        const QString L1 = Line(1), L2 = Line(2), L8 = Line(8), L9 = Line(9);
        Check(Form->Memospara->Count() >= 10, QStringLiteral("fewer than ten lines"));
        Check(IsInteger(L1, -89, 89), "line 1 " + L1);
        Check(IsInteger(L2, -180, 180), "line 2 " + L2);
        Check(IsInteger(Line(3), -14, 14), "line 3 " + Line(3));
        Check(IsInteger(Line(4), 0, 25), "line 4 " + Line(4));
        Check(Line(5) == (Form->Checksommar->isChecked() ? "1" : "0"), "line 5 " + Line(5));
        Check(Line(6) == (Form->Checkfiske->isChecked() ? "1" : "0"), "line 6 " + Line(6));
        Check(Line(7) == (Form->Check05->isChecked() ? "0.5" : "0"), "line 7 " + Line(7));
        // The hundredths carry a minus sign only at zero degrees south or east.
        Check(IsInteger(L8, L1 == "0" ? -99 : 0, 99) && (L1 == "0" || !L8.startsWith('-')),
              "line 8 " + L8);
        // The separate test for a minus sign is needed for a text such as "-00", which reads as 0
        // and would pass the range.
        Check(IsInteger(L9, L2 == "0" ? -99 : 0, 99) && (L2 == "0" || !L9.startsWith('-')),
              "line 9 " + L9);
        Check(Line(10) == (Cal->StartOfWeek() == dowMonday ? "1" : "0"), "line 10 " + Line(10));
        Check(Line(4).toInt() == Form->ListBox3->ItemIndex(), QStringLiteral("time-zone list"));
        Check(Line(3).toInt() == static_cast<int>(std::trunc(Form->TimeZoneOffset)),
              QStringLiteral("line 3 and the offset"));
        const bool SystemZone = Form->ListBox3->ItemIndex() == TForm1::SystemZoneItem;
        Check(Form->Checksommar->isEnabled() == !SystemZone &&
                  Form->Check05->isEnabled() == !SystemZone,
              QStringLiteral("boxes enabled with a fixed zone only"));
        // Checked whether or not ZoneChosen is set. The expected value depends on the selected
        // date, so a calendar action can change it as well.
        if (SystemZone) {
            // The system's zone (the tests' UTC unless the caller sets another) on the day.
            const long double Expected =
                RoundSixByte(SystemZoneDay(DateOf(Cal->SelectedDate())).After);
            Check(Form->TimeZoneOffset == Expected, QStringLiteral("system zone offset"));
        } else if (ZoneChosen) {
            const long double Expected =
                Line(5).toInt() + Form->ListBox3->ItemIndex() - 12 + (Line(7) == "0" ? 0.0L : 0.5L);
            Check(Form->TimeZoneOffset == Expected, QStringLiteral("offset"));
        }

        // The applied place: lines, calendar, lists, label and marker say the same.
        const int Lat = L1.toInt(), Long = L2.toInt();
        // Without their sign the hundredths serve directly as item numbers in the two hundredths
        // lists.
        const int H8 = std::abs(L8.toInt()), H9 = std::abs(L9.toInt());
        const int LatItem = DegreeIndex(89, Lat, L8), LongItem = DegreeIndex(180, Long, L9);
        Check(Cal->Latitude() == WithHundredths(Lat, L8), QStringLiteral("calendar latitude"));
        Check(Cal->Longitude() == WithHundredths(Long, L9), QStringLiteral("calendar longitude"));
        // A list shows the applied item, or none after a Ctrl+click took its selection away.
        auto Shows = [](const TListBox *List, int Index) {
            return List->ItemIndex() == Index || List->ItemIndex() == -1;
        };
        Check(Shows(Form->ListLat1, LatItem), QStringLiteral("latitude list"));
        Check(Shows(Form->ListLong1, LongItem), QStringLiteral("longitude list"));
        Check(Shows(Form->ListLat2, H8), QStringLiteral("latitude hundredths"));
        Check(Shows(Form->ListLong2, H9), QStringLiteral("longitude hundredths"));
        // Built from the applied items, not from the lists' selections, so it holds even after a
        // Ctrl+click has cleared one. 33.87 south, 151.21 east gives "33°S.87  151°E.21".
        Check(Form->latlong->Caption() ==
                  Form->ListLat1->Items(LatItem) + "." + Form->ListLat2->Items(H8) + "  " +
                      Form->ListLong1->Items(LongItem) + "." + Form->ListLong2->Items(H9),
              "place label " + Form->latlong->Caption());
        // Longitude is positive to the west and latitude to the north, so both are subtracted: 59
        // north, 18 east (-18) puts the marker at 196, 29.
        Check(Form->prick->pos() == QPoint(178 - Long, 88 - Lat), QStringLiteral("marker"));

        // Timers and what they show.
        Check(!Form->latlongmap->isVisibleTo(Form->Panelmap) || Form->Timer3->Running(),
              QStringLiteral("hover label without its timer"));
        // The blink has two phases told apart by the timer's interval, so visibility and interval
        // must change together.
        Check(Form->prick->Visible() == (Form->Timer4->Interval() == 1000),
              QStringLiteral("marker blink"));
        Check(Form->Timer4->Running() == (Form->isVisible() && !Form->isMinimized()),
              QStringLiteral("blink running where nobody sees it, or stopped in sight"));
        Check(Form->Timer2->Running(), QStringLiteral("hourly refresh stopped"));

        // The window and the animation.
        Check(Form->HiddenToTray == 0 || Form->HiddenToTray == 1, QStringLiteral("HiddenToTray"));
        Check((Form->HiddenToTray == 1) == !Form->isVisible(),
              QStringLiteral("HiddenToTray %1, window %2")
                  .arg(Form->HiddenToTray)
                  .arg(Form->isVisible() ? "shown" : "hidden"));
        // Positions run to 31 although only 28 pictures are counted below, so a position has to go
        // through PhasePictures and cannot be used as a picture number.
        Check(Form->CurrentPicture >= 1 && Form->CurrentPicture <= 31,
              QStringLiteral("CurrentPicture"));
        Check(Form->TargetPicture >= 1 && Form->TargetPicture <= 31,
              QStringLiteral("TargetPicture"));
        int Shown = 0;
        for (int I = 1; I <= 28; ++I)
            Shown += Form->Image(I)->Visible();
        // No picture at all is accepted while the animation runs; once Timer1 is off, the next
        // check demands exactly one, and the right one.
        Check(Shown <= 1, QStringLiteral("%1 phase pictures shown").arg(Shown));
        if (!Form->Timer1->Enabled())
            Check(Form->CurrentPicture == Form->TargetPicture && Shown == 1 &&
                      Form->PhasePictures[static_cast<size_t>(Form->CurrentPicture)]->Visible(),
                  QStringLiteral("animation stopped before its target"));

        // The confirmation of a save is the one message allowed, so any other text fails the run.
        // No messages at all is fine.
        for (const QString &M : Messages)
            Check(M == "Latitude, longitude, time zone and the good fish days option are saved",
                  "message " + M);
        return Faults;
    }
};

TEST_F(RandomRunTest, UserActionsKeepTheWindowConsistent) {
    // Checks the starting state first, so that a fault already there is not blamed on the first
    // action. The second call, for the text, runs only on failure.
    ASSERT_TRUE(Inconsistencies().isEmpty()) << Inconsistencies().join("; ").toStdString();
    QStringList Recent;
    for (int Step = 1; Step <= ActionCount; ++Step) {
        Recent << Act();
        // Keeps the last eight descriptions, the newest at the end, as the trail shown in a
        // failure.
        if (Recent.size() > 8)
            Recent.removeFirst();
        const QStringList Faults = Inconsistencies();
        // Stops at the first bad step, since later actions would start from a state already broken
        // and blur the cause.
        ASSERT_TRUE(Faults.isEmpty()) << "after action " << Step << " (seed " << Seed
                                      << "), last actions: " << Recent.join(", ").toStdString()
                                      << "\n  " << Faults.join("\n  ").toStdString();
    }
}
} // namespace
