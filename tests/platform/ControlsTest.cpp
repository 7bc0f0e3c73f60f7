// The thin controls: which changes run a list's and a check box's click, a list's rows, the timer's
// start and restart rules, the line store and the picture's visibility flag.
#include "platform/Controls.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
class ListBoxTest : public testing::Test {
protected:
    void SetUp() override {
        Window.resize(200, 200);
        List = new TListBox(&Window);
        List->setGeometry(10, 10, 80, 120);
        for (int I = 0; I < 20; ++I)
            List->AddItem(QString::number(I));
        List->OnClick = [this](QObject *Sender) {
            ++Clicks;
            EXPECT_EQ(Sender, List);
        };
        Window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }
    void ClickRow(int Row) {
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {},
                          List->visualRect(List->model()->index(Row, 0)).center());
    }
    QWidget Window;
    TListBox *List = nullptr;
    int Clicks = 0;
};

TEST_F(ListBoxTest, SelectingFromCodeRunsNoClick) {
    EXPECT_EQ(List->ItemIndex(), -1);
    List->SetItemIndex(3);
    EXPECT_EQ(List->ItemIndex(), 3);
    List->SetItemIndex(15); // scrolled into view
    EXPECT_EQ(List->ItemIndex(), 15);
    EXPECT_TRUE(List->viewport()->rect().intersects(List->visualRect(List->model()->index(15, 0))));
    List->SetItemIndex(20);
    EXPECT_EQ(List->ItemIndex(), -1);
    List->SetItemIndex(-1);
    EXPECT_EQ(List->ItemIndex(), -1);
    List->AddItem("20");
    EXPECT_EQ(Clicks, 0);
}

TEST_F(ListBoxTest, UserClicksAndKeysRunTheClick) {
    List->SetItemIndex(0);
    ClickRow(2);
    EXPECT_EQ(List->ItemIndex(), 2);
    EXPECT_EQ(Clicks, 1);
    ClickRow(2); // the item already selected
    EXPECT_EQ(Clicks, 2);
    List->setFocus();
    QTest::keyClick(List, Qt::Key_Down);
    EXPECT_EQ(List->ItemIndex(), 3);
    EXPECT_EQ(Clicks, 3);
    QTest::keyClick(List, Qt::Key_Home);
    EXPECT_EQ(List->ItemIndex(), 0);
    EXPECT_EQ(Clicks, 4);
    // Typing an item's first characters goes to it, through "1" to "15".
    QTest::keyClicks(List, "15");
    EXPECT_EQ(List->ItemIndex(), 15);
    EXPECT_EQ(Clicks, 6);
    // A click on the empty area below the items is no click.
    List->Clear();
    List->AddItem("only");
    Clicks = 0;
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, QPoint(5, 100));
    EXPECT_EQ(Clicks, 0);
}

// The view shows the items as they are added, cleared and hinted: every row's text, the hint as
// the row's tooltip and description, the last row within reach of the selection.
TEST_F(ListBoxTest, RowsFollowTheItems) {
    const QString Hint = QStringLiteral("the third");
    QStringList Numbers;
    for (int I = 0; I < 22; ++I)
        Numbers << QString::number(I);
    const struct {
        const char *What;
        std::function<void()> Change;
        QStringList Texts;
        int HintRow; // -1 for none
    } Steps[] = {
        {"added to items",
         [&] {
             List->AddItems({"20", "21"});
         },
         Numbers, -1},
        {"hinted", [&] { List->SetItemHint(3, Hint); }, Numbers, 3},
        {"hint beyond the items", [&] { List->SetItemHint(22, Hint); }, Numbers, 3},
        {"cleared", [&] { List->Clear(); }, {}, -1},
        {"added to none",
         [&] {
             List->AddItems({"a", "b", "c", "d"});
         },
         {"a", "b", "c", "d"},
         -1},
        {"one added", [&] { List->AddItem("e"); }, {"a", "b", "c", "d", "e"}, -1},
    };
    for (const auto &S : Steps) {
        SCOPED_TRACE(S.What);
        S.Change();
        const QAbstractItemModel *Rows = List->model();
        ASSERT_EQ(List->Count(), S.Texts.size());
        ASSERT_EQ(Rows->rowCount(), S.Texts.size());
        for (int Row = 0; Row < S.Texts.size(); ++Row) {
            const QModelIndex At = Rows->index(Row, 0);
            EXPECT_EQ(List->Items(Row), S.Texts[Row]);
            EXPECT_EQ(At.data(Qt::DisplayRole).toString(), S.Texts[Row]);
            const QVariant Expected = Row == S.HintRow ? QVariant(Hint) : QVariant();
            EXPECT_EQ(At.data(Qt::ToolTipRole), Expected) << Row;
            EXPECT_EQ(At.data(Qt::AccessibleDescriptionRole), Expected) << Row;
        }
        EXPECT_EQ(List->Items(static_cast<int>(S.Texts.size())), QString());
        const int Last = static_cast<int>(S.Texts.size()) - 1;
        List->SetItemIndex(Last);
        EXPECT_EQ(List->ItemIndex(), Last);
        if (Last >= 0) {
            EXPECT_TRUE(
                List->viewport()->rect().intersects(List->visualRect(Rows->index(Last, 0))));
        }
    }
    EXPECT_EQ(Clicks, 0);
}

