// What a screen reader finds in the main window: a name for every control, captions whose names
// follow their text, lists of items with the chosen one marked, the calendar as a table of 49
// cells with full weekdays and dates and the selected day marked, and tray and window icons that
// hold the pictures drawn for 32 pixels.
#include "FormFixture.h"
#include "app/Icons.h"

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QHelpEvent>
#include <QImage>
#include <QLocale>
#include <QSet>
#include <QToolTip>

namespace {
class AccessibilityTest : public FormFixture {
protected:
    static QAccessibleInterface *Interface(QObject *Object) {
        return QAccessible::queryAccessibleInterface(Object);
    }
    static QString NameOf(QObject *Object) {
        QAccessibleInterface *I = Interface(Object);
        return I ? I->text(QAccessible::Name) : QStringLiteral("<no interface>");
    }
    // The calendar's table interface, or nullptr.
    QAccessibleInterface *CalendarTable() const { return Interface(Form->QvCalendar); }
    // The index of the cell that holds day D of the shown month.
    int CellOfDay(int D) const {
        const int Offset = D - Form->QvCalendar->FirstCellDay();
        return 7 * (Offset / 7 + 1) + Offset % 7;
    }
    QString CellName(int Index) const {
        QAccessibleInterface *Cell = CalendarTable()->child(Index);
        return Cell ? Cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
    }
    // Every day cell says its own date and sits under the header of its weekday; the cells
    // before the first and after the last day say nothing.
    void ExpectCellsOfMonth(int Year, int Month) const {
        const QLocale Locale;
        const int Days = QDate(Year, Month, 1).daysInMonth();
        QSet<int> DayCells;
        for (int D = 1; D <= Days; ++D) {
            const QDate Date(Year, Month, D);
            const int Index = CellOfDay(D);
            DayCells.insert(Index);
            EXPECT_EQ(CellName(Index), Locale.toString(Date, QLocale::LongFormat)) << "day " << D;
            EXPECT_EQ(CellName(Index % 7), Locale.dayName(Date.dayOfWeek(), QLocale::LongFormat))
                << "header above day " << D;
        }
        for (int Index = 7; Index < 49; ++Index) {
            if (!DayCells.contains(Index)) {
                EXPECT_EQ(CellName(Index), QString()) << "cell " << Index;
            }
        }
    }
    // The indexes of the cells whose state says selected.
    QList<int> SelectedCells() const {
        QList<int> Result;
        for (int Index = 0; Index < CalendarTable()->childCount(); ++Index)
            if (CalendarTable()->child(Index)->state().selected)
                Result << Index;
        return Result;
    }
};

// Walks the window's accessible tree into its panels; every visible control of the form has a
// name, and the walk meets all of them.
TEST_F(AccessibilityTest, EveryVisibleControlHasAName) {
    Start(2000, 2, 15);
    QSet<QString> Met;
    std::function<void(QAccessibleInterface *)> Walk = [&](QAccessibleInterface *Parent) {
        for (int I = 0; I < Parent->childCount(); ++I) {
            QAccessibleInterface *Child = Parent->child(I);
            ASSERT_NE(Child, nullptr);
            auto *W = qobject_cast<QWidget *>(Child->object());
            if (!W || W->objectName().isEmpty() || !W->isVisibleTo(Form.get()))
                continue;
            Met.insert(W->objectName());
            EXPECT_FALSE(Child->text(QAccessible::Name).trimmed().isEmpty())
                << W->objectName().toStdString();
            if (dynamic_cast<TPanel *>(W))
                Walk(Child);
        }
    };
    QAccessibleInterface *Window = Interface(Form.get());
    ASSERT_NE(Window, nullptr);
    Walk(Window);

    QSet<QString> Controls;
    for (QWidget *W : Form->findChildren<QWidget *>()) {
        const bool OnForm =
            W->parentWidget() == Form.get() || (dynamic_cast<TPanel *>(W->parentWidget()) &&
                                                W->parentWidget()->parentWidget() == Form.get());
        if (OnForm && W->isVisibleTo(Form.get()))
            Controls.insert(W->objectName());
    }
    EXPECT_GT(Controls.size(), 50);
    EXPECT_EQ(Met, Controls);
}

TEST_F(AccessibilityTest, ControlsCarryTheirNames) {
    Start(2000, 2, 15);
    const struct {
        QWidget *Control;
        const char *Name;
    } Cases[] = {
        {Form->ListBox1, "Year"},
        {Form->ListBox2, "Month"},
        {Form->ListBox3, "Time zone"},
        {Form->ListLat1, "Latitude degrees"},
        {Form->ListLat2, "Latitude hundredths"},
        {Form->ListLong1, "Longitude degrees"},
        {Form->ListLong2, "Longitude hundredths"},
        {Form->QvCalendar, "Calendar"},
        {Form->map, "World map"},
        {Form->Panel1, "Moon phase"},
        {Form->Image(10), "Moon phase"},
        {Form->prick, "Chosen place"},
        {Form->newimg, "New Moon"},
        {Form->firstimg, "First Quarter"},
        {Form->fullimg, "Full Moon"},
        {Form->lastimg, "Last Quarter"},
        {Form->Image30, "Sun"},
        {Form->Image31, "Latitude"},
        {Form->Image32, "Longitude"},
        {Form->Label1, "Year:"},
        {Form->Label11, "Moon Rise:"},
        {Form->Label5, "New Moon:"},
        {Form->Button2, "Hide"},
        {Form->Button3, "Exit"},
        {Form->ButtonSpara, "Save"},
        {Form->Buttonweek, "Change start of week"},
        {Form->Check05, "+0.5h (+30 min)"},
        {Form->Checksommar, "Summer Time"},
        {Form->Checkfiske, "Show good fish days"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(NameOf(C.Control), QString::fromUtf8(C.Name)) << C.Name;
}

// Each list is a list of items that say their text, the selected one marked; the zone list's
// "Local (auto)" describes the computer's zone, as its tooltip does. A click moves the mark.
TEST_F(AccessibilityTest, ListItemsSayTheirTextsAndTheChoice) {
    Start(2000, 2, 15);
    const struct {
        TListBox *List;
        int Clicked;
    } Cases[] = {
        {Form->ListBox1, 0},   {Form->ListBox2, 11}, {Form->ListBox3, TForm1::SystemZoneItem},
        {Form->ListLat1, 179}, {Form->ListLat2, 3},  {Form->ListLong1, 361},
        {Form->ListLong2, 99},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.List->objectName().toStdString());
        QAccessibleInterface *List = Interface(C.List);
        ASSERT_NE(List, nullptr);
        EXPECT_EQ(List->role(), QAccessible::List);
        ASSERT_EQ(List->childCount(), C.List->Count());
        const auto Selected = [&] {
            QList<int> Rows;
            for (int Row = 0; Row < List->childCount(); ++Row)
                if (List->child(Row)->state().selected)
                    Rows << Row;
            return Rows;
        };
        const bool Zone = C.List == Form->ListBox3;
        for (int Row = 0; Row < C.List->Count(); ++Row) {
            QAccessibleInterface *Item = List->child(Row);
            ASSERT_NE(Item, nullptr) << Row;
            ASSERT_EQ(Item->role(), QAccessible::ListItem) << Row;
            ASSERT_EQ(Item->text(QAccessible::Name), C.List->Items(Row)) << Row;
            const QString Description =
                Zone && Row == TForm1::SystemZoneItem ? TForm1::SystemZoneDescription() : QString();
            ASSERT_EQ(Item->text(QAccessible::Description), Description) << Row;
        }
        ASSERT_GE(C.List->ItemIndex(), 0);
        ASSERT_NE(C.List->ItemIndex(), C.Clicked);
        EXPECT_EQ(Selected(), QList<int>{C.List->ItemIndex()});
        ClickItem(C.List, C.Clicked);
        ASSERT_EQ(C.List->ItemIndex(), C.Clicked);
        EXPECT_EQ(Selected(), QList<int>{C.Clicked});
        if (Zone) {
            const QPoint At = C.List->visualRect(Item(C.List, C.Clicked)).center();
            QHelpEvent Hover(QEvent::ToolTip, At, C.List->viewport()->mapToGlobal(At));
            QApplication::sendEvent(C.List->viewport(), &Hover);
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), TForm1::SystemZoneDescription());
            QToolTip::hideText();
        }
    }
}

