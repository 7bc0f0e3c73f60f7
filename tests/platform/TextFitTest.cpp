// Texts that must fit their controls: the order in which a font is narrowed and shrunk, the room
// a caption has among its neighbours, and captions, buttons, check boxes and lists that fit
// their text into it.
#include "platform/TextFit.h"
#include "platform/Controls.h"
#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {
struct TFitCase {
    const char *Name;
    bool InPixels;                           // the font is given in pixels, 12, else 8 points
    std::function<bool(const QFont &)> Fits; // the text fits in a font
    bool Narrower;                           // the font answered is semi-condensed
    qreal Size;                              // and of this many points or pixels
};

void PrintTo(const TFitCase &C, std::ostream *Out) {
    *Out << C.Name;
}

qreal SizeOf(const QFont &F) {
    return F.pointSizeF() > 0 ? F.pointSizeF() : F.pixelSize();
}

// The caption's own font: 8 points, or 12 pixels for a font sized in pixels.
QFont OwnFont(bool InPixels) {
    QFont Own(QStringLiteral("Liberation Sans"));
    if (InPixels)
        Own.setPixelSize(12);
    else
        Own.setPointSize(8);
    return Own;
}

class FittingFontTest : public testing::TestWithParam<TFitCase> {};

TEST_P(FittingFontTest, OwnFontThenNarrowerThenSmallerByHalfPoints) {
    const TFitCase &C = GetParam();
    QFont Own = OwnFont(C.InPixels);
    Own.setBold(true);
    QList<QFont> Tried;
    const QFont Answer = FittingFont(Own, [&](const QFont &F) {
        Tried << F;
        return C.Fits(F);
    });
    EXPECT_EQ(Answer.stretch() == QFont::SemiCondensed, C.Narrower);
    EXPECT_DOUBLE_EQ(SizeOf(Answer), C.Size);
    EXPECT_TRUE(Answer.bold());
    EXPECT_EQ(Answer.family(), Own.family());
    // Tried from the own font on, each no wider nor larger than the one before, the answer last.
    ASSERT_FALSE(Tried.isEmpty());
    EXPECT_EQ(Tried.front(), Own);
    EXPECT_EQ(Tried.back(), Answer);
    const auto Key = [](const QFont &F) {
        return std::pair(F.stretch() != QFont::SemiCondensed, SizeOf(F));
    };
    for (qsizetype I = 1; I < Tried.size(); ++I)
        EXPECT_LT(Key(Tried[I]), Key(Tried[I - 1])) << I;
}

const auto Narrow = [](const QFont &F) { return F.stretch() == QFont::SemiCondensed; };

INSTANTIATE_TEST_SUITE_P(
    Cases, FittingFontTest,
    testing::Values(
        TFitCase{"FitsInItsOwnFont", false, [](const QFont &) { return true; }, false, 8},
        TFitCase{"FitsNarrower", false, Narrow, true, 8},
        TFitCase{"FitsNarrowerAtSevenPoints", false,
                 [](const QFont &F) { return Narrow(F) && F.pointSizeF() <= 7; }, true, 7},
        TFitCase{"FitsNarrowerAtSixAndAHalfPoints", false,
                 [](const QFont &F) { return Narrow(F) && F.pointSizeF() <= 6.5; }, true, 6.5},
        TFitCase{"NeverFitsAndEndsAtSixPoints", false, [](const QFont &) { return false; }, true,
                 6},
        TFitCase{"InPixelsFitsAtNinePixels", true,
                 [](const QFont &F) { return Narrow(F) && F.pixelSize() <= 9; }, true, 9},
        TFitCase{"InPixelsNeverFitsAndEndsAtEightPixels", true, [](const QFont &) { return false; },
                 true, 8}),
    [](const testing::TestParamInfo<TFitCase> &Info) { return std::string(Info.param.Name); });

// The search by width answers what FittingFont answers for "the text fits the room", for every
// room from none to more than the text needs, whether or not the widths go with the size as the
// search's first guess assumes.
struct TWidthCase {
    const char *Name;
    bool InPixels; // the font is given in pixels, 12, else 8 points
    std::function<qreal(const QFont &)> Width;
};

void PrintTo(const TWidthCase &C, std::ostream *Out) {
    *Out << C.Name;
}

class FittingFontForWidthTest : public testing::TestWithParam<TWidthCase> {};

