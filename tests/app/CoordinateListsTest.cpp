// The coordinate lists and the time zone with its two boxes, driven by real clicks.
#include "PlaceFixture.h"
#include "app/PreferenceLines.h"

namespace {
using CoordinateListsTest = PlaceFixture;

struct TItem {
    int Index;
    const char *Text;
};

TEST_F(CoordinateListsTest, ListsHoldTheirItemsInOrder) {
    struct TListCase {
        TListBox *List;
        int Count;
        std::vector<TItem> Items;
    };
    const TListCase Cases[] = {
        // Zero on either side, so that the hundredths reach both ways from it.
        {Form->ListLat1,
         180,
         {{0, "89°N"},
          {80, "09°N"},
          {88, "01°N"},
          {89, "00°N"},
          {90, "00°S"},
          {91, "01°S"},
          {99, "09°S"},
          {179, "89°S"}}},
        {Form->ListLong1,
         362,
         {{0, "180°W"},
          {80, "100°W"},
          {81, "99°W"},
          {171, "09°W"},
          {179, "01°W"},
          {180, "00°W"},
          {181, "00°E"},
          {182, "01°E"},
          {281, "100°E"},
          {361, "180°E"}}},
        {Form->ListLat2, 100, {{0, "00"}, {7, "07"}, {10, "10"}, {99, "99"}}},
        {Form->ListLong2, 100, {{0, "00"}, {7, "07"}, {10, "10"}, {99, "99"}}},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.List->objectName().toStdString());
        EXPECT_EQ(C.List->Count(), C.Count);
        for (const TItem &I : C.Items)
            EXPECT_EQ(C.List->Items(I.Index), QString::fromUtf8(I.Text)) << I.Index;
    }

    const QStringList Zones = {"-12", "-11", "-10", "-9", "-8",          "-7",      "-6",
                               "-5",  "-4",  "-3",  "-2", "-1 (GMT -1)", "0 (GMT)", "+1 (GMT +1)",
                               "+2",  "+3",  "+4",  "+5", "+6",          "+7",      "+8",
                               "+9",  "+10", "+11", "+12"};
    QStringList Items;
    for (int I = 0; I < Form->ListBox3->Count(); ++I)
        Items << Form->ListBox3->Items(I);
    ASSERT_EQ(Items.size(), Zones.size() + 1);
    EXPECT_EQ(Items.mid(0, Zones.size()), Zones);
    // Then the system's zone, whatever its name.
    EXPECT_EQ(Items.last(), QStringLiteral("Local (auto)"));
}

// A click on a degree item applies it with the other list's degrees and both hundredths.
struct TDegreeCase {
    bool Latitude;
    const char *Item;
    int Lat, Long;
    const char *Line8, *Line9;
    const char *Place;
    QPoint Marker;
};

