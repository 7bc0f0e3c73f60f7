#include "app/PreferenceLines.h"

#include "calendar/GermanStates.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {
struct TLineRule {
    bool Integer; // the line must hold an integer in Min..Max; otherwise any text but empty
    int Min;
    int Max;
};

// Files written before line 11 existed end after line 10; a missing later line is no fault.
constexpr int RequiredLines = 10;

// Lines 1..11, LatitudeLine to MoonViewLine.
constexpr TLineRule LineRules[] = {
    {true, -89, 89},   // latitude, whole degrees, as the latitude list can show it
    {true, -180, 180}, // longitude, whole degrees
    {true, -24, 24},   // time zone, whole hours
    {true, 0, 25},     // index in the time-zone list, 25 the system's zone
    {true, -24, 24},   // summer hour
    {false, 0, 0},     // good fishing days "1" / "0"
    {false, 0, 0},     // half hour "0.5" / "0"
    {true, -99, 99},   // hundredths of latitude, index in ListLat2; negative only at 0 degrees
    {true, -99, 99},   // hundredths of longitude, index in ListLong2; the same
    {false, 0, 0},     // first day of the week "0" / "1"
    {true, 0, 2},      // view of the Moon: 0 north up, 1 by hemisphere, 2 as in the sky
};
constexpr int RuledLines = static_cast<int>(std::size(LineRules));
static_assert(RuledLines == MoonViewLine);
// The lines the program writes: those of the rules and the holidays' state.
constexpr int OwnLines = HolidayStateLine;
static_assert(OwnLines > RuledLines);

bool LineUsable(const QString &Line, const TLineRule &Rule) {
    if (!Rule.Integer)
        return !Line.isEmpty() && Line.size() <= MaxOwnLineLength;
    bool Ok = false;
    const QString Number = Line.trimmed();
    const int Value = Number.toInt(&Ok, 10);
    return Ok && Value >= Rule.Min && Value <= Rule.Max && Number.size() <= MaxOwnLineLength;
}

// The bytes a line takes in the file as Save writes it: Latin-1 and CR LF.
qsizetype WrittenSize(const QString &Line) {
    return Line.size() + 2;
}
} // namespace

int HundredthsOfLine(const QString &Line) {
    return std::abs(Line.trimmed().toInt());
}

bool HundredthsLineNegative(const QString &Line) {
    return Line.trimmed().startsWith(QLatin1Char('-'));
}

QString HundredthsLineText(int Hundredths, bool ZeroNegative) {
    return (ZeroNegative ? QStringLiteral("-") : QString()) + QString::number(Hundredths);
}

bool HolidayStateOfLine(const QString &Line, TGermanState &State) {
    const QString Text = Line.trimmed().toUpper();
    if (Text.isEmpty() || Text == QLatin1String("0")) {
        State = gsNone;
        return true;
    }
    return GermanStateOfCode(Text.toLatin1().constData(), State);
}

QString HolidayStateLineText(TGermanState State) {
    return State < GermanStateCount ? QString::fromLatin1(GermanStates[State].Code)
                                    : QStringLiteral("0");
}

QStringList DefaultPreferenceLines() {
    return {QStringLiteral("59"), QStringLiteral("-18"), QStringLiteral("1"), QStringLiteral("12"),
            QStringLiteral("0"),  QStringLiteral("0"),   QStringLiteral("0"), QStringLiteral("00"),
            QStringLiteral("00"), QStringLiteral("0"),   QStringLiteral("1")};
}

QStringList SplitPreferenceText(const QByteArray &Data) {
    QStringList Lines;
    const qsizetype End = Data.indexOf('\0') < 0 ? Data.size() : Data.indexOf('\0');
    qsizetype Start = 0;
    qsizetype I = 0;
    while (I < End) {
        const char C = Data.at(I);
        if (C == '\r' || C == '\n') {
            Lines << QString::fromLatin1(Data.constData() + Start, I - Start);
            if (C == '\r' && I + 1 < End && Data.at(I + 1) == '\n')
                ++I;
            Start = I + 1;
        }
        ++I;
    }
    if (Start < End)
        Lines << QString::fromLatin1(Data.constData() + Start, End - Start);
    return Lines;
}

QByteArray JoinPreferenceLines(const QStringList &Lines) {
    QByteArray Data;
    for (const QString &Line : Lines) {
        Data += Line.toLatin1();
        Data += "\r\n";
    }
    return Data;
}