// The rise and set captions and the phase-day captions are called by what they show now, and
// say what they are (the phase-day captions go on with the month's true phases).
TEST_F(AccessibilityTest, CaptionNamesFollowTheirText) {
    Start(2000, 2, 15);
    const struct {
        TLabel *Caption;
        const char *Description;
        bool More;
    } Cases[] = {
        {Form->uppgang, "Moon rise time", false},
        {Form->nedgang, "Moon set time", false},
        {Form->soluppgang, "Sun rise time", false},
        {Form->solnedgang, "Sun set time", false},
        {Form->newmoon, "Day of the New Moon. New moon: ", true},
        {Form->fullmoon, "Day of the Full Moon. Full moon: ", true},
    };
    QStringList Before;
    for (const auto &C : Cases) {
        Before << C.Caption->Caption();
        EXPECT_EQ(NameOf(C.Caption), C.Caption->Caption()) << C.Description;
        const QString Said = Interface(C.Caption)->text(QAccessible::Description);
        if (C.More)
            EXPECT_TRUE(Said.startsWith(QString::fromUtf8(C.Description))) << Said.toStdString();
        else
            EXPECT_EQ(Said, QString::fromUtf8(C.Description));
    }
    ChooseMonth(2001, 7);
    ClickDay(20);
    for (size_t I = 0; I < std::size(Cases); ++I) {
        const auto &C = Cases[I];
        ASSERT_NE(C.Caption->Caption(), Before[static_cast<int>(I)]) << C.Description;
        EXPECT_EQ(NameOf(C.Caption), C.Caption->Caption()) << C.Description;
    }
}

