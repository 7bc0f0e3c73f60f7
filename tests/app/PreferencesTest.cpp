// The preferences file through the window: loading and applying it at start-up, the Save
// button, the good-fishing box and the start-of-week button.
#include "FormFixture.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

namespace {
// The tests compare whole message lists with these texts, so they must match the program's wording
// letter for letter, and a second message fails a test as well.
const char *const LoadError = "An error occurred while loading preferences";
const char *const SaveError = "Fel uppstod vid sparande av fil";
const char *const Saved = "Latitude, longitude, time zone and the good fish days option are saved";

class PreferencesTest : public FormFixture {
protected:
    // With nothing selected the index is negative; the empty text then fails the comparison in the
    // test instead of asking the list for an item it does not have.
    QString SelectedZone() const {
        return Form->ListBox3->ItemIndex() < 0 ? QString()
                                               : Form->ListBox3->Items(Form->ListBox3->ItemIndex());
    }
    // The last line end is cut off before the split, or it would add an empty line:
    // "a\r\n\r\nb\r\n" gives "a", "" and "b". Empty lines in between are kept.
    QStringList FileLines() const {
        QString Text = QString::fromLatin1(ReadFile());
        EXPECT_TRUE(Text.endsWith(QStringLiteral("\r\n")));
        Text.chop(2);
        return Text.split(QStringLiteral("\r\n"));
    }
};

TEST_F(PreferencesTest, FirstStartWithoutFileUsesTheDefaultsAndSaveWritesThem) {
    Start(2000, 2, 15);
    EXPECT_EQ(Messages, QStringList{LoadError});
    EXPECT_EQ(Form->LatDegrees, 59);
    EXPECT_EQ(Form->LongDegrees, -18);
    EXPECT_EQ(SelectedZone(), "0 (GMT)");
    EXPECT_EQ(Form->TimeZoneOffset, 1.0L);
    EXPECT_FALSE(Form->Checksommar->Checked());
    EXPECT_FALSE(Form->Checkfiske->Checked());
    EXPECT_FALSE(Form->Check05->Checked());
    EXPECT_EQ(Form->QvCalendar->StartOfWeek(), dowSunday);

    Messages.clear();
    ClickButton(Form->ButtonSpara);
    EXPECT_EQ(Messages, QStringList{Saved});
    EXPECT_EQ(ReadFile(),
              QByteArray("59\r\n-18\r\n1\r\n12\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n1\r\n"));
}

TEST_F(PreferencesTest, SummerTimeLineRecomputesTheOffsetFromTheZoneList) {
    QStringList Lines = DefaultLines();
    Lines[3] = "13";
    Lines[4] = "1";
    WritePreferences(Lines);
    Start(2000, 2, 15);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(Form->Checksommar->Checked());
    EXPECT_EQ(SelectedZone(), "+1 (GMT +1)");
    EXPECT_EQ(Form->TimeZoneOffset, 2.0L); // 13 - 12 + 1
}

TEST_F(PreferencesTest, HalfHourLineIsIncludedInTheOffset) {
    QStringList Lines = DefaultLines();
    Lines[3] = "13";
    Lines[6] = "0.5";
    WritePreferences(Lines);
    Start(2000, 2, 15);
    EXPECT_TRUE(Form->Check05->Checked());
    EXPECT_FALSE(Form->Checksommar->Checked());
    EXPECT_EQ(Form->TimeZoneOffset, 1.5L);
}

TEST_F(PreferencesTest, OtherLinesAreApplied) {
    WritePreferences({"-33", "-151", "10", "22", "0", "1", "0", "50", "20", "1"});
    Start(2000, 2, 15);
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Form->LatDegrees, -33);
    EXPECT_EQ(Form->LongDegrees, -151);
    EXPECT_EQ(Form->ListLat2->ItemIndex(), 50);
    EXPECT_EQ(Form->ListLong2->ItemIndex(), 20);
    EXPECT_EQ(SelectedZone(), "+10");
    EXPECT_EQ(Form->TimeZoneOffset, 10.0L);
    EXPECT_TRUE(Form->Checkfiske->Checked());
    EXPECT_EQ(Form->QvCalendar->StartOfWeek(), dowMonday);
    // The hundredths lead away from zero on the side of the degrees: -33 with 50 is -33.5, not
    // -32.5, and -151 with 20 is -151.2.
    EXPECT_NEAR(Form->QvCalendar->Latitude(), -33.5, 1e-4);
    EXPECT_NEAR(Form->QvCalendar->Longitude(), -151.2, 1e-4);
}

// A file that is partly or wholly unusable: the unusable lines take their defaults, the rest
// applies, one message is shown, and the next Save writes a file that loads without one.
struct TBadFileCase {
    const char *Name;
    QByteArray Data;
    int Lat, Long;
    const char *Zone;
};