TEST_F(CoordinateListsTest, DegreeItemsGiveTheirDegrees) {
    // Start: 59N 18E with hundredths 00 00. A zero south or east keeps its side in the sign of
    // its hundredths line.
    const TDegreeCase Cases[] = {
        {true, "00°N", 0, -18, "0", "0", "00°N.00  18°E.00", {196, 88}},
        {true, "00°S", 0, -18, "-0", "0", "00°S.00  18°E.00", {196, 88}},
        {true, "89°S", -89, -18, "0", "0", "89°S.00  18°E.00", {196, 177}},
        {true, "89°N", 89, -18, "0", "0", "89°N.00  18°E.00", {196, -1}},
        {false, "180°W", 89, 180, "0", "0", "89°N.00  180°W.00", {-2, -1}},
        {false, "00°E", 89, 0, "0", "-0", "89°N.00  00°E.00", {178, -1}},
        {false, "00°W", 89, 0, "0", "0", "89°N.00  00°W.00", {178, -1}},
        // The marker lies at the map's right edge, partly outside the picture.
        {false, "180°E", 89, -180, "0", "0", "89°N.00  180°E.00", {358, -1}},
        {true, "01°N", 1, -180, "0", "0", "01°N.00  180°E.00", {358, 87}},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Place);
        TListBox *List = C.Latitude ? Form->ListLat1 : Form->ListLong1;
        ClickItem(List, QString::fromUtf8(C.Item));
        EXPECT_EQ(Form->LatDegrees, C.Lat);
        EXPECT_EQ(Form->LongDegrees, C.Long);
        EXPECT_EQ(Line(1), QString::number(C.Lat));
        EXPECT_EQ(Line(2), QString::number(C.Long));
        EXPECT_EQ(Line(8), C.Line8);
        EXPECT_EQ(Line(9), C.Line9);
        EXPECT_EQ(Form->QvCalendar->Latitude(), static_cast<float>(C.Lat));
        EXPECT_EQ(Form->QvCalendar->Longitude(), static_cast<float>(C.Long));
        EXPECT_EQ(Form->latlong->Caption(), QString::fromUtf8(C.Place));
        EXPECT_EQ(Form->prick->pos(), C.Marker);
        EXPECT_EQ(List->Items(List->ItemIndex()), QString::fromUtf8(C.Item));
    }
}

// Hundredths extend the degrees into their hemisphere and leave the whole degrees alone.
TEST_F(CoordinateListsTest, HundredthsFollowTheHemisphereOfTheDegrees) {
    struct TCase {
        const char *Lat1, *Lat2, *Long1, *Long2;
        float Lat, Long;
        const char *Place, *Line8, *Line9;
    };
    const TCase Cases[] = {
        {"59°N", "50", "18°E", "50", 59.5f, -18.5f, "59°N.50  18°E.50", "50", "50"},
        {"33°S", "90", "18°W", "50", -33.9f, 18.5f, "33°S.90  18°W.50", "90", "50"},
        {"00°N", "50", "00°W", "25", 0.5f, 0.25f, "00°N.50  00°W.25", "50", "25"},
        // Quito, 0.22 S; Le Havre, 0.11 E.
        {"00°S", "22", "00°E", "11", -0.22f, -0.11f, "00°S.22  00°E.11", "-22", "-11"},
        {"89°S", "99", "180°E", "99", -89.99f, -180.99f, "89°S.99  180°E.99", "99", "99"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Place);
        ClickItem(Form->ListLat1, QString::fromUtf8(C.Lat1));
        ClickItem(Form->ListLong1, QString::fromUtf8(C.Long1));
        const int Lat = Form->LatDegrees, Long = Form->LongDegrees;
        const QPoint Marker = Form->prick->pos();

        ClickItem(Form->ListLat2, QString::fromUtf8(C.Lat2));
        ClickItem(Form->ListLong2, QString::fromUtf8(C.Long2));
        EXPECT_EQ(Form->QvCalendar->Latitude(), C.Lat);
        EXPECT_EQ(Form->QvCalendar->Longitude(), C.Long);
        EXPECT_EQ(Form->latlong->Caption(), QString::fromUtf8(C.Place));
        EXPECT_EQ(Form->LatDegrees, Lat);
        EXPECT_EQ(Form->LongDegrees, Long);
        EXPECT_EQ(Line(1), QString::number(Lat));
        EXPECT_EQ(Line(8), C.Line8);
        EXPECT_EQ(Line(9), C.Line9);
        EXPECT_EQ(Form->prick->pos(), Marker); // only whole degrees place the marker
        ClickItem(Form->ListLat2, QStringLiteral("00"));
        ClickItem(Form->ListLong2, QStringLiteral("00"));
    }
}