TEST_F(AccessibilityTest, CalendarIsATableOfCellsWithFullDates) {
    Start(2000, 2, 15);
    QAccessibleInterface *Table = CalendarTable();
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->role(), QAccessible::Table);
    ASSERT_EQ(Table->childCount(), 49);
    ASSERT_LT(Form->QvCalendar->FirstCellDay(), 1); // February 2000 starts on a Tuesday
    for (int Index = 0; Index < 49; ++Index) {
        QAccessibleInterface *Cell = Table->child(Index);
        ASSERT_NE(Cell, nullptr) << Index;
        EXPECT_EQ(Cell->role(), QAccessible::Cell) << Index;
        EXPECT_EQ(Table->indexOfChild(Cell), Index);
        EXPECT_EQ(Cell->parent(), Table);
        EXPECT_EQ(Table->childAt(Cell->rect().center().x(), Cell->rect().center().y()), Cell)
            << Index;
    }
    EXPECT_EQ(CellName(CellOfDay(15)), QLocale().toString(QDate(2000, 2, 15), QLocale::LongFormat));
    EXPECT_EQ(CellName(0), QLocale().dayName(7, QLocale::LongFormat)); // weeks start on Sunday
    ExpectCellsOfMonth(2000, 2);

    // Another month, and weeks that start on Monday.
    ChooseMonth(2001, 3);
    ExpectCellsOfMonth(2001, 3);
    ClickButton(Form->Buttonweek);
    ASSERT_EQ(Form->QvCalendar->StartOfWeek(), dowMonday);
    EXPECT_EQ(CellName(0), QLocale().dayName(1, QLocale::LongFormat));
    ExpectCellsOfMonth(2001, 3);
}

TEST_F(AccessibilityTest, SelectedDayCellIsSelected) {
    Start(2000, 2, 15);
    ASSERT_NE(CalendarTable(), nullptr);
    EXPECT_EQ(SelectedCells(), QList<int>{CellOfDay(15)});
    ClickDay(22);
    ASSERT_EQ(Form->QvCalendar->Day(), 22);
    EXPECT_EQ(SelectedCells(), QList<int>{CellOfDay(22)});
    // The calendar has the keyboard focus after the click, and so has the selected cell.
    ASSERT_TRUE(Form->QvCalendar->hasFocus());
    EXPECT_TRUE(CalendarTable()->child(CellOfDay(22))->state().focused);
    EXPECT_EQ(CalendarTable()->focusChild(), CalendarTable()->child(CellOfDay(22)));
    EXPECT_FALSE(CalendarTable()->child(CellOfDay(15))->state().focused);
}

