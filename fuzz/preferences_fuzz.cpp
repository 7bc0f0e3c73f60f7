// Any bytes as the preferences file, read whole or as a reader that stopped at the limit leaves
// them: reading must not fail, every line the program converts must be usable, the lines named
// as defaulted must be those the load message names, writing the lines back must read as the
// same lines, and a file written from checked lines must be read whole and need no repair.
#include "app/PreferenceLines.h"
#include "calendar/GermanStates.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {
void Require(bool Condition) {
    if (!Condition)
        __builtin_trap();
}

bool InRange(const QString &Line, int Min, int Max) {
    bool Ok = false;
    const int Value = Line.toInt(&Ok, 10);
    return Ok && Value >= Min && Value <= Max;
}

void CheckLoad(const TPreferenceLoad &Load, bool Truncated) {
    const QStringList &L = Load.Lines;
    Require(L.size() >= MoonViewLine);
    Require(InRange(L[LatitudeLine - 1], -89, 89));
    Require(InRange(L[LongitudeLine - 1], -180, 180));
    Require(InRange(L[ZoneHoursLine - 1], -24, 24));
    Require(InRange(L[ZoneItemLine - 1], 0, 25));
    Require(InRange(L[SummerHourLine - 1], -24, 24));
    // The hundredths carry a minus sign only at 0 whole degrees, where it gives the side.
    Require(InRange(L[LatitudeHundredthsLine - 1], L[LatitudeLine - 1].toInt() == 0 ? -99 : 0, 99));
    Require(
        InRange(L[LongitudeHundredthsLine - 1], L[LongitudeLine - 1].toInt() == 0 ? -99 : 0, 99));
    Require(!L[FishDaysLine - 1].isEmpty() && !L[HalfHourLine - 1].isEmpty() &&
            !L[WeekStartLine - 1].isEmpty());
    Require(InRange(L[MoonViewLine - 1], 0, 2));
    for (int I = 0; I < MoonViewLine; ++I)
        Require(L[I].size() <= MaxOwnLineLength);
    if (L.size() >= HolidayStateLine) {
        // A state's own code, "0" for none, or empty as a file that never had the line.
        const QString &Line = L[HolidayStateLine - 1];
        TGermanState State = gsNone;
        Require(HolidayStateOfLine(Line, State));
        Require(Line.isEmpty() || Line == HolidayStateLineText(State));
    }
    // The defaulted lines are the program's own, in order, each once, and make the repair.
    const QList<int> &D = Load.DefaultedLines;
    Require(std::is_sorted(D.begin(), D.end()));
    Require(std::adjacent_find(D.begin(), D.end()) == D.end());
    for (int N : D)
        Require(N >= 1 && N <= HolidayStateLine);
    Require(Load.Repaired == (!D.isEmpty() || Load.NulLine > 0));
    Require(RepairNote(Load, QStringLiteral("lupref.ini")).isEmpty() == !Load.Repaired);
    if (Truncated)
        Require(Load.Partial);

    const QByteArray Written = JoinPreferenceLines(L);
    Require(SplitPreferenceText(Written) == L);
    // What Save writes from the lines is read whole at the next start.
    Require(Written.size() <= MaxPreferenceFileBytes);
    const TPreferenceLoad Again = ParsePreferenceFile(Written, false);
    Require(!Again.Repaired && !Again.Partial);
    Require(Again.Lines == L);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    const QByteArray Bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
    // The whole file, the same bytes where the reader stopped and the file goes on, and the
    // reader's own view of a file larger than the limit.
    CheckLoad(ParsePreferenceFile(Bytes, false), false);
    CheckLoad(ParsePreferenceFile(Bytes, true), true);
    const bool Larger = Bytes.size() > MaxPreferenceFileBytes;
    CheckLoad(ParsePreferenceFile(Bytes.left(MaxPreferenceFileBytes), Larger), Larger);
    return 0;
}