// Ctrl+click takes the selection away from a list item. The place stays as it was, and the next
// choice in another list applies it with the same degrees and hundredths and shows the item
// selected again.
TEST_F(CoordinateListsTest, ListLeftWithoutSelectionKeepsThePlace) {
    struct TCase {
        const char *Lat1, *Lat2, *Long1, *Long2, *Place;
        float Lat, Long;
        const char *Line1, *Line2, *Line8, *Line9;
    };
    const TCase Cases[] = {
        {"33°S", "25", "151°E", "75", "33°S.25  151°E.75", -33.25f, -151.75f, "-33", "-151", "25",
         "75"},
        // A zero keeps its side.
        {"00°S", "22", "00°E", "11", "00°S.22  00°E.11", -0.22f, -0.11f, "0", "0", "-22", "-11"},
    };
    for (const auto &C : Cases) {
        ClickItem(Form->ListLat1, QString::fromUtf8(C.Lat1));
        ClickItem(Form->ListLat2, QString::fromUtf8(C.Lat2));
        ClickItem(Form->ListLong1, QString::fromUtf8(C.Long1));
        ClickItem(Form->ListLong2, QString::fromUtf8(C.Long2));
        const QString Place = QString::fromUtf8(C.Place);
        ASSERT_EQ(Form->latlong->Caption(), Place);
        TListBox *Lists[] = {Form->ListLat1, Form->ListLat2, Form->ListLong1, Form->ListLong2};
        for (int I = 0; I < 4; ++I) {
            TListBox *List = Lists[I];
            TListBox *Other = Lists[(I + 1) % 4];
            SCOPED_TRACE(List->objectName().toStdString() + " " + C.Place);
            const int Index = List->ItemIndex();
            ClickItem(List, Index, Qt::ControlModifier);
            ASSERT_EQ(List->ItemIndex(), -1);
            ClickItem(Other, Other->ItemIndex());

            EXPECT_EQ(List->ItemIndex(), Index);
            EXPECT_EQ(Form->latlong->Caption(), Place);
            EXPECT_EQ(Form->QvCalendar->Latitude(), C.Lat);
            EXPECT_EQ(Form->QvCalendar->Longitude(), C.Long);
            EXPECT_EQ(Line(1), C.Line1);
            EXPECT_EQ(Line(2), C.Line2);
            EXPECT_EQ(Line(8), C.Line8);
            EXPECT_EQ(Line(9), C.Line9);
        }
    }
}

TEST_F(CoordinateListsTest, ClickingTheSelectedItemAppliesThePlaceAgain) {
    Form->SetPrefLine(LatitudeLine, QStringLiteral("x"));
    ClickItem(Form->ListLat1, Form->ListLat1->ItemIndex());
    EXPECT_EQ(Line(1), "59");
}

// The time zone: the list's hours, the summer hour and the half hour, always toward the east.
struct TZoneCase {
    const char *Zone;
    bool Summer, Half;
    long double Offset;
    const char *Line3, *Line4, *Line5, *Line7;
};

