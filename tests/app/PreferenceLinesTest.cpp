// Reading, checking and writing the preference lines without the window.
#include "app/PreferenceLines.h"
#include "calendar/GermanStates.h"

#include <gtest/gtest.h>

namespace {
QStringList Defaults() {
    return {"59", "-18", "1", "12", "0", "0", "0", "00", "00", "0", "1"};
}
// A file as written before line 11 existed.
QStringList TenLines() {
    return Defaults().mid(0, 10);
}

TEST(PreferenceLines, LineEndsAndJoin) {
    EXPECT_EQ(SplitPreferenceText("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitPreferenceText("a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
    EXPECT_EQ(SplitPreferenceText("a\n\rb"), (QStringList{"a", "", "b"})); // LF then CR: two ends
    EXPECT_EQ(SplitPreferenceText(""), QStringList{});
    EXPECT_EQ(SplitPreferenceText(QByteArray("a\nb\0c\nd", 7)), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitPreferenceText("\xe5\xe4\xf6"), QStringList{QString::fromUtf8("åäö")});
    EXPECT_EQ(JoinPreferenceLines({"59", "", QString::fromUtf8("å")}),
              QByteArray("59\r\n\r\n\xe5\r\n"));
    // What is written reads back as the same lines.
    const QStringList Lines{"1", "", "x y", "-3"};
    EXPECT_EQ(SplitPreferenceText(JoinPreferenceLines(Lines)), Lines);
}

// A file's lines, the lines after the check, and whether a repair was reported.
struct TCheckCase {
    const char *Name;
    QStringList In;
    QStringList Out;
    bool Repaired;
};

TEST(PreferenceLines, UnusableLinesTakeTheirDefaults) {
    const TCheckCase Cases[] = {
        {"valid",
         {"-89", "180", "-24", "0", "1", "1", "0.5", "99", "0", "1", "2"},
         {"-89", "180", "-24", "0", "1", "1", "0.5", "99", "0", "1", "2"},
         false},
        {"valid with extra lines", Defaults() + QStringList{"0", "x", ""},
         Defaults() + QStringList{"0", "x", ""}, false},
        {"ten lines take the default view without a repair", TenLines(), Defaults(), false},
        {"ten valid lines keep theirs",
         {"-89", "180", "-24", "0", "1", "1", "0.5", "99", "0", "1"},
         {"-89", "180", "-24", "0", "1", "1", "0.5", "99", "0", "1", "1"},
         false},
        {"view north up", TenLines() + QStringList{"0"}, TenLines() + QStringList{"0"}, false},
        {"view as in the sky", TenLines() + QStringList{"2"}, TenLines() + QStringList{"2"}, false},
        {"view out of range", TenLines() + QStringList{"3"}, Defaults(), true},
        {"view negative", TenLines() + QStringList{"-1"}, Defaults(), true},
        {"view not a number", TenLines() + QStringList{"sky"}, Defaults(), true},
        {"view empty", TenLines() + QStringList{""}, Defaults(), true},
        {"view with spaces", TenLines() + QStringList{" 2 "}, TenLines() + QStringList{"2"}, false},
        {"spaces around numbers",
         {" 5", "6 ", "1", "12", "0", "0", "0", "07", "00", "0"},
         {"5", "6", "1", "12", "0", "0", "0", "07", "00", "0", "1"},
         false},
        {"hand-edited text lines stay",
         {"59", "-18", "1", "12", "0", "yes", "1", "0", "0", "7"},
         {"59", "-18", "1", "12", "0", "yes", "1", "0", "0", "7", "1"},
         false},
        {"empty", {}, Defaults(), true},
        {"fewer lines",
         {"10", "20"},
         {"10", "20", "1", "12", "0", "0", "0", "00", "00", "0", "1"},
         true},
        {"not numbers",
         {"x", "1.5", "", "+", "0x1", "0", "0", "1e2", "--1", "0"},
         Defaults(),
         true},
        {"outside the lists",
         {"90", "-181", "25", "26", "-25", "0", "0", "100", "-1", "0"},
         Defaults(),
         true},
        // At 0 degrees a minus sign in the hundredths puts the place south (east) of zero;
        // elsewhere such a line stays unusable, and "-0" reads as 0 as it always did.
        {"zero south and east",
         {"0", "0", "1", "12", "0", "0", "0", "-22", "-11", "0"},
         {"0", "0", "1", "12", "0", "0", "0", "-22", "-11", "0", "1"},
         false},
        {"zero south and east without hundredths",
         {"0", "0", "1", "12", "0", "0", "0", "-0", " -0", "0"},
         {"0", "0", "1", "12", "0", "0", "0", "-0", "-0", "0", "1"},
         false},
        {"minus zero hundredths away from zero",
         {"5", "-3", "1", "12", "0", "0", "0", "-0", "-00", "0"},
         {"5", "-3", "1", "12", "0", "0", "0", "-0", "-00", "0", "1"},
         false},
        {"minus hundredths away from zero",
         {"5", "-3", "1", "12", "0", "0", "0", "-22", "-1", "0"},
         {"5", "-3", "1", "12", "0", "0", "0", "00", "00", "0", "1"},
         true},
        {"minus hundredths beyond the list",
         {"0", "0", "1", "12", "0", "0", "0", "-100", "-99", "0"},
         {"0", "0", "1", "12", "0", "0", "0", "00", "-99", "0", "1"},
         true},
        {"too large for an integer",
         {"99999999999999999999", "-18", "1", "12", "0", "0", "0", "0", "0", "0"},
         {"59", "-18", "1", "12", "0", "0", "0", "0", "0", "0", "1"},
         true},
        {"empty text lines",
         {"59", "-18", "1", "12", "0", "", "", "0", "0", ""},
         Defaults().mid(0, 7) + QStringList{"0", "0", "0", "1"},
         true},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        const TPreferenceLoad Load = CheckPreferenceLines(C.In);
        EXPECT_EQ(Load.Lines, C.Out);
        EXPECT_EQ(Load.Repaired, C.Repaired);
    }
}

TEST(PreferenceLines, OnlyTheFirst64KiBAreRead) {
    // The program's own lines, the holidays' state included.
    const QStringList Defaults = ::Defaults() + QStringList{"0"};
    QByteArray Data = JoinPreferenceLines(Defaults);
    const TPreferenceLoad Small = ParsePreferenceFile(Data, false);
    EXPECT_FALSE(Small.Repaired);
    EXPECT_FALSE(Small.Partial);
    EXPECT_EQ(Small.Lines, Defaults);

    while (Data.size() <= MaxPreferenceFileBytes)
        Data += "extra line\r\n";
    // Good lines in a file used in part: nothing is repaired, the file is used in part.
    const TPreferenceLoad Big = ParsePreferenceFile(Data, false);
    EXPECT_FALSE(Big.Repaired);
    EXPECT_TRUE(Big.Partial);
    const qsizetype Own = Defaults.size();
    EXPECT_EQ(Big.Lines.mid(0, Own), Defaults);
    EXPECT_GT(Big.Lines.size(), Own);
    for (const QString &Line : Big.Lines.mid(Own))
        EXPECT_EQ(Line, "extra line");
    EXPECT_LE(JoinPreferenceLines(Big.Lines).size(), MaxPreferenceFileBytes);
    // A reader that stopped at the limit says so.
    EXPECT_TRUE(ParsePreferenceFile(Data.left(MaxPreferenceFileBytes), true).Partial);
    // What is kept reads back whole.
    const TPreferenceLoad Again = ParsePreferenceFile(JoinPreferenceLines(Big.Lines), false);
    EXPECT_FALSE(Again.Repaired);
    EXPECT_FALSE(Again.Partial);
    EXPECT_EQ(Again.Lines, Big.Lines);
}

// The program's own lines, however the handlers rewrite them, never push the further lines of
// a full file past the limit: the lines kept leave them room at their longest.
TEST(PreferenceLines, OwnLinesAtTheirLongestStillFit) {
    QByteArray Data = JoinPreferenceLines(Defaults());
    while (Data.size() <= 2 * MaxPreferenceFileBytes)
        Data += "x\n";
    TPreferenceLoad Load = ParsePreferenceFile(Data, false);
    ASSERT_TRUE(Load.Partial);
    for (qsizetype I = 0; I < Defaults().size(); ++I)
        Load.Lines[I] = QString(MaxOwnLineLength, QLatin1Char('9'));
    const QByteArray Written = JoinPreferenceLines(Load.Lines);
    EXPECT_LE(Written.size(), MaxPreferenceFileBytes);
    EXPECT_FALSE(ParsePreferenceFile(Written, false).Partial);
    // A longer line of the program's own is not usable.
    QStringList Long = Defaults();
    Long[5] = QString(MaxOwnLineLength + 1, QLatin1Char('1'));
    EXPECT_TRUE(CheckPreferenceLines(Long).Repaired);
    EXPECT_EQ(CheckPreferenceLines(Long).Lines[5], "0");
}

TEST(PreferenceLines, BinaryContentIsReported) {
    const QByteArray Data = JoinPreferenceLines(Defaults()) + QByteArray("\0\x01\x02", 3);
    const TPreferenceLoad Load = ParsePreferenceFile(Data, false);
    EXPECT_TRUE(Load.Repaired);
    EXPECT_EQ(Load.Lines, Defaults());
}

// Which lines of a file took their defaults, and how the load message names them.
TEST(PreferenceLines, TheLinesThatTookTheirDefaultsAreNamed) {
    const QByteArray Lines11 = JoinPreferenceLines(Defaults());
    const struct {
        const char *Name;
        QByteArray Data;
        QList<int> Defaulted;
        const char *Note;
    } Cases[] = {
        {"whole file", Lines11, {}, ""},
        {"one line",
         "x\r\n-18\r\n1\r\n12\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n",
         {1},
         "lupref.ini: line 1 could not be used and takes its default"},
        {"two lines",
         "x\r\n-18\r\n1\r\n99\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n",
         {1, 4},
         "lupref.ini: lines 1 and 4 could not be used and take their defaults"},
        {"neighbours and a run",
         "x\r\ny\r\n1\r\n12\r\n0\r\n0\r\n0\r\n0\r\n",
         {1, 2, 9, 10},
         "lupref.ini: lines 1, 2, 9 and 10 could not be used and take their defaults"},
        {"missing lines",
         "10\r\n20\r\n",
         {3, 4, 5, 6, 7, 8, 9, 10},
         "lupref.ini: lines 3 to 10 could not be used and take their defaults"},
        {"empty file",
         "",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         "lupref.ini: lines 1 to 10 could not be used and take their defaults"},
        {"hundredths away from zero",
         "5\r\n-3\r\n1\r\n12\r\n0\r\n0\r\n0\r\n-22\r\n-1\r\n0\r\n",
         {8, 9},
         "lupref.ini: lines 8 and 9 could not be used and take their defaults"},
        {"view and holidays' state",
         JoinPreferenceLines(TenLines() + QStringList{"7", "XX"}),
         {11, 12},
         "lupref.ini: lines 11 and 12 could not be used and take their defaults"},
        {"NUL after the lines",
         Lines11 + QByteArray("\0\x01", 2),
         {},
         "lupref.ini: a NUL byte in line 12 ends its text"},
        {"NUL inside line 3",
         QByteArray("59\r\n-18\r\n1\0\r\n12\r\n", 17),
         {4, 5, 6, 7, 8, 9, 10},
         "lupref.ini: lines 4 to 10 could not be used and take their defaults; a NUL byte in "
         "line 3 ends its text"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        const TPreferenceLoad Load = ParsePreferenceFile(C.Data, false);
        EXPECT_EQ(Load.DefaultedLines, C.Defaulted);
        EXPECT_EQ(Load.Repaired, *C.Note != '\0');
        EXPECT_EQ(RepairNote(Load, "lupref.ini"), QString::fromLatin1(C.Note));
    }
}

// A UTF-8 byte-order mark, as some editors write it, is no part of the first line.
TEST(PreferenceLines, AByteOrderMarkIsNoText) {
    const QStringList Lines{"-33", "-151", "10", "22", "0", "1", "0", "87", "21", "1", "1"};
    const TPreferenceLoad Load =
        ParsePreferenceFile("\xEF\xBB\xBF" + JoinPreferenceLines(Lines), false);
    EXPECT_EQ(Load.Lines, Lines);
    EXPECT_FALSE(Load.Repaired);
    EXPECT_TRUE(Load.DefaultedLines.isEmpty());
    // Only at the very start: elsewhere the bytes are text of their line.
    const TPreferenceLoad Later = ParsePreferenceFile(
        "59\r\n\xEF\xBB\xBF-18\r\n1\r\n12\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n", false);
    EXPECT_EQ(Later.DefaultedLines, QList<int>{2});
}

// Line 12 names every state by its own code and reads back as that state; the other lines around
// it are checked as before.
TEST(PreferenceLines, HolidayStateLine) {
    for (int S = 0; S <= gsNone; ++S) {
        const auto State = static_cast<TGermanState>(S);
        const QString Text = HolidayStateLineText(State);
        TGermanState Read = gsBayern;
        EXPECT_TRUE(HolidayStateOfLine(Text, Read)) << S;
        EXPECT_EQ(Read, State) << S;
        EXPECT_TRUE(HolidayStateOfLine(Text.toLower(), Read)) << S;
        const TPreferenceLoad Load = CheckPreferenceLines(Defaults() + QStringList{Text});
        EXPECT_FALSE(Load.Repaired) << S;
        EXPECT_EQ(Load.Lines.at(11), Text) << S;
    }
    EXPECT_EQ(HolidayStateLineText(gsNone), QStringLiteral("0"));
    const TPreferenceLoad Bad =
        CheckPreferenceLines({"x", "", "", "", "", "", "", "", "", "", "1", "B Y"});
    EXPECT_TRUE(Bad.Repaired);
    EXPECT_EQ(Bad.Lines.at(0), QStringLiteral("59"));
    EXPECT_EQ(Bad.Lines.at(11), QStringLiteral("0"));
}
} // namespace