// A screen reader moves through the calendar by rows and columns, with each column's weekday
// as its header.
TEST_F(AccessibilityTest, CalendarCellsByRowAndColumn) {
    Start(2000, 2, 15);
    ASSERT_NE(CalendarTable(), nullptr);
    QAccessibleTableInterface *Table = CalendarTable()->tableInterface();
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->rowCount(), 7);
    EXPECT_EQ(Table->columnCount(), 7);
    const QLocale Locale;
    for (int D : {1, 15, 29}) {
        const QDate Date(2000, 2, D);
        const int Index = CellOfDay(D);
        QAccessibleInterface *Cell = Table->cellAt(Index / 7, Index % 7);
        ASSERT_NE(Cell, nullptr) << D;
        EXPECT_EQ(Cell, CalendarTable()->child(Index)) << D;
        QAccessibleTableCellInterface *Position = Cell->tableCellInterface();
        ASSERT_NE(Position, nullptr) << D;
        EXPECT_EQ(Position->rowIndex(), Index / 7) << D;
        EXPECT_EQ(Position->columnIndex(), Index % 7) << D;
        EXPECT_EQ(Position->isSelected(), D == 15) << D;
        const QString Weekday = Locale.dayName(Date.dayOfWeek(), QLocale::LongFormat);
        EXPECT_EQ(Table->columnDescription(Index % 7), Weekday) << D;
        const auto Headers = Position->columnHeaderCells();
        ASSERT_EQ(Headers.size(), 1) << D;
        EXPECT_EQ(Headers.first()->text(QAccessible::Name), Weekday) << D;
    }
    EXPECT_EQ(Table->selectedCells(),
              QList<QAccessibleInterface *>{Table->cellAt(CellOfDay(15) / 7, CellOfDay(15) % 7)});
    EXPECT_EQ(Table->cellAt(7, 0), nullptr);
}

// Each tray picture holds its drawing at every size a notification area asks for, and the
// pixmap of each size is the one drawn for it, not another one scaled.
TEST_F(AccessibilityTest, TrayIconsHoldEverySize) {
    Start(2000, 2, 15);
    for (int N = 1; N <= 28; ++N) {
        const QIcon Icon = Form->TrayIcon(N)->Icon();
        const QList<QSize> Sizes = Icon.availableSizes();
        for (int Size : {16, 22, 24, 32, 48}) {
            SCOPED_TRACE(testing::Message() << "icon " << N << " at " << Size);
            EXPECT_TRUE(Sizes.contains(QSize(Size, Size)));
            const QString File =
                QStringLiteral(":/tray%1/tray%2.png").arg(Size).arg(N, 2, 10, QLatin1Char('0'));
            const QImage Drawn = Icon.pixmap(QSize(Size, Size), 1.0).toImage();
            ASSERT_EQ(Drawn.size(), QSize(Size, Size));
            EXPECT_EQ(Drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      QImage(File).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
}

// The window carries the sizes a window manager or panel uses, each the picture drawn for it,
// and none of the larger ones installed for launchers.
TEST_F(AccessibilityTest, ProgramIconHoldsTheSizesOfWindowsAndPanels) {
    Start(2000, 2, 15);
    const QIcon Icons[] = {Form->windowIcon(), ProgramIcon()};
    for (const QIcon &Icon : Icons) {
        EXPECT_EQ(Icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
        for (int Size : {16, 32, 48}) {
            SCOPED_TRACE(Size);
            const QImage Drawn = Icon.pixmap(QSize(Size, Size), 1.0).toImage();
            EXPECT_EQ(Drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                      QImage(QStringLiteral(":/icon/lunaro-%1.png").arg(Size))
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        EXPECT_LE(Icon.actualSize(QSize(256, 256)).width(), 48);
    }
    // Every picture the main tray icon carried to the notification area has both tray sizes.
    const auto Calls = Shell->CallsFor(Form->Traymoon->IconData().hWnd);
    int Adds = 0;
    for (const auto &Call : Calls)
        if (Call.Message == NIM_ADD || Call.Message == NIM_MODIFY) {
            ++Adds;
            EXPECT_TRUE(Call.Icon.availableSizes().contains(QSize(16, 16)));
            EXPECT_TRUE(Call.Icon.availableSizes().contains(QSize(32, 32)));
        }
    EXPECT_GT(Adds, 0);
}
} // namespace