TEST_F(PreferencesTest, UnusableLinesTakeTheirDefaults) {
    // One line of 1048576 bytes without an end, far beyond the 64 KiB that are read.
    const QByteArray Huge(1 << 20, 'x');
    QByteArray Binary;
    // The bytes are the same in each run. As 7919 is odd, every 256 steps go through all byte
    // values, and the first NUL comes at I = 241.
    for (int I = 0; I < 4096; ++I)
        Binary += static_cast<char>((I * 7919 + 1) & 0xFF);
    QByteArray ManyLines = "-10\r\n20\r\n";
    // Each line takes 14 bytes, about 280000 in all, so the file is cut at the limit. The two good
    // lines at its start must still apply.
    for (int I = 0; I < 20000; ++I)
        ManyLines += "999999999999\r\n";
    const TBadFileCase Cases[] = {
        {"empty", "", 59, -18, "0 (GMT)"},
        {"latitude not a number", "abc\r\n-100\r\n3\r\n15\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n", 59,
         -100, "+3"},
        {"zone index outside the list", "10\r\n20\r\n1\r\n26\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n", 10,
         20, "0 (GMT)"},
        {"latitude beyond the list", "90\r\n-181\r\n1\r\n12\r\n", 59, -18, "0 (GMT)"},
        {"hundredths beyond the list", "1\r\n2\r\n1\r\n12\r\n0\r\n0\r\n0\r\n100\r\n-1\r\n0\r\n", 1,
         2, "0 (GMT)"},
        {"three lines only", "45\n-90\n2\n", 45, -90, "0 (GMT)"},
        {"binary", Binary, 59, -18, "0 (GMT)"},
        {"one huge line", Huge, 59, -18, "0 (GMT)"},
        {"thousands of lines", ManyLines, -10, 20, "0 (GMT)"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        Messages.clear();
        WriteFile(C.Data);
        Start(2000, 2, 15);
        EXPECT_EQ(Messages, QStringList{LoadError});
        EXPECT_EQ(Form->LatDegrees, C.Lat);
        EXPECT_EQ(Form->LongDegrees, C.Long);
        EXPECT_EQ(SelectedZone(), QString::fromLatin1(C.Zone));
        // An index of -1 would mean that nothing is selected, so each list must have a selection
        // even after unusable lines.
        EXPECT_GE(Form->ListLat2->ItemIndex(), 0);
        EXPECT_GE(Form->ListLong2->ItemIndex(), 0);
        EXPECT_GE(Form->ListLat1->ItemIndex(), 0);
        EXPECT_GE(Form->ListLong1->ItemIndex(), 0);

        Messages.clear();
        ClickButton(Form->ButtonSpara);
        EXPECT_EQ(Messages, QStringList{Saved});
        // The window goes before the next start, so the second round can only know what Save wrote
        // to the file.
        Form.reset();
        Messages.clear();
        Start(2000, 2, 15);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        EXPECT_EQ(Form->LatDegrees, C.Lat);
        EXPECT_EQ(Form->LongDegrees, C.Long);
        Form.reset();
    }
}

TEST_F(PreferencesTest, EveryLineEndingIsRead) {
    for (const char *End : {"\r\n", "\n", "\r"}) {
        // The first character's code and the length tell the endings apart in a failure: 132 for
        // CR LF, 101 for LF, 131 for CR.
        SCOPED_TRACE(testing::Message() << static_cast<int>(End[0]) << strlen(End));
        Messages.clear();
        WriteFile(QByteArray("12") + End + "-30" + End + "1" + End + "12" + End + "0" + End + "0" +
                  End + "0" + End + "0" + End + "0" + End + "1");
        Start(2000, 2, 15);
        EXPECT_TRUE(Messages.isEmpty());
        EXPECT_EQ(Form->LatDegrees, 12);
        EXPECT_EQ(Form->LongDegrees, -30);
        EXPECT_EQ(Form->QvCalendar->StartOfWeek(), dowMonday);
        Form.reset();
    }
}

// A file an editor saved with a UTF-8 byte-order mark keeps its first line, and Save writes it
// back without the mark. The load message of a file with unusable lines names them.
TEST_F(PreferencesTest, AByteOrderMarkKeepsTheFirstLineAndUnusableLinesAreNamed) {
    // The hex escape stops at the minus sign. A digit there would be taken into the escape, so a
    // first line such as 59 would need a literal of its own.
    WriteFile("\xEF\xBB\xBF-33\r\n-151\r\n10\r\n22\r\n0\r\n0\r\n0\r\n87\r\n21\r\n0\r\n");
    Start(2000, 2, 15);
    EXPECT_TRUE(Messages.isEmpty()) << Informatives.join('|').toStdString();
    EXPECT_EQ(Form->LatDegrees, -33);
    EXPECT_EQ(Form->LongDegrees, -151);
    ClickButton(Form->ButtonSpara);
    // ReadFile's bytes are decoded as Latin-1, so a mark written back would show as three extra
    // characters before -33.
    EXPECT_EQ(FileLines().mid(0, 2), (QStringList{"-33", "-151"}));
    Form.reset();

    Messages.clear();
    // Both lists gather texts until they are cleared, so each start that is checked needs them
    // empty.
    Informatives.clear();
    WriteFile("north\r\n-151\r\n10\r\n99\r\n0\r\n0\r\n0\r\n87\r\n21\r\n0\r\n");
    Start(2000, 2, 15);
    EXPECT_EQ(Messages, QStringList{LoadError});
    EXPECT_EQ(Informatives,
              QStringList{"lupref.ini: lines 1 and 4 could not be used and take their defaults"});
    EXPECT_EQ(Form->LatDegrees, 59);
    EXPECT_EQ(Form->LongDegrees, -151);
}

TEST_F(PreferencesTest, ExtraLinesAreWrittenBack) {
    QStringList Lines = DefaultLines();
    Lines << "2"
          << "0"
          << ""
          << "fourteen";
    WritePreferences(Lines);
    Start(2000, 2, 15);
    EXPECT_TRUE(Messages.isEmpty());
    ClickButton(Form->ButtonSpara);
    const QStringList Written = FileLines();
    ASSERT_EQ(Written.size(), 14);
    EXPECT_EQ(Written.mid(10), (QStringList{"2", "0", "", "fourteen"}));
}

TEST_F(PreferencesTest, SaveIntoADirectoryFailsAndKeepsTheLines) {
    // A folder with the file's name can be neither read as a file nor replaced by one, so both
    // loading and saving fail.
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("lupref.ini")));
    Start(2000, 2, 15);
    EXPECT_EQ(Messages, QStringList{LoadError});
    // The click makes a change that is not yet saved; without it the checks below could not tell
    // kept lines from lines loaded again.
    ClickBox(Form->Checkfiske);
    const QStringList Before = Form->Memospara->Lines();
    Messages.clear();
    ClickButton(Form->ButtonSpara);
    EXPECT_EQ(Messages, QStringList{SaveError});
    EXPECT_TRUE(QFileInfo(QStringLiteral("lupref.ini")).isDir());
    EXPECT_EQ(Form->Memospara->Lines(), Before);
    EXPECT_EQ(Line(6), "1");
}