TEST_F(ListBoxTest, FocusWithoutSelectionRunsNoClick) {
    QWidget Other(&Window);
    Other.setFocusPolicy(Qt::StrongFocus);
    Other.setFocus();
    List->setFocus();
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(List->ItemIndex(), -1);
}

TEST_F(ListBoxTest, ErrorOfAUserClickEndsInTheErrorBox) {
    QStringList Messages;
    SetMessageHandler([&](const QString &, const QString &Text) { Messages << Text; });
    List->OnClick = [](QObject *) { throw std::runtime_error("broken handler"); };
    ClickRow(1);
    SetMessageHandler({});
    EXPECT_EQ(Messages, QStringList{"broken handler"});
    EXPECT_EQ(List->ItemIndex(), 1);
}

TEST(CheckBox, ErrorOfAChangeFromCodeGoesToTheCaller) {
    TCheckBox Box;
    Box.OnClick = [](QObject *) { throw std::runtime_error("broken handler"); };
    EXPECT_THROW(Box.SetChecked(true), std::runtime_error);
    EXPECT_TRUE(Box.Checked());
}

TEST(CheckBox, EveryChangeRunsTheClick) {
    QWidget Window;
    TCheckBox Box(&Window);
    Box.setText("box");
    Box.resize(100, 20);
    int Clicks = 0;
    Box.OnClick = [&](QObject *Sender) {
        ++Clicks;
        EXPECT_EQ(Sender, &Box);
    };
    Box.SetChecked(false); // unchanged
    EXPECT_EQ(Clicks, 0);
    Box.SetChecked(true);
    EXPECT_EQ(Clicks, 1);
    Box.SetChecked(true);
    EXPECT_EQ(Clicks, 1);
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    QTest::mouseClick(&Box, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_FALSE(Box.Checked());
    EXPECT_EQ(Clicks, 2);
}

void Spin(int Milliseconds) {
    QElapsedTimer T;
    T.start();
    while (T.elapsed() < Milliseconds) {
    }
}

TEST(Timer, EnablingRunsOnAndChangingTheIntervalRestarts) {
    TTimer Timer;
    int Ticks = 0;
    Timer.OnTimer = [&](QObject *Sender) {
        ++Ticks;
        EXPECT_EQ(Sender, &Timer);
    };
    Timer.SetInterval(10000);
    ASSERT_TRUE(Timer.Running());
    Spin(60);
    Timer.SetEnabled(true); // already running: not restarted
    EXPECT_LE(Timer.RemainingTime(), 9950);
    Timer.SetInterval(10000); // the same interval: not restarted
    EXPECT_LE(Timer.RemainingTime(), 9950);
    Timer.SetInterval(30000); // a new interval: counted afresh
    EXPECT_GT(Timer.RemainingTime(), 29900);
    Timer.SetEnabled(false);
    EXPECT_FALSE(Timer.Running());
    Timer.SetInterval(5000); // a stopped timer stays stopped
    EXPECT_FALSE(Timer.Running());
    Timer.SetEnabled(true);
    EXPECT_TRUE(Timer.Running());
    Timer.SetInterval(0); // never fires
    EXPECT_FALSE(Timer.Running());
    EXPECT_TRUE(Timer.Enabled());
    EXPECT_EQ(Ticks, 0);
    Timer.Fire();
    EXPECT_EQ(Ticks, 1);
}

TEST(Memo, LinesAreNumberedFromZeroAndPadded) {
    TMemo Memo;
    Memo.SetLines({"a", "b"});
    EXPECT_EQ(Memo.Line(1), "b");
    EXPECT_EQ(Memo.Line(2), "");
    EXPECT_EQ(Memo.Line(-1), "");
    Memo.SetLine(4, "e");
    EXPECT_EQ(Memo.Lines(), (QStringList{"a", "b", "", "", "e"}));
    EXPECT_EQ(Memo.Count(), 5);
}

TEST(Image, OwnVisibilityFlagWhileTheWindowIsHidden) {
    QWidget Window;
    TImage Image(&Window);
    EXPECT_TRUE(Image.Visible());
    Image.SetVisible(false);
    EXPECT_FALSE(Image.Visible());
    Image.SetVisible(true);
    EXPECT_TRUE(Image.Visible());
    EXPECT_FALSE(Image.isVisible()); // the window itself is not shown
}

QImage Pixels(const QPixmap &Picture) {
    return Picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(Image, BackgroundDecodingGivesTheLastPictureTaken) {
    const QImage Moon20 =
        QImage(QStringLiteral(":/moon/moon20@2x.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(Moon20.isNull());
    TImage Image;
    // (PNGs, decoded on a worker.) A decode under way for an earlier picture does not win over the
    // one taken after it.
    ASSERT_TRUE(Image.LoadPicture(QStringLiteral(":/moon/moon05@2x.png")));
    Image.DecodeInBackground();
    ASSERT_TRUE(Image.LoadPicture(QStringLiteral(":/moon/moon20@2x.png")));
    Image.DecodeInBackground();
    EXPECT_EQ(Pixels(Image.Picture()), Moon20);
    // Nor over a picture set directly.
    ASSERT_TRUE(Image.LoadPicture(QStringLiteral(":/moon/moon05@2x.png")));
    Image.DecodeInBackground();
    Image.SetPicture(QPixmap::fromImage(Moon20));
    EXPECT_EQ(Pixels(Image.Picture()), Moon20);
}

TEST(Image, BackgroundDecodingMatchesDecodingOnDemand) {
    // The marker with its see-through colour, and a picture with alpha.
    for (const char *Path : {":/prick.bmp", ":/sun.bmp"}) {
        TImage Early, OnDemand;
        Early.SetTransparent(true);
        OnDemand.SetTransparent(true);
        ASSERT_TRUE(Early.LoadPicture(QString::fromUtf8(Path))) << Path;
        ASSERT_TRUE(OnDemand.LoadPicture(QString::fromUtf8(Path))) << Path;
        Early.DecodeInBackground();
        ASSERT_FALSE(Early.Picture().isNull()) << Path;
        EXPECT_EQ(Pixels(Early.Picture()), Pixels(OnDemand.Picture())) << Path;
        EXPECT_EQ(Early.Picture().hasAlpha(), OnDemand.Picture().hasAlpha()) << Path;
    }
}

// A picture shown one at a time lets its pixels go once hidden and is decoded anew (another
// pixmap of the same pixels) when shown again; hidden and shown in one step it keeps them, and a
// picture without the setting always keeps them.
TEST(Image, PictureReleasedWhenHiddenIsDecodedAgainWhenShown) {
    const QImage Moon = Pixels(QPixmap(QStringLiteral(":/moon/moon07.bmp")));
    ASSERT_FALSE(Moon.isNull());
    struct TCase {
        bool Release, SameStep;
        bool Decoded; // decoded again after being hidden
    };
    for (const TCase C :
         {TCase{true, false, true}, TCase{true, true, false}, TCase{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << C.Release << C.SameStep);
        QWidget Window;
        TImage Image(&Window);
        Image.ReleaseWhenHidden = C.Release;
        ASSERT_TRUE(Image.LoadPicture(QStringLiteral(":/moon/moon07.bmp")));
        Image.SetVisible(true);
        const qint64 First = Image.Picture().cacheKey();
        Image.SetVisible(false);
        if (C.SameStep)
            Image.SetVisible(true);
        QCoreApplication::processEvents();
        Image.SetVisible(true);
        EXPECT_EQ(Image.Picture().cacheKey() != First, C.Decoded);
        EXPECT_EQ(Pixels(Image.Picture()), Moon);
    }
}

// The pictures of the first frame are stored as they are shown: the photograph and the world map
// are shown from the stored bytes themselves, the grey phase pictures with their levels as the
// screen's colours, the small ones (with and without transparency) from their stored pixels; each
// with the pixels of Qt's reading of the file, taken to show or on demand.
TEST(Image, StoredPicturesAreShownFromTheirStoredBytes) {
    const struct {
        const char *Name;
        bool InPlace;
    } Cases[] = {{":/background.bmp", true},      {":/worldmap.bmp", true},
                 {":/moon/moon07.bmp", false},    {":/sun.bmp", false},
                 {":/prick.bmp", false},          {":/latitude.bmp", false},
                 {":/symbols/fullimg.bmp", false}};
    for (const auto &[Name, InPlace] : Cases) {
        const QString Path = QString::fromUtf8(Name);
        const QResource Stored(Path);
        ASSERT_TRUE(Stored.isValid()) << Name;
        // As drawn: the colour of a transparent pixel does not matter.
        const QImage Read = QImage(Path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_FALSE(Read.isNull()) << Name;
        for (const bool ToShow : {true, false}) {
            SCOPED_TRACE(testing::Message() << Name << " " << ToShow);
            TImage Image;
            if (ToShow)
                Image.LoadPictureToShow(Path);
            else
                ASSERT_TRUE(Image.LoadPicture(Path));
            const QImage Shown = Image.Picture().toImage();
            if (InPlace) {
                EXPECT_GE(Shown.constBits(), Stored.data());
                EXPECT_LT(Shown.constBits(), Stored.data() + Stored.size());
            }
            EXPECT_EQ(Shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), Read);
        }
    }
}

// Every picture taken from a file lets its pixels go while its window is hidden and is decoded
// again (another pixmap of the same pixels) once the window shows; a picture set directly keeps
// its pixmap.
TEST(Image, PicturesOfAHiddenWindowAreDecodedAgainWhenItShows) {
    const QImage Moon = Pixels(QPixmap(QStringLiteral(":/moon/moon07.bmp")));
    ASSERT_FALSE(Moon.isNull());
    QWidget Window;
    TImage FromFile(&Window), Set(&Window);
    ASSERT_TRUE(FromFile.LoadPicture(QStringLiteral(":/moon/moon07.bmp")));
    Set.SetPicture(QPixmap::fromImage(Moon));
    Window.show();
    const qint64 FileKey = FromFile.Picture().cacheKey();
    const qint64 SetKey = Set.Picture().cacheKey();
    Window.hide();
    QCoreApplication::processEvents();
    Window.show();
    EXPECT_NE(FromFile.Picture().cacheKey(), FileKey);
    EXPECT_EQ(Pixels(FromFile.Picture()), Moon);
    EXPECT_EQ(Set.Picture().cacheKey(), SetKey);
    // Hidden and shown again in one step, the window's pictures keep their pixels.
    const qint64 Kept = FromFile.Picture().cacheKey();
    Window.hide();
    Window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(FromFile.Picture().cacheKey(), Kept);
}

TEST(Image, PictureToShowIsDecodedAndAutoSized) {
    const QImage Sun = QImage(QStringLiteral(":/sun.bmp")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(Sun.isNull());
    TImage Sized;
    Sized.AutoSize = true;
    Sized.resize(5, 5);
    Sized.LoadPictureToShow(QStringLiteral(":/sun.bmp"));
    EXPECT_EQ(Sized.size(), Sun.size());
    EXPECT_EQ(Pixels(Sized.Picture()), Pixels(QPixmap::fromImage(Sun)));
    // A picture that cannot be read shows nothing and leaves the size alone.
    TImage Missing;
    Missing.AutoSize = true;
    Missing.resize(5, 5);
    Missing.LoadPictureToShow(QStringLiteral(":/no-such-picture.png"));
    EXPECT_TRUE(Missing.Picture().isNull());
    EXPECT_EQ(Missing.size(), QSize(5, 5));
}

TEST(Image, FileWhoseNameSaysAnotherFormatIsStillRead) {
    // The format is taken from the name first; a PNG named .jpg is then read by its contents.
    QTemporaryDir Dir;
    ASSERT_TRUE(Dir.isValid());
    const QString Path = Dir.filePath(QStringLiteral("named-wrongly.jpg"));
    QImage Checker(4, 2, QImage::Format_ARGB32);
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 4; ++X)
            Checker.setPixel(X, Y, (X + Y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    ASSERT_TRUE(Checker.save(Path, "PNG"));
    TImage Image;
    Image.AutoSize = true;
    ASSERT_TRUE(Image.LoadPicture(Path));
    EXPECT_EQ(Image.size(), QSize(4, 2));
    EXPECT_EQ(Pixels(Image.Picture()), Checker);
}

// What a stretched picture control shows, drawn into an image of its size.
QImage Drawn(TImage &Image) {
    QImage Out(Image.size(), QImage::Format_ARGB32);
    Out.fill(Qt::black);
    Image.render(&Out);
    return Out;
}

TEST(Image, StretchedPictureKeepsItsPixelsAtItsOwnSizeAndIsFilteredWhenScaled) {
    QImage Checker(4, 4, QImage::Format_RGB32);
    for (int Y = 0; Y < 4; ++Y)
        for (int X = 0; X < 4; ++X)
            Checker.setPixel(X, Y, (X + Y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    TImage Image;
    Image.Stretch = true;
    Image.SetPicture(QPixmap::fromImage(Checker));
    Image.resize(4, 4);
    EXPECT_EQ(Drawn(Image), Checker.convertToFormat(QImage::Format_ARGB32));
    // Scaled up three times, a smoothing filter gives greys between black and white.
    Image.resize(12, 12);
    const QImage Big = Drawn(Image);
    bool Grey = false;
    for (int Y = 0; Y < Big.height(); ++Y)
        for (int X = 0; X < Big.width(); ++X) {
            const int G = qGreen(Big.pixel(X, Y));
            Grey = Grey || (G > 40 && G < 215);
        }
    EXPECT_TRUE(Grey);
}

TEST(Image, PictureUnderOtherControlsShowsEverywhereElse) {
    // Opaque controls above the picture cut the region it paints into several rectangles.
    QImage Gradient(60, 40, QImage::Format_RGB32);
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 60; ++X)
            Gradient.setPixel(X, Y, qRgb(X * 4, Y * 6, 100));
    QWidget Window;
    Window.resize(60, 40);
    TImage Image(&Window);
    Image.Stretch = true;
    Image.setGeometry(0, 0, 60, 40);
    Image.SetPicture(QPixmap::fromImage(Gradient));
    const QRect Covered[] = {QRect(10, 5, 15, 10), QRect(35, 20, 10, 15)};
    for (const QRect &R : Covered) {
        auto *Above = new QWidget(&Window);
        Above->setGeometry(R);
        QPalette P = Above->palette();
        P.setColor(QPalette::Window, Qt::red);
        Above->setPalette(P);
        Above->setAutoFillBackground(true);
    }
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    const QImage Shown = Window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Shown.size(), Gradient.size());
    for (int Y = 0; Y < 40; ++Y)
        for (int X = 0; X < 60; ++X) {
            const bool UnderControl = Covered[0].contains(X, Y) || Covered[1].contains(X, Y);
            const QRgb Expected = UnderControl ? qRgb(255, 0, 0) : Gradient.pixel(X, Y);
            ASSERT_EQ(Shown.pixel(X, Y), Expected) << X << "," << Y;
        }
}

TEST(Image, ClickNeedsPressAndReleaseInside) {
    QWidget Window;
    Window.resize(100, 100);
    TImage Image(&Window);
    Image.setGeometry(10, 10, 50, 50);
    int Clicks = 0;
    QPoint Moved;
    Image.OnClick = [&](QObject *) { ++Clicks; };
    Image.OnMouseMove = [&](QObject *, TShiftState, int X, int Y) { Moved = QPoint(X, Y); };
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    QTest::mouseClick(&Image, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Clicks, 1);
    QTest::mouseClick(&Image, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(Clicks, 1);
    QTest::mousePress(&Image, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(&Image, Qt::LeftButton, {}, QPoint(70, 5));
    EXPECT_EQ(Clicks, 1);
    QTest::mouseMove(&Image, QPoint(7, 9));
    EXPECT_EQ(Moved, QPoint(7, 9));
}
} // namespace