TPreferenceLoad CheckPreferenceLines(QStringList Lines) {
    TPreferenceLoad Result;
    const QStringList Defaults = DefaultPreferenceLines();
    for (int I = 0; I < RuledLines; ++I) {
        if (I >= Lines.size()) {
            Lines << Defaults.at(I);
            if (I < RequiredLines)
                Result.DefaultedLines << I + 1;
        } else if (!LineUsable(Lines.at(I), LineRules[I])) {
            Lines[I] = Defaults.at(I);
            Result.DefaultedLines << I + 1;
        } else if (LineRules[I].Integer) {
            Lines[I] = Lines.at(I).trimmed(); // " 59" reads as "59" everywhere
        }
    }
    // A minus sign in the hundredths gives the side of a zero only; at other degrees the line is
    // unusable, as it always was.
    for (const int Degrees : {0, 1}) {
        QString &Hundredths = Lines[Degrees + 7];
        if (Lines.at(Degrees).toInt() != 0 && Hundredths.toInt() < 0) {
            Hundredths = Defaults.at(Degrees + 7);
            Result.DefaultedLines << Degrees + 8;
        }
    }
    if (Lines.size() >= HolidayStateLine) {
        QString &Line = Lines[HolidayStateLine - 1];
        TGermanState State = gsNone;
        if (!HolidayStateOfLine(Line, State)) {
            Line = HolidayStateLineText(gsNone);
            Result.DefaultedLines << HolidayStateLine;
        } else if (!Line.isEmpty()) {
            Line = HolidayStateLineText(State); // " by" reads as "BY"
        }
    }
    std::sort(Result.DefaultedLines.begin(), Result.DefaultedLines.end());
    Result.Repaired = !Result.DefaultedLines.isEmpty();
    Result.Lines = Lines;
    return Result;
}

TPreferenceLoad ParsePreferenceFile(const QByteArray &Data, bool Truncated) {
    const bool Cut = Truncated || Data.size() > MaxPreferenceFileBytes;
    QByteArray Head = Data.left(MaxPreferenceFileBytes);
    // An editor's mark of UTF-8 text, not part of the first line.
    if (Head.startsWith("\xEF\xBB\xBF"))
        Head.remove(0, 3);
    // A NUL byte means binary content: what follows it is not read.
    const qsizetype Nul = Head.indexOf('\0');
    const bool Binary = Nul >= 0;
    if (Binary) {
        Head.truncate(Nul);
    } else if (Cut) {
        // The line that the limit cuts through is not read at all.
        Head.truncate(std::max(Head.lastIndexOf('\r'), Head.lastIndexOf('\n')) + 1);
    }
    TPreferenceLoad Result = CheckPreferenceLines(SplitPreferenceText(Head));
    // The further lines that fit beside the program's own lines at their longest.
    qsizetype Room = MaxPreferenceFileBytes - OwnLines * (MaxOwnLineLength + 2);
    qsizetype Kept = std::min<qsizetype>(OwnLines, Result.Lines.size());
    while (Kept < Result.Lines.size() && WrittenSize(Result.Lines.at(Kept)) <= Room)
        Room -= WrittenSize(Result.Lines.at(Kept++));
    const bool Dropped = Kept < Result.Lines.size();
    Result.Lines.resize(Kept);
    Result.Repaired = Result.Repaired || Binary;
    Result.Partial = Cut || Dropped;
    if (Binary) {
        // The NUL byte lies in the line after the last whole one.
        const qsizetype Whole = SplitPreferenceText(Head).size();
        const bool Ended = Head.isEmpty() || Head.endsWith('\r') || Head.endsWith('\n');
        Result.NulLine = static_cast<int>(Ended ? Whole + 1 : Whole);
    }
    return Result;
}

QString RepairNote(const TPreferenceLoad &Load, const QString &FileName) {
    // Runs of three or more neighbouring lines as "8 to 10".
    QStringList Runs;
    const QList<int> &Lines = Load.DefaultedLines;
    for (qsizetype I = 0; I < Lines.size();) {
        qsizetype J = I;
        while (J + 1 < Lines.size() && Lines.at(J + 1) == Lines.at(J) + 1)
            ++J;
        if (J - I >= 2) {
            Runs << QStringLiteral("%1 to %2").arg(Lines.at(I)).arg(Lines.at(J));
        } else {
            for (qsizetype K = I; K <= J; ++K)
                Runs << QString::number(Lines.at(K));
        }
        I = J + 1;
    }
    QStringList Notes;
    if (!Runs.isEmpty()) {
        const QString Last = Runs.takeLast();
        const QString Named =
            Runs.isEmpty() ? Last
                           : Runs.join(QStringLiteral(", ")) + QStringLiteral(" and ") + Last;
        const bool One = Lines.size() == 1;
        Notes << QStringLiteral("%1 %2 could not be used and %3 %4")
                     .arg(One ? QStringLiteral("line") : QStringLiteral("lines"), Named,
                          One ? QStringLiteral("takes its") : QStringLiteral("take their"),
                          One ? QStringLiteral("default") : QStringLiteral("defaults"));
    }
    if (Load.NulLine > 0)
        Notes << QStringLiteral("a NUL byte in line %1 ends its text").arg(Load.NulLine);
    return Notes.isEmpty() ? QString()
                           : FileName + QStringLiteral(": ") + Notes.join(QStringLiteral("; "));
}