TEST_F(PreferencesTest, FailedSaveKeepsTheOldFile) {
    WritePreferences(DefaultLines());
    Start(2000, 2, 15);
    const QByteArray Old = ReadFile();
    ClickBox(Form->Checkfiske);
    ClickButton(Form->Buttonweek);
    const QStringList Changed = Form->Memospara->Lines();
    Messages.clear();
    {
        // The limit has a block of its own so that it is gone before the later save, which must
        // succeed.
        FileSizeLimit Limit(8);
        ClickButton(Form->ButtonSpara);
    }
    EXPECT_EQ(Messages, QStringList{SaveError});
    EXPECT_EQ(ReadFile(), Old);
    EXPECT_EQ(QDir().entryList(QDir::Files), QStringList{"lupref.ini"}); // no temporary file left
    EXPECT_EQ(Form->Memospara->Lines(), Changed);
    // A later save succeeds with the same lines.
    Messages.clear();
    ClickButton(Form->ButtonSpara);
    EXPECT_EQ(Messages, QStringList{Saved});
    // The file now holds the lines as they stood before the failed attempt, so that attempt
    // neither lost nor altered a change.
    EXPECT_EQ(FileLines(), Changed);
    EXPECT_EQ(Line(6), "1");
    EXPECT_EQ(Line(10), "1");
}

TEST_F(PreferencesTest, GoodFishBoxAndWeekButtonRewriteTheirLines) {
    WritePreferences(DefaultLines());
    Start(2000, 1, 15);
    ClickBox(Form->Checkfiske);
    EXPECT_EQ(Line(6), "1");
    // The mark follows the box at once, without a save or a new start.
    EXPECT_TRUE(Form->QvCalendar->Marks(1));
    ClickBox(Form->Checkfiske);
    EXPECT_EQ(Line(6), "0");
    EXPECT_FALSE(Form->QvCalendar->Marks(1));

    ClickButton(Form->Buttonweek);
    EXPECT_EQ(Form->QvCalendar->StartOfWeek(), dowMonday);
    EXPECT_EQ(Line(10), "1");
    ClickButton(Form->Buttonweek);
    EXPECT_EQ(Form->QvCalendar->StartOfWeek(), dowSunday);
    EXPECT_EQ(Line(10), "0");
    // Nothing reaches the file before Save.
    EXPECT_EQ(FileLines(), DefaultLines());
}
} // namespace