TEST_F(CoordinateListsTest, TimeZoneOffsetFromListAndBoxes) {
    const TZoneCase Cases[] = {
        {"+1 (GMT +1)", false, false, 1.0L, "1", "13", "0", "0"},
        {"+1 (GMT +1)", true, false, 2.0L, "2", "13", "1", "0"},
        {"-4", false, true, -3.5L, "-3", "8", "0", "0.5"},
        {"+5", true, true, 6.5L, "6", "17", "1", "0.5"},
        {"0 (GMT)", false, true, 0.5L, "0", "12", "0", "0.5"},
        {"-1 (GMT -1)", false, true, -0.5L, "0", "11", "0", "0.5"},
        {"-12", false, false, -12.0L, "-12", "0", "0", "0"},
        {"-12", true, true, -10.5L, "-10", "0", "1", "0.5"},
        {"+12", true, true, 13.5L, "13", "24", "1", "0.5"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(testing::Message()
                     << C.Zone << (C.Summer ? " summer" : "") << (C.Half ? " half" : ""));
        SetBox(Form->Checksommar, C.Summer);
        SetBox(Form->Check05, C.Half);
        ClickItem(Form->ListBox3, QString::fromUtf8(C.Zone));
        EXPECT_EQ(Form->TimeZoneOffset, C.Offset);
        EXPECT_EQ(Line(3), C.Line3);
        EXPECT_EQ(Line(4), C.Line4);
        EXPECT_EQ(Line(5), C.Line5);
        EXPECT_EQ(Line(7), C.Line7);

        // The displayed times carry the offset: the calendar holds them for it already.
        const TDateTime SunRise = Form->QvCalendar->SunRise();
        Form->QvCalendar->UpdateCalendar(static_cast<double>(C.Offset));
        EXPECT_EQ(Form->QvCalendar->SunRise(), SunRise);
        EXPECT_EQ(Form->soluppgang->Caption(), TForm1::FormatRiseSet(SunRise));
    }
}

TEST_F(CoordinateListsTest, BoxesRecomputeTheOffsetAtOnce) {
    ClickItem(Form->ListBox3, QStringLiteral("+2"));
    ASSERT_EQ(Form->TimeZoneOffset, 2.0L);
    const TDateTime Winter = Form->QvCalendar->SunRise();
    ClickBox(Form->Checksommar);
    EXPECT_EQ(Form->TimeZoneOffset, 3.0L);
    EXPECT_EQ(Line(5), "1");
    EXPECT_EQ(Line(3), "3");
    EXPECT_NEAR((Form->QvCalendar->SunRise() - Winter) * 24, 1.0, 1e-6);
    EXPECT_EQ(Form->soluppgang->Caption(), TForm1::FormatRiseSet(Form->QvCalendar->SunRise()));
    ClickBox(Form->Check05);
    EXPECT_EQ(Form->TimeZoneOffset, 3.5L);
    EXPECT_EQ(Line(7), "0.5");
    ClickBox(Form->Checksommar);
    ClickBox(Form->Check05);
    EXPECT_EQ(Form->TimeZoneOffset, 2.0L);
    EXPECT_EQ(Line(5), "0");
    EXPECT_EQ(Line(7), "0");
    EXPECT_EQ(Line(3), "2");
}

// The time zone reads its corrections from the preference lines: any line 7 but "0" adds the
// half hour, and a line 5 that is not a number counts as no summer hour.
TEST_F(CoordinateListsTest, TimeZoneReadsTheCorrectionLines) {
    struct TCase {
        const char *Line5, *Line7;
        long double Offset;
    };
    const TCase Cases[] = {
        {"1", "1", 4.5L}, {"0", "0.5", 3.5L}, {"x", "0", 3.0L}, {"", "", 3.5L}, {"2", "0", 5.0L},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(testing::Message() << '"' << C.Line5 << "\" \"" << C.Line7 << '"');
        Form->SetPrefLine(SummerHourLine, QString::fromUtf8(C.Line5));
        Form->SetPrefLine(HalfHourLine, QString::fromUtf8(C.Line7));
        ClickItem(Form->ListBox3, QStringLiteral("+3"));
        EXPECT_EQ(Form->TimeZoneOffset, C.Offset);
    }
}

// Start-up restores the boxes from the lines, and a box restored to checked recomputes the
// offset from the time-zone list rather than from line 3.
class StoredSummerTimeTest : public PlaceFixture {
protected:
    QStringList PreferenceFile() const override {
        return {"59", "-18", "1", "13", "1", "0", "0.5", "0", "0", "0"};
    }
};

TEST_F(StoredSummerTimeTest, BoxesRestoredAtStartRecomputeTheOffset) {
    EXPECT_TRUE(Form->Checksommar->isChecked());
    EXPECT_TRUE(Form->Check05->isChecked());
    EXPECT_EQ(Form->ListBox3->ItemIndex(), 13);
    EXPECT_EQ(Form->TimeZoneOffset, 2.5L);
    EXPECT_EQ(Line(3), "2");
}
} // namespace
