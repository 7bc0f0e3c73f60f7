// The public holidays in the window: the calendar's context menu that chooses the state, the
// marked days with their names, and the choice kept in preference line 12.
#include "FormFixture.h"
#include "support/TooltipShot.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QMenu>
#include <QToolTip>
#include <QWindow>

namespace {
const char *const LoadError = "An error occurred while loading preferences";

class HolidayChoiceTest : public FormFixture {
protected:
    QMenu *Menu() const { return Form->PopupHolidays->Menu(); }
    TQvCalendar *Cal() const { return Form->QvCalendar; }
    QPoint CentreOfDay(int D) const {
        const int Offset = D - Cal()->FirstCellDay();
        const TRect R = Cal()->CellRect(Offset % 7, Offset / 7 + 1);
        return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
    }
    // A right click on day D, as the platform reports it.
    void RightClickDay(int D) {
        const QPoint At = CentreOfDay(D);
        QContextMenuEvent E(QContextMenuEvent::Mouse, At, Cal()->mapToGlobal(At));
        QApplication::sendEvent(Cal(), &E);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu()));
    }
    // Chooses the item with the caption from the open menu with the pointer.
    void ClickMenuItem(const QString &Caption) {
        ASSERT_TRUE(Menu()->isVisible());
        for (QAction *A : Menu()->actions())
            if (A->text() == Caption) {
                QTest::mouseClick(Menu(), Qt::LeftButton, {}, Menu()->actionGeometry(A).center());
                EXPECT_FALSE(Menu()->isVisible());
                return;
            }
        FAIL() << "no item " << Caption.toStdString();
    }
    // The tooltip that day D shows, from no tooltip (a tooltip fades out when it is hidden).
    QString TooltipOfDay(int D) {
        QToolTip::hideText();
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        const QPoint At = CentreOfDay(D);
        QHelpEvent E(QEvent::ToolTip, At, Cal()->mapToGlobal(At));
        QApplication::sendEvent(Cal(), &E);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
    QString DescriptionOfDay(int D) const {
        QAccessibleInterface *Table = QAccessible::queryAccessibleInterface(Cal());
        const int Offset = D - Cal()->FirstCellDay();
        QAccessibleInterface *Cell =
            Table ? Table->child(7 * (Offset / 7 + 1) + Offset % 7) : nullptr;
        return Cell ? Cell->text(QAccessible::Description) : QStringLiteral("<no cell>");
    }
    // The checked item's caption; several or none give an empty text.
    QString CheckedItem() const {
        QString Found;
        for (QAction *A : Menu()->actions())
            if (A->isChecked()) {
                if (!Found.isEmpty())
                    return QString();
                Found = A->text();
            }
        return Found;
    }
    QStringList RiseSetCaptions() const {
        return {Form->uppgang->Caption(), Form->nedgang->Caption(), Form->soluppgang->Caption(),
                Form->solnedgang->Caption()};
    }
};

TEST_F(HolidayChoiceTest, WithoutAChoiceTheCalendarShowsNoHolidays) {
    Start(2024, 10, 15);
    EXPECT_EQ(Cal()->GermanState(), gsNone);
    EXPECT_FALSE(Cal()->CalendarOptions().Contains(coCalcHolidays));
    EXPECT_FALSE(Cal()->HolidaysByYear());
    EXPECT_EQ(Cal()->PopupMenu(), Form->PopupHolidays);
    // The menu belongs to the window and offers no holidays and the sixteen states.
    EXPECT_EQ(Menu()->parentWidget(), Form.get());
    EXPECT_EQ(Menu()->accessibleName(), QStringLiteral("Public holidays"));
    QStringList Captions;
    for (QAction *A : Menu()->actions())
        if (!A->isSeparator())
            Captions << A->text();
    QStringList Expected{QStringLiteral("No holidays")};
    for (const TGermanStateInfo &S : GermanStates)
        Expected << QString::fromUtf8(S.Name);
    EXPECT_EQ(Captions, Expected);
    EXPECT_EQ(CheckedItem(), QStringLiteral("No holidays"));
    Cal()->grab();
    EXPECT_EQ(Cal()->Holidays(3), 0);
    EXPECT_TRUE(TooltipOfDay(3).isEmpty());
}

