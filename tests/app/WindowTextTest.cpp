// The window's texts with the fonts a machine may have: every caption, button text and list item
// whole inside its control, no caption running into another caption or a control, all in the
// family the window chose; and with the window's own family every text in its own size. The
// font set is the process's (LUNARO_TEST_FONTS, see TestFonts.h): CTest runs these tests once
// per set.
#include "PlaceFixture.h"
#include "platform/Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace {
// The family a font is drawn in, without the foundry Qt may add to its name.
QString FamilyName(const QString &Family) {
    return Family.section(QStringLiteral(" ["), 0, 0);
}

QString NameOf(const QWidget *W) {
    return W->objectName().isEmpty() ? QString::fromLatin1(W->metaObject()->className())
                                     : W->objectName();
}

// The controls of the window that show text.
QList<QWidget *> TextControls(TForm1 *Form) {
    QList<QWidget *> Controls;
    for (QWidget *W : Form->findChildren<QWidget *>())
        if (dynamic_cast<TLabel *>(W) || dynamic_cast<TButton *>(W) ||
            dynamic_cast<TCheckBox *>(W) || dynamic_cast<TListBox *>(W))
            Controls << W;
    return Controls;
}

class WindowText : public PlaceFixture {
protected:
    // Walks the window through states that show long texts and runs Check in each: the start;
    // every time zone, which moves the rise and set times through the hours of the day; the
    // farthest place of the lists; the months of 1999, some with two full moons; and the map's
    // hover caption at its widest.
    void Walk(const std::function<void(const QString &State)> &Check) {
        Check(QStringLiteral("start"));
        for (int I = 0; I < Form->ListBox3->Count(); ++I) {
            ClickItem(Form->ListBox3, I);
            Check(QStringLiteral("time zone ") + Form->ListBox3->Items(I));
        }
        ClickItem(Form->ListLat1, QStringLiteral("89°S"));
        ClickItem(Form->ListLat2, QStringLiteral("99"));
        ClickItem(Form->ListLong1, QStringLiteral("179°W"));
        ClickItem(Form->ListLong2, QStringLiteral("99"));
        Check(QStringLiteral("place ") + Form->latlong->Caption());
        ClickItem(Form->ListLat1, QStringLiteral("59°N"));
        ClickItem(Form->ListLong1, QStringLiteral("18°E"));
        ClickItem(Form->ListBox1, QStringLiteral("1999"));
        for (int M = 1; M <= 12; ++M) {
            ClickItem(Form->ListBox2, QString::number(M));
            Check(QStringLiteral("1999-%1").arg(M));
        }
        Form->Timer4->SetEnabled(false);
        Form->prick->SetVisible(false);
        MoveOnMap({0, 179});
        ASSERT_TRUE(Form->latlongmap->isVisible());
        Check(QStringLiteral("hover ") + Form->latlongmap->Caption());
    }

    // Every text whole inside its control, and no caption over another caption or a control.
    void ExpectTextsFit(const QString &State) {
        SCOPED_TRACE(State.toStdString());
        for (QWidget *W : TextControls(Form)) {
            if (!W->isVisibleTo(Form))
                continue;
            SCOPED_TRACE(NameOf(W).toStdString());
            const QFontMetrics Metrics(W->font());
            if (auto *L = dynamic_cast<TLabel *>(W)) {
                const QRect Ink = Metrics.boundingRect(QRect(0, 0, 10000, 10000),
                                                       Qt::AlignLeft | Qt::AlignTop, L->text());
                EXPECT_LE(Ink.width(), L->width()) << L->text().toStdString();
                EXPECT_LE(Ink.height(), L->height()) << L->text().toStdString();
                for (const QString &Line : L->text().split(QLatin1Char('\n')))
                    EXPECT_LE(Metrics.horizontalAdvance(Line), L->width()) << Line.toStdString();
                EXPECT_TRUE(L->parentWidget()->rect().contains(L->geometry()))
                    << L->text().toStdString();
                for (const QWidget *Other :
                     L->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                    if (Other != L && Other->isVisibleTo(Form) &&
                        !dynamic_cast<const TImage *>(Other)) {
                        EXPECT_FALSE(L->geometry().intersects(Other->geometry()))
                            << L->text().toStdString() << " runs into "
                            << NameOf(Other).toStdString();
                    }
                }
            } else if (auto *B = dynamic_cast<TButton *>(W)) {
                QStyleOptionButton Option;
                Option.initFrom(B);
                Option.text = B->text();
                const QRect Room =
                    B->style()->subElementRect(QStyle::SE_PushButtonContents, &Option, B);
                EXPECT_LE(Metrics.horizontalAdvance(B->text()), Room.width())
                    << B->text().toStdString();
                EXPECT_LE(Metrics.height(), Room.height());
            } else if (auto *C = dynamic_cast<TCheckBox *>(W)) {
                QStyleOptionButton Option;
                Option.initFrom(C);
                Option.text = C->text();
                const QRect Room =
                    C->style()->subElementRect(QStyle::SE_CheckBoxContents, &Option, C);
                EXPECT_LE(Metrics.horizontalAdvance(C->text()), Room.width())
                    << C->text().toStdString();
                EXPECT_LE(Metrics.height(), Room.height());
            } else if (auto *List = dynamic_cast<TListBox *>(W)) {
                // An item view draws the text inside a margin on each side of the item.
                const int Margin =
                    List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List) + 1;
                for (int I = 0; I < List->Count(); ++I) {
                    const QRect Item = List->visualRect(List->model()->index(I, 0));
                    ASSERT_LE(Item.right(), List->viewport()->width() - 1);
                    ASSERT_LE(Metrics.horizontalAdvance(List->Items(I)), Item.width() - 2 * Margin)
                        << List->Items(I).toStdString();
                }
            }
        }
    }
};

