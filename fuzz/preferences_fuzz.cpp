// Any bytes as the preferences file: reading must not fail, every line the program converts
// must be usable, writing the lines back must read as the same lines, and a file written from
// checked lines must be read whole and need no repair.
#include "app/PreferenceLines.h"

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size) {
    const QByteArray Bytes(reinterpret_cast<const char *>(Data), static_cast<qsizetype>(Size));
    const TPreferenceLoad Load = ParsePreferenceFile(Bytes, false);
    const QStringList &L = Load.Lines;
    Require(L.size() >= 10);
    Require(InRange(L[0], -89, 89));
    Require(InRange(L[1], -180, 180));
    Require(InRange(L[2], -24, 24));
    Require(InRange(L[3], 0, 25));
    Require(InRange(L[4], -24, 24));
    Require(InRange(L[7], 0, 99));
    Require(InRange(L[8], 0, 99));
    Require(!L[5].isEmpty() && !L[6].isEmpty() && !L[9].isEmpty());

    const QByteArray Written = JoinPreferenceLines(L);
    Require(SplitPreferenceText(Written) == L);
    // What Save writes from the lines is read whole at the next start.
    Require(Written.size() <= MaxPreferenceFileBytes);
    const TPreferenceLoad Again = ParsePreferenceFile(Written, false);
    Require(!Again.Repaired && !Again.Partial);
    Require(Again.Lines == L);
    return 0;
}