TEST_F(HolidayChoiceTest, ChosenStateMarksItsHolidaysWithTheirNamesAndKeepsThePlace) {
    Start(2024, 10, 15);
    const float Latitude = Cal()->Latitude(), Longitude = Cal()->Longitude();
    const QStringList Times = RiseSetCaptions();
    RightClickDay(20);
    EXPECT_EQ(Menu()->windowHandle()->transientParent(), Form->windowHandle());
    ClickMenuItem(QStringLiteral("Hamburg"));

    EXPECT_EQ(Cal()->GermanState(), gsHamburg);
    EXPECT_TRUE(Cal()->CalendarOptions().Contains(coCalcHolidays));
    EXPECT_TRUE(Cal()->HolidaysByYear());
    EXPECT_EQ(Cal()->Latitude(), Latitude);
    EXPECT_EQ(Cal()->Longitude(), Longitude);
    EXPECT_EQ(RiseSetCaptions(), Times);
    EXPECT_EQ(CheckedItem(), QStringLiteral("Hamburg"));
    EXPECT_EQ(Line(12), QStringLiteral("HH"));
    EXPECT_EQ(Cal()->Day(), 15);
    EXPECT_EQ(Cal()->Month(), 10);

    // Reformationstag is a public holiday in Hamburg since 2018.
    Cal()->grab();
    EXPECT_EQ(Cal()->Holidays(31), 16);
    EXPECT_EQ(Cal()->Holidays(3), 3);
    EXPECT_EQ(Cal()->Holidays(30), 0);
    EXPECT_EQ(TooltipOfDay(31), QStringLiteral("Reformationstag"));
    EXPECT_EQ(TooltipOfDay(3), QStringLiteral("Tag der deutschen Einheit"));
    EXPECT_TRUE(TooltipOfDay(30).isEmpty());
    EXPECT_EQ(DescriptionOfDay(31), QStringLiteral("Reformationstag"));
    EXPECT_TRUE(DescriptionOfDay(30).isEmpty());
    // Named days have names but no holiday mark.
    ChooseMonth(2024, 12);
    Cal()->grab();
    EXPECT_EQ(TooltipOfDay(24), QStringLiteral("Heiligabend"));
    EXPECT_EQ(Cal()->Holidays(24), -20);

    // Back to no holidays: the calendar as at the start.
    RightClickDay(10);
    ClickMenuItem(QStringLiteral("No holidays"));
    EXPECT_EQ(Cal()->GermanState(), gsNone);
    EXPECT_FALSE(Cal()->CalendarOptions().Contains(coCalcHolidays));
    EXPECT_FALSE(Cal()->HolidaysByYear());
    EXPECT_EQ(Cal()->Latitude(), Latitude);
    EXPECT_EQ(Cal()->Longitude(), Longitude);
    EXPECT_EQ(CheckedItem(), QStringLiteral("No holidays"));
    EXPECT_EQ(Line(12), QStringLiteral("0"));
    Cal()->grab();
    EXPECT_EQ(Cal()->Holidays(25), 0);
    EXPECT_TRUE(TooltipOfDay(25).isEmpty());
    EXPECT_TRUE(DescriptionOfDay(25).isEmpty());
}

TEST_F(HolidayChoiceTest, KeyboardOpensTheMenuOverTheSelectedDay) {
    Start(2024, 5, 15);
    Cal()->setFocus();
    QTest::keyClick(Cal(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Menu()));
    EXPECT_EQ(Form->PopupHolidays->PopupPoint(), Cal()->mapToGlobal(CentreOfDay(15)));
    // Down to the first item, past the separator, to the second state; Return chooses it.
    QTest::keyClick(Menu(), Qt::Key_Down);
    QTest::keyClick(Menu(), Qt::Key_Down);
    QTest::keyClick(Menu(), Qt::Key_Down);
    QTest::keyClick(Menu(), Qt::Key_Return);
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_EQ(Cal()->GermanState(), gsBayern);
    Cal()->grab();
    EXPECT_EQ(Cal()->Holidays(30), 13); // Fronleichnam
    EXPECT_EQ(TooltipOfDay(30), QStringLiteral("Fronleichnam"));
}