TEST_F(WindowText, EveryTextFitsItsControlAndNoCaptionRunsIntoAnother) {
    Walk([this](const QString &State) { ExpectTextsFit(State); });
}

TEST_F(WindowText, DrawnInTheChosenFamilyWithTheirOwnWeight) {
    const QString Chosen = FamilyName(InstalledFamily(Form->font().families()));
    ASSERT_FALSE(Chosen.isEmpty()) << Form->font().families().join(", ").toStdString();
    Walk([&](const QString &State) {
        SCOPED_TRACE(State.toStdString());
        QList<QWidget *> Controls = TextControls(Form);
        Controls << Form->QvCalendar;
        for (const QWidget *W : Controls) {
            const QFontInfo Drawn(W->font());
            EXPECT_EQ(FamilyName(Drawn.family()).toStdString(), Chosen.toStdString())
                << NameOf(W).toStdString();
            // Every caption is bold but the phase panel's and the credit line.
            const bool Bold =
                dynamic_cast<const TLabel *>(W) && W != Form->Label9 && W != Form->Label15;
            EXPECT_EQ(Drawn.bold(), Bold) << NameOf(W).toStdString();
        }
    });
}

// Registered for the sets that hold the window's own family.
TEST_F(WindowText, WithTheWindowsFamilyEveryTextInItsOwnSize) {
    ASSERT_EQ(FamilyName(InstalledFamily(Form->font().families())),
              QStringLiteral("Liberation Sans"));
    Walk([&](const QString &State) {
        SCOPED_TRACE(State.toStdString());
        for (const QWidget *W : TextControls(Form)) {
            const qreal Size = W == Form->latlong ? 10 : W == Form->latlongmap ? 12 : 8;
            EXPECT_DOUBLE_EQ(W->font().pointSizeF(), Size) << NameOf(W).toStdString();
            EXPECT_TRUE(W->font().stretch() == QFont::AnyStretch ||
                        W->font().stretch() == QFont::Unstretched)
                << NameOf(W).toStdString() << ": " << W->font().stretch();
        }
    });
}

// The system's zone for one start of the window, through TZ; the zone the process had after it.
class TSystemZone {
public:
    explicit TSystemZone(const char *Zone) {
        if (const char *Old = std::getenv("TZ"))
            FOld = Old;
        setenv("TZ", Zone, 1);
        tzset();
    }
    ~TSystemZone() {
        if (FOld)
            setenv("TZ", FOld->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TSystemZone(const TSystemZone &) = delete;
    TSystemZone &operator=(const TSystemZone &) = delete;

private:
    std::optional<std::string> FOld;
};

// Registered for the sets that hold the window's own family. The system's zone is chosen by
// the preferences (line 4 "25"); its name, short or long, is the item's tooltip and description,
// and the list keeps the window's font whole.
TEST_F(WindowText, WithTheWindowsFamilyTheZoneListKeepsItsSizeWithTheSystemZone) {
    const char *const Zones[] = {"UTC", "Europe/Stockholm", "America/Argentina/Buenos_Aires",
                                 "America/North_Dakota/New_Salem", "Antarctica/DumontDUrville"};
    for (const char *Zone : Zones) {
        SCOPED_TRACE(Zone);
        const TSystemZone System(Zone);
        delete Form;
        WritePreferences({"59", "-18", "1", "25", "0", "0", "0", "00", "00", "0"});
        Form = new TForm1;
        App.SetMainForm(Form);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
        ASSERT_EQ(Form->ListBox3->ItemIndex(), TForm1::SystemZoneItem);
        EXPECT_DOUBLE_EQ(Form->ListBox3->font().pointSizeF(), 8);
        EXPECT_TRUE(Form->ListBox3->font().stretch() == QFont::AnyStretch ||
                    Form->ListBox3->font().stretch() == QFont::Unstretched)
            << Form->ListBox3->font().stretch();
        const QModelIndex Item = Form->ListBox3->model()->index(TForm1::SystemZoneItem, 0);
        EXPECT_TRUE(Item.data(Qt::ToolTipRole).toString().contains(QString::fromLatin1(Zone)))
            << Item.data(Qt::ToolTipRole).toString().toStdString();
        EXPECT_TRUE(Item.data(Qt::AccessibleDescriptionRole)
                        .toString()
                        .contains(QString::fromLatin1(Zone)));
        ExpectTextsFit(QStringLiteral("system zone ") + QString::fromLatin1(Zone));
    }
}
} // namespace