TEST_P(FittingFontForWidthTest, AnswersAsTheSearchThroughEveryFont) {
    const TWidthCase &C = GetParam();
    QFont Own = OwnFont(C.InPixels);
    const int Needs = static_cast<int>(std::ceil(C.Width(Own)));
    for (int Room = 0; Room <= Needs + 2; ++Room) {
        const QFont Plain =
            FittingFont(Own, [&](const QFont &F) { return std::ceil(C.Width(F)) <= Room; });
        EXPECT_EQ(FittingFontForWidth(Own, C.Width, Room), Plain)
            << "room " << Room << ": " << Plain.toString().toStdString();
    }
}

// A text's width in a font of the family at hand.
std::function<qreal(const QFont &)> Measured(const char *Family, const char *Text, bool Bold) {
    return [=](const QFont &Font) {
        QFont F = Font;
        F.setFamily(QString::fromLatin1(Family));
        F.setBold(Bold);
        return QFontMetricsF(F).horizontalAdvance(QString::fromUtf8(Text));
    };
}

// 100 pixels in the own font; Shrink gives the share left at a share of the own size.
std::function<qreal(const QFont &)> Modelled(const std::function<qreal(qreal)> &Shrink) {
    return [Shrink](const QFont &F) {
        const bool InPoints = F.pointSizeF() > 0;
        const qreal Share = InPoints ? F.pointSizeF() / 8 : F.pixelSize() / 12.0;
        return 100 * Shrink(Share) * (F.stretch() == QFont::SemiCondensed ? 0.95 : 1);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Widths, FittingFontForWidthTest,
    testing::Values(
        TWidthCase{"ZoneNameInLiberationSans", false,
                   Measured("Liberation Sans", "Europe/Berlin (auto)", false)},
        TWidthCase{"ZoneNameInDejaVuSansWithItsCondensedFace", false,
                   Measured("DejaVu Sans", "Europe/Berlin (auto)", false)},
        TWidthCase{"BoldCaptionInDejaVuSans", false,
                   Measured("DejaVu Sans", "Change start of week", true)},
        TWidthCase{"InPixelsInLiberationSans", true,
                   Measured("Liberation Sans", "America/Argentina/Buenos_Aires", false)},
        TWidthCase{"WithTheSize", false, Modelled([](qreal S) { return S; })},
        TWidthCase{"FarLessThanTheSize", false, Modelled([](qreal S) { return 0.9 + S / 10; })},
        TWidthCase{"FarMoreThanTheSize", false, Modelled([](qreal S) { return S * S * S * S; })},
        TWidthCase{"InOneStep", false, Modelled([](qreal S) { return S > 0.85 ? 1.0 : 0.5; })},
        TWidthCase{"InPixelsWithTheSize", true, Modelled([](qreal S) { return S; })}),
    [](const testing::TestParamInfo<TWidthCase> &Info) { return std::string(Info.param.Name); });

// The search by size answers what FittingFont answers for "the text fits the room either way",
// for rooms from none to more than the text needs in width and in height.
class FittingFontForSizeTest : public testing::TestWithParam<TWidthCase> {};

TEST_P(FittingFontForSizeTest, AnswersAsTheSearchThroughEveryFont) {
    const TWidthCase &C = GetParam();
    QFont Own = OwnFont(C.InPixels);
    // As high as the font's lines, which go with the font's size but not with its stretch.
    const auto Size = [&C](const QFont &F) {
        return QSizeF(C.Width(F), QFontMetricsF(F).height());
    };
    const QSize Needs = Size(Own).toSize() + QSize(1, 1);
    for (int Height = Needs.height() - 5; Height <= Needs.height() + 1; ++Height)
        for (int Width = 0; Width <= Needs.width() + 2; Width += 3) {
            const QSize Room(Width, Height);
            const QFont Plain = FittingFont(Own, [&](const QFont &F) {
                const QSizeF S = Size(F);
                return std::ceil(S.width()) <= Room.width() &&
                       std::ceil(S.height()) <= Room.height();
            });
            EXPECT_EQ(FittingFontForSize(Own, Size, Room), Plain)
                << "room " << Width << " x " << Height << ": " << Plain.toString().toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FittingFontForSizeTest,
    testing::Values(TWidthCase{"ZoneNameInLiberationSans", false,
                               Measured("Liberation Sans", "Europe/Berlin (auto)", false)},
                    TWidthCase{"BoldCaptionInDejaVuSans", false,
                               Measured("DejaVu Sans", "Change start of week", true)},
                    TWidthCase{"FarMoreThanTheSize", false,
                               Modelled([](qreal S) { return S * S * S * S; })},
                    TWidthCase{"InPixelsWithTheSize", true, Modelled([](qreal S) { return S; })}),
    [](const testing::TestParamInfo<TWidthCase> &Info) { return std::string(Info.param.Name); });

// A parent of 200 x 100 pixels with a caption at 10, 10 of 13 pixels' height and one other
// control placed around it.
struct TRoomCase {
    const char *Name;
    enum { Button, Picture, HiddenButton, Caption } Kind;
    QRect Other;
    QSize Room;
};

void PrintTo(const TRoomCase &C, std::ostream *Out) {
    *Out << C.Name;
}

class CaptionRoomTest : public testing::TestWithParam<TRoomCase> {};

TEST_P(CaptionRoomTest, ReachesToTheNextControlBesideOrBelow) {
    const TRoomCase &C = GetParam();
    QWidget Parent;
    Parent.resize(200, 100);
    auto *Label = new TLabel(&Parent);
    Label->setGeometry(10, 10, 20, 13);
    QWidget *Other = nullptr;
    switch (C.Kind) {
    case TRoomCase::Button:
    case TRoomCase::HiddenButton:
        Other = new TButton(&Parent);
        break;
    case TRoomCase::Picture:
        Other = new TImage(&Parent);
        break;
    case TRoomCase::Caption:
        Other = new TLabel(&Parent);
        break;
    }
    Other->setGeometry(C.Other);
    if (C.Kind == TRoomCase::HiddenButton)
        Other->setVisible(false);
    EXPECT_EQ(CaptionRoom(Label), C.Room);
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, CaptionRoomTest,
    testing::Values(
        TRoomCase{"NothingButTheParentsEdges", TRoomCase::Button, {0, 60, 5, 5}, {190, 90}},
        TRoomCase{"ButtonBesideOnItsLine", TRoomCase::Button, {60, 5, 30, 20}, {60 - 3 - 10, 90}},
        TRoomCase{"ButtonBesideTouchingItsLastLine",
                  TRoomCase::Button,
                  {60, 22, 30, 20},
                  {60 - 3 - 10, 90}},
        TRoomCase{"ButtonBesideButBelowItsLines", TRoomCase::Button, {60, 23, 30, 20}, {190, 13}},
        TRoomCase{"CaptionBelowInItsColumn", TRoomCase::Caption, {10, 40, 30, 13}, {190, 30}},
        TRoomCase{"CaptionBelowFurtherRight", TRoomCase::Caption, {150, 40, 30, 13}, {190, 30}},
        TRoomCase{"ControlLeftOfIt", TRoomCase::Button, {0, 0, 10, 50}, {190, 90}},
        TRoomCase{"PictureBesideIsDrawnOver", TRoomCase::Picture, {60, 5, 30, 20}, {190, 90}},
        TRoomCase{"HiddenButtonBeside", TRoomCase::HiddenButton, {60, 5, 30, 20}, {190, 90}}),
    [](const testing::TestParamInfo<TRoomCase> &Info) { return std::string(Info.param.Name); });

// The window's family at the window's size, bold as most captions.
QFont CaptionFont() {
    QFont F(QStringLiteral("Liberation Sans"));
    F.setPointSize(8);
    F.setBold(true);
    return F;
}

TEST(CaptionInItsRoom, TooWideNarrowsThenFitsAgainInItsOwnFont) {
    QWidget Parent;
    Parent.resize(300, 100);
    auto *Label = new TLabel(&Parent);
    Label->setFont(CaptionFont());
    const QFont Own = Label->font();
    const QString Long = QStringLiteral("Change start of week");
    const int OwnWidth = QFontMetrics(Own).horizontalAdvance(Long);
    const QSize Room(OwnWidth - 6, 40);
    Label->SetRoom(Room);

    // Each caption: whether it fits the room in the label's own font.
    const std::vector<std::pair<QString, bool>> Captions = {
        {Long, false},
        {QStringLiteral("Year:"), true},
        {QStringLiteral("Change the start of the week"), false},
        {Long, false}};
    for (const auto &[Text, OwnFits] : Captions) {
        Label->SetCaption(Text);
        SCOPED_TRACE(Text.toStdString());
        EXPECT_EQ(Label->size(), Label->sizeHint());
        EXPECT_LE(Label->width(), Room.width());
        EXPECT_LE(Label->height(), Room.height());
        EXPECT_GE(Label->width(), QFontMetrics(Label->font()).horizontalAdvance(Text));
        EXPECT_EQ(Label->font() == Own, OwnFits);
        EXPECT_EQ(Label->font().bold(), Own.bold());
    }
}

// A caption's size is the one QLabel gives it, for every caption, font, alignment, margin and
// minimum size, and follows each change of them.
TEST(CaptionSize, IsQLabelsOwn) {
    QWidget Parent;
    auto *Caption = new TLabel(&Parent);
    auto *Plain = new QLabel(&Parent);
    Plain->setTextFormat(Qt::PlainText);
    auto Set = [&](const std::function<void(QLabel *)> &Change) {
        Change(Caption);
        Change(Plain);
    };
    QFont Bold = CaptionFont();
    Bold.setBold(true);
    Bold.setPointSize(10);
    const std::vector<std::pair<const char *, std::function<void(QLabel *)>>> Steps = {
        {"caption", [](QLabel *L) { L->setText("Moonrise 21:34:07"); }},
        {"font", [&](QLabel *L) { L->setFont(CaptionFont()); }},
        {"another caption", [](QLabel *L) { L->setText("Lat. 52\u00b0 31' N"); }},
        {"two lines", [](QLabel *L) { L->setText("First quarter\n21 December"); }},
        {"a tab", [](QLabel *L) { L->setText("Day\t355"); }},
        {"right to left", [](QLabel *L) { L->setText("\u05d9\u05e8\u05d7 12"); }},
        {"bold and larger", [&](QLabel *L) { L->setFont(Bold); }},
        {"right", [](QLabel *L) { L->setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        {"centred", [](QLabel *L) { L->setAlignment(Qt::AlignCenter); }},
        {"margins", [](QLabel *L) { L->setContentsMargins(3, 1, 4, 2); }},
        // QLabel measures again for a new caption, not for a new minimum alone.
        {"a minimum",
         [](QLabel *L) {
             L->setMinimumSize(200, 40);
             L->setText("S");
         }},
        {"no minimum",
         [](QLabel *L) {
             L->setMinimumSize(0, 0);
             L->setText("N");
         }},
        {"wrapped", [](QLabel *L) { L->setWordWrap(true); }},
        {"a long wrapped caption",
         [](QLabel *L) { L->setText("The Moon rises after midnight on this day"); }},
        {"not wrapped", [](QLabel *L) { L->setWordWrap(false); }},
        {"no caption", [](QLabel *L) { L->setText(QString()); }},
    };
    for (const auto &[Name, Change] : Steps) {
        SCOPED_TRACE(Name);
        Set(Change);
        EXPECT_EQ(Caption->sizeHint(), Plain->sizeHint());
        EXPECT_EQ(Caption->sizeHint(), Plain->sizeHint()) << "asked again";
    }
}

TEST(CaptionInItsRoom, NoRoomSetKeepsTheFont) {
    QWidget Parent;
    auto *Label = new TLabel(&Parent);
    Label->setFont(CaptionFont());
    const QFont Own = Label->font();
    Label->SetCaption(QStringLiteral("A caption far wider than anything around it"));
    EXPECT_EQ(Label->font(), Own);
    EXPECT_EQ(Label->size(), Label->sizeHint());
}

// A control with a text that does or does not fit it in the window's font.
struct TControlCase {
    const char *Name;
    QString Text;
    int Width;
    bool OwnFits;
};

void PrintTo(const TControlCase &C, std::ostream *Out) {
    *Out << C.Name;
}

class ControlTextTest : public testing::TestWithParam<TControlCase> {
protected:
    void SetUp() override {
        Window.resize(400, 300);
        Window.setFont(CaptionFont());
    }
    void Check(QWidget *Control, const QFont &Own, const std::function<int()> &Room,
               const std::function<int(const QFont &)> &Needs) {
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
        ASSERT_EQ(Needs(Own) <= Room(), GetParam().OwnFits) << "the case's premise";
        EXPECT_EQ(Control->font() == Own, GetParam().OwnFits);
        EXPECT_LE(Needs(Control->font()), Room());
    }
    QWidget Window;
};

TEST_P(ControlTextTest, ButtonTextFitsInsideTheButton) {
    auto *B = new TButton(&Window);
    B->setText(GetParam().Text);
    B->setGeometry(10, 10, GetParam().Width, 19);
    const QFont Own = B->font();
    B->FitText();
    Check(
        B, Own,
        [B] {
            QStyleOptionButton Option;
            Option.initFrom(B);
            Option.text = B->text();
            return B->style()->subElementRect(QStyle::SE_PushButtonContents, &Option, B).width();
        },
        [B](const QFont &F) { return QFontMetrics(F).horizontalAdvance(B->text()); });
}

TEST_P(ControlTextTest, CheckBoxTextFitsBesideTheBox) {
    auto *C = new TCheckBox(&Window);
    C->setText(GetParam().Text);
    C->setGeometry(10, 10, GetParam().Width + 16, 14);
    const QFont Own = C->font();
    C->FitText();
    Check(
        C, Own,
        [C] {
            QStyleOptionButton Option;
            Option.initFrom(C);
            Option.text = C->text();
            return C->style()->subElementRect(QStyle::SE_CheckBoxContents, &Option, C).width();
        },
        [C](const QFont &F) { return QFontMetrics(F).horizontalAdvance(C->text()); });
}

TEST_P(ControlTextTest, ListItemsFitTheListBesideItsScrollBar) {
    auto *L = new TListBox(&Window);
    L->setGeometry(10, 10, GetParam().Width + 24, 57);
    L->AddItems({QStringLiteral("1"), GetParam().Text, QStringLiteral("2"), QStringLiteral("3"),
                 QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
    const QFont Own = L->font();
    L->FitText();
    const int Margin = L->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, L) + 1;
    Check(
        L, Own,
        [L, Margin] {
            // As the view lays its items out, beside the scroll bar it shows.
            EXPECT_TRUE(L->verticalScrollBar()->isVisible());
            const QRect Item = L->visualRect(L->model()->index(1, 0));
            EXPECT_LE(Item.right(), L->viewport()->width() - 1);
            return Item.width() - 2 * Margin;
        },
        [L](const QFont &F) { return QFontMetrics(F).horizontalAdvance(L->Items(1)); });
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ControlTextTest,
    testing::Values(TControlCase{"FitsInItsOwnFont", QStringLiteral("Save"), 97, true},
                    TControlCase{"TooWideForItsOwnFont", QStringLiteral("Change start of week"), 80,
                                 false}),
    [](const testing::TestParamInfo<TControlCase> &Info) { return std::string(Info.param.Name); });

// The texts of a window are fitted together: captions get their rooms from where the others are.
TEST(WindowTexts, CaptionsGetTheirRoomsAndControlsTheirFonts) {
    QWidget Window;
    Window.resize(300, 100);
    Window.setFont(CaptionFont());
    auto *First = new TLabel(&Window);
    First->setText(QStringLiteral("First Quarter:"));
    First->move(10, 10);
    auto *Second = new TLabel(&Window);
    Second->setText(QStringLiteral("11, 25"));
    Second->move(70, 10);
    auto *Button = new TButton(&Window);
    Button->setText(QStringLiteral("Change start of week"));
    Button->setGeometry(10, 40, 90, 19);
    const QFont Own = Window.font();
    FitTexts(&Window);
    // Both reach down to the button.
    EXPECT_EQ(First->Room(), QSize(70 - CaptionGap - 10, 30));
    EXPECT_EQ(Second->Room(), QSize(300 - 70, 30));
    EXPECT_LE(First->width(), First->Room().width());
    EXPECT_FALSE(First->geometry().intersects(Second->geometry()));
    EXPECT_EQ(Second->font(), Own);
    EXPECT_NE(Button->font(), Own);
}
// A caption hidden while the texts are fitted is measured once it shows: in the room it had
// among the others then, sized to the caption it shows.
TEST(WindowTexts, AHiddenCaptionIsFittedOnceShown) {
    QWidget Window;
    Window.resize(300, 100);
    Window.setFont(CaptionFont());
    auto *Hidden = new TLabel(&Window);
    Hidden->setText(QStringLiteral("Hidden"));
    Hidden->setGeometry(10, 10, 20, 13);
    Hidden->setVisible(false);
    auto *Button = new TButton(&Window);
    Button->setGeometry(150, 5, 40, 19);
    FitTexts(&Window);
    const QSize Room(150 - CaptionGap - 10, 90);
    // Not measured yet: neither its room nor its size are set.
    EXPECT_TRUE(Hidden->Room().isEmpty());
    EXPECT_EQ(Hidden->size(), QSize(20, 13));
    const QString Long = QStringLiteral("Change the start of the week");
    Hidden->SetCaption(Long);
    EXPECT_EQ(Hidden->size(), QSize(20, 13));
    // Where the button was at the fitting counts, not where it has gone since.
    Button->move(250, 5);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    Hidden->setVisible(true);
    EXPECT_EQ(Hidden->Room(), Room);
    EXPECT_EQ(Hidden->size(), Hidden->sizeHint());
    EXPECT_LE(Hidden->width(), Room.width());
    EXPECT_NE(Hidden->font(), Window.font());
    EXPECT_GE(Hidden->width(), QFontMetrics(Hidden->font()).horizontalAdvance(Long));
    // From then on it is fitted as every caption.
    Hidden->SetCaption(QStringLiteral("Year:"));
    EXPECT_EQ(Hidden->font(), Window.font());
    EXPECT_EQ(Hidden->size(), Hidden->sizeHint());
}
} // namespace
