#include "platform/SystemZone.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr qint64 MSecsPerHour = 3600000;
constexpr qint64 MSecsPerDay = 24 * MSecsPerHour;
// The widest offsets of real zones are -12 and +14 hours.
constexpr qint64 Reach = 15 * MSecsPerHour;

// Added to a TDateTime day number, the day number counted from 1970-01-01.
constexpr qint64 EpochDay = -25569;

qint64 OffsetMSecs(const QTimeZone &Zone, qint64 Utc) {
    return Zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(Utc, QTimeZone::utc())) * 1000LL;
}

struct TTransition {
    qint64 AtUtc;
    qint64 Offset; // in force from AtUtc on
};

std::vector<TTransition> Transitions(const QTimeZone &Zone, qint64 From, qint64 To) {
    std::vector<TTransition> Result;
    if (!Zone.hasTransitions())
        return Result;
    const auto List = Zone.transitions(QDateTime::fromMSecsSinceEpoch(From, QTimeZone::utc()),
                                       QDateTime::fromMSecsSinceEpoch(To, QTimeZone::utc()));
    for (const QTimeZone::OffsetData &T : List)
        Result.push_back({T.atUtc.toMSecsSinceEpoch(), T.offsetFromUtc * 1000LL});
    return Result;
}

// The first UT instant whose local reading is Local or later: where Local occurs twice, its
// first occurrence; where it falls into a gap, the change that skips it.
qint64 FirstInstantAtOrAfter(const QTimeZone &Zone, qint64 Local) {
    const std::vector<TTransition> Changes = Transitions(Zone, Local - Reach, Local + Reach);
    std::vector<qint64> Offsets{OffsetMSecs(Zone, Local - Reach)};
    for (const TTransition &T : Changes)
        Offsets.push_back(T.Offset);
    qint64 Best = 0;
    bool Found = false;
    for (qint64 Offset : Offsets) {
        const qint64 Utc = Local - Offset;
        if (OffsetMSecs(Zone, Utc) == Offset && (!Found || Utc < Best)) {
            Best = Utc;
            Found = true;
        }
    }
    if (Found)
        return Best;
    // A gap: the change after which the local reading has passed Local.
    for (const TTransition &T : Changes)
        if (T.AtUtc + T.Offset >= Local)
            return T.AtUtc;
    return Local - OffsetMSecs(Zone, Local);
}
} // namespace

QString SystemTimeZoneName() {
    const QByteArray Id = QTimeZone::systemTimeZoneId();
    return Id.isEmpty() ? QStringLiteral("System") : QString::fromUtf8(Id);
}

TZoneDay ZoneDay(const QTimeZone &Zone, TDateTime Day) {
    if (!Zone.isValid())
        return {};
    const qint64 Midnight = (static_cast<qint64>(Day) + EpochDay) * MSecsPerDay;
    const qint64 Start = FirstInstantAtOrAfter(Zone, Midnight);
    const qint64 End = FirstInstantAtOrAfter(Zone, Midnight + MSecsPerDay);
    TZoneDay Result;
    Result.Before = static_cast<double>(Midnight - Start) / MSecsPerHour;
    Result.After = static_cast<double>(Midnight + MSecsPerDay - End) / MSecsPerHour;
    // A day that the zone skips (its midnights are one instant) has its change at that instant,
    // so that none of its instants reads as the day.
    const qint64 Last = std::max(End, Start + 1);
    for (const TTransition &T : Transitions(Zone, Start, Last))
        if (T.AtUtc >= Start && T.AtUtc < Last) {
            Result.Change = static_cast<TDateTime>(T.AtUtc) / MSecsPerDay - EpochDay;
            break;
        }
    if (Result.Change == TZoneDay{}.Change)
        Result.After = Result.Before;
    return Result;
}

TZoneDay SystemZoneDay(TDateTime Day) {
    return ZoneDay(QTimeZone::systemTimeZone(), Day);
}

double SystemZoneOffsetAt(TDateTime UT) {
    const QTimeZone Zone = QTimeZone::systemTimeZone();
    if (!Zone.isValid())
        return 0;
    // The nearest millisecond: a day count carries an instant to about a microsecond.
    const double MSecs = (UT + EpochDay) * MSecsPerDay;
    return static_cast<double>(OffsetMSecs(Zone, std::llround(MSecs))) / MSecsPerHour;
}