TEST_F(HolidayChoiceTest, ChoiceIsSavedAndComesBack) {
    Start(2024, 3, 15);
    RightClickDay(1);
    ClickMenuItem(QStringLiteral("Berlin"));
    ClickButton(Form->ButtonSpara);
    const QStringList Saved = QString::fromLatin1(ReadFile()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(Saved.size(), 13); // twelve lines, each ended
    EXPECT_EQ(Saved.at(11), QStringLiteral("BE"));
    Form.reset();

    Messages.clear();
    Start(2024, 3, 15);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    EXPECT_EQ(Cal()->GermanState(), gsBerlin);
    EXPECT_TRUE(Cal()->HolidaysByYear());
    EXPECT_EQ(CheckedItem(), QStringLiteral("Berlin"));
    // The place is the file's, not Berlin's.
    EXPECT_NEAR(Cal()->Latitude(), 59.0, 1e-4);
    EXPECT_NEAR(Cal()->Longitude(), -18.0, 1e-4);
    Cal()->grab();
    EXPECT_EQ(Cal()->Holidays(8), 18); // Internationaler Frauentag, since 2019
}

struct TLineCase {
    const char *Line; // nullptr: the file has ten lines
    TGermanState State;
    const char *Kept; // line 12 after loading
    bool Reported;
};

TEST_F(HolidayChoiceTest, LineTwelveChoosesTheStateAndABadOneIsReported) {
    const TLineCase Cases[] = {
        {nullptr, gsNone, "", false},     {"", gsNone, "", false},
        {"0", gsNone, "0", false},        {"BY", gsBayern, "BY", false},
        {" sn ", gsSachsen, "SN", false}, {"th", gsThueringen, "TH", false},
        {"XX", gsNone, "0", true},        {"17", gsNone, "0", true},
        {"Bayern", gsNone, "0", true},    {"1", gsNone, "0", true},
    };
    for (const TLineCase &C : Cases) {
        SCOPED_TRACE(C.Line ? C.Line : "<no line>");
        QStringList Lines = DefaultLines();
        if (C.Line)
            Lines << QStringLiteral("1") << QString::fromLatin1(C.Line);
        WritePreferences(Lines);
        Messages.clear();
        Start(2024, 3, 15);
        EXPECT_EQ(Messages, C.Reported ? QStringList{LoadError} : QStringList{});
        EXPECT_EQ(Cal()->GermanState(), C.State);
        EXPECT_EQ(Cal()->CalendarOptions().Contains(coCalcHolidays), C.State != gsNone);
        EXPECT_EQ(Line(12), QString::fromLatin1(C.Kept));
        EXPECT_EQ(CheckedItem(), C.State == gsNone ? QStringLiteral("No holidays")
                                                   : QString::fromUtf8(GermanStates[C.State].Name));
        Form.reset();
    }
}

// May 2024 in Bayern, its four public holidays in the holiday colours and the tooltip over
// Fronleichnam. With LUNARO_HOLIDAYS_SCREENSHOT set to a file name the window with the tooltip
// is saved there (docs/holidays.png is made this way).
TEST_F(HolidayChoiceTest, MonthWithHolidaysAndTheTooltipOfOne) {
    WritePreferences(DefaultLines() + QStringList{"1", "BY"});
    Start(2024, 5, 15);
    FinishAnimation();
    Form->Timer4->SetEnabled(false); // the marker in its shown phase
    Form->prick->SetVisible(true);
    ASSERT_EQ(Cal()->GermanState(), gsBayern);
    const QImage Window = Form->grab().toImage();
    const qreal Ratio = Window.devicePixelRatio();
    // Red text in the cells of the public holidays (1, 9, 20 and 30 May), none in a plain day's.
    auto HasRed = [&](int Day) {
        const QPoint Corner = Cal()->mapTo(Form.get(), QPoint(0, 0));
        const int Offset = Day - Cal()->FirstCellDay();
        const TRect R = Cal()->CellRect(Offset % 7, Offset / 7 + 1);
        for (int Y = R.Top; Y < R.Bottom; ++Y)
            for (int X = R.Left; X < R.Right; ++X) {
                const QColor C =
                    Window.pixelColor(((QPointF(Corner) + QPointF(X, Y)) * Ratio).toPoint());
                if (C.red() > 200 && C.green() < 80 && C.blue() < 80)
                    return true;
            }
        return false;
    };
    for (int Day : {1, 9, 20, 30})
        EXPECT_TRUE(HasRed(Day)) << Day;
    for (int Day : {2, 21, 29})
        EXPECT_FALSE(HasRed(Day)) << Day;

    EXPECT_EQ(TooltipOfDay(30), QStringLiteral("Fronleichnam"));
    QWidget *Tip = ShownTooltip();
    ASSERT_NE(Tip, nullptr);
    // The window with the tip where it stands on the screen, on a canvas that holds both.
    const QImage Canvas = WindowWithTooltip(*Form, Window, *Tip).Canvas;
    // The tip lies beside the day it names.
    const QPoint Day30 = Cal()->mapToGlobal(CentreOfDay(30));
    EXPECT_LT((Tip->geometry().center() - Day30).manhattanLength(), 120);
    QToolTip::hideText();

    const QString Target = qEnvironmentVariable("LUNARO_HOLIDAYS_SCREENSHOT");
    if (!Target.isEmpty()) {
        EXPECT_TRUE(Canvas.save(Target, "PNG")) << Target.toStdString();
    }
}

} // namespace
