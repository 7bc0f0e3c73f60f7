// The true phases beside the mean phase days: the tooltips and accessible descriptions of the
// phase-day captions and of the large picture.
#include "app/TruePhaseTips.h"

#include "app/lunaro2Unit.h"
#include "astro/TimeFunc.h"
#include "platform/SystemZone.h"

#include <QDate>
#include <QLocale>
#include <QStringList>
#include <QTime>
#include <cmath>
#include <cstdlib>

namespace {

constexpr long double HoursPerDay = 24;
constexpr int MinutesPerDay = 1440;
// How far a true phase may lie from the mean day it belongs to.
constexpr int NearDays = 3;

TDateTime ToLocal(TDateTime UT, const TZoneOffsetAt &Zone) {
    return static_cast<TDateTime>(UT + Zone(UT) / HoursPerDay);
}

// The UT instant of a local time; the offset is taken at the instant itself.
TDateTime ToUT(TDateTime Local, const TZoneOffsetAt &Zone) {
    const TDateTime Guess = static_cast<TDateTime>(Local - Zone(Local) / HoursPerDay);
    return static_cast<TDateTime>(Local - Zone(Guess) / HoursPerDay);
}

// The local time rounded to the minute, so that its date is the one shown with it.
TDateTime RoundedLocal(TDateTime UT, const TZoneOffsetAt &Zone) {
    return std::round(ToLocal(UT, Zone) * MinutesPerDay) / MinutesPerDay;
}

const char *PhaseName(TMoonPhase Phase) {
    switch (Phase) {
    case mpFirstQuarter:
        return "First quarter";
    case mpFullMoon:
        return "Full moon";
    case mpLastQuarter:
        return "Last quarter";
    default:
        return "New moon";
    }
}

// Also for a day before 0001-01-01 or after 9999-12-31, where a true phase near the calendar's
// first or last month falls (Qt's proleptic Gregorian calendar, without a year 0).
QDate DateOfDay(TDateTime Day) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(Day)));
}

// "16 August".
QString DayAndMonth(TDateTime Day) {
    return QLocale::c().toString(DateOfDay(Day), QStringLiteral("d MMMM"));
}

QString DaysText(int N) {
    return N == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(N);
}

} // namespace

std::vector<TLocalPhase> TruePhasesAround(int Year, int Month, const TZoneOffsetAt &Zone) {
    const TDateTime First = EncodeDate(Year, Month, 1) - NearDays;
    const TDateTime End = EncodeDate(Year, Month, 1) + DaysInAMonth(Year, Month) + NearDays;
    std::vector<TLocalPhase> Phases;
    for (TMoonPhaseEvent E = FirstMoonPhaseFrom(ToUT(First, Zone));; E = FollowingMoonPhase(E)) {
        const TDateTime Local = RoundedLocal(E.UT, Zone);
        if (Local >= End)
            break;
        if (Local >= First)
            Phases.push_back({E.Phase, Local});
    }
    return Phases;
}

namespace {
// A local instant with its date in DateFormat and its time of day to the minute.
QString FormatInstant(TDateTime Local, const QString &DateFormat) {
    const long long Minutes = std::llround(Local * MinutesPerDay);
    const long long Day =
        Minutes >= 0 ? Minutes / MinutesPerDay : -((-Minutes + MinutesPerDay - 1) / MinutesPerDay);
    const int OfDay = static_cast<int>(Minutes - Day * MinutesPerDay);
    const QTime Time(OfDay / 60, OfDay % 60);
    return QLocale::c().toString(DateOfDay(static_cast<TDateTime>(Day)), DateFormat) +
           QStringLiteral(", ") + Time.toString(QStringLiteral("HH:mm"));
}
} // namespace

QString FormatLocalInstant(TDateTime Local) {
    return FormatInstant(Local, QStringLiteral("dddd d MMMM yyyy"));
}

QString TruePhaseCaptionText(TMoonPhase Phase, int Year, int Month, const QList<int> &MeanDays,
                             const std::vector<TLocalPhase> &Phases) {
    const TDateTime MonthStart = EncodeDate(Year, Month, 1);
    const TDateTime MonthEnd = MonthStart + DaysInAMonth(Year, Month);
    const QString Name = QString::fromLatin1(PhaseName(Phase));
    const auto InMonth = [&](const TLocalPhase &P) {
        return std::floor(P.Local) >= MonthStart && std::floor(P.Local) < MonthEnd;
    };
    QStringList Lines;
    QList<int> Matched;
    for (const TLocalPhase &P : Phases) {
        if (P.Phase != Phase || !InMonth(P))
            continue;
        const int Day = static_cast<int>(std::floor(P.Local) - MonthStart) + 1;
        int Nearest = 0;
        for (int D : MeanDays)
            if (std::abs(D - Day) <= NearDays &&
                (Nearest == 0 || std::abs(D - Day) < std::abs(Nearest - Day)))
                Nearest = D;
        QString Line = Name + QStringLiteral(": ") + FormatLocalInstant(P.Local);
        if (Nearest == 0) {
            Line += QStringLiteral(", not among the mean days");
        } else {
            Matched << Nearest;
            if (Nearest != Day)
                Line += QStringLiteral(", %1 %2 the mean day, %3")
                            .arg(DaysText(std::abs(Day - Nearest)),
                                 Day > Nearest ? QStringLiteral("after") : QStringLiteral("before"),
                                 DayAndMonth(MonthStart + Nearest - 1));
        }
        Lines << Line;
    }
    // Mean days whose true phase lies in the month before or after.
    for (int D : MeanDays) {
        if (Matched.contains(D))
            continue;
        const TDateTime MeanDay = MonthStart + D - 1;
        const TLocalPhase *Nearest = nullptr;
        for (const TLocalPhase &P : Phases)
            if (P.Phase == Phase && std::fabs(std::floor(P.Local) - MeanDay) <= NearDays &&
                (!Nearest || std::fabs(std::floor(P.Local) - MeanDay) <
                                 std::fabs(std::floor(Nearest->Local) - MeanDay)))
                Nearest = &P;
        const QString Lower = Name.toLower();
        if (Nearest && !InMonth(*Nearest))
            Lines << QStringLiteral("Mean day %1: the true %2 is in %3, %4")
                         .arg(QString::number(D), Lower,
                              QLocale::c().monthName(DateOfDay(std::floor(Nearest->Local)).month()),
                              FormatLocalInstant(Nearest->Local));
        else
            Lines << QStringLiteral("Mean day %1: no true %2 within %3 days")
                         .arg(QString::number(D), Lower, QString::number(NearDays));
    }
    if (Lines.isEmpty())
        Lines << Name + QStringLiteral(": none in ") +
                     QLocale::c().toString(QDate(Year, Month, 1), QStringLiteral("MMMM yyyy"));
    return Lines.join(QLatin1Char('\n'));
}

QString MoonDayText(int Year, int Month, int Day, const TZoneOffsetAt &Zone) {
    const TDateTime LocalDay = EncodeDate(Year, Month, Day);
    const TDateTime NoonUT = ToUT(LocalDay + 0.5, Zone);
    const long double Fraction = MoonIlluminatedFraction(NoonUT);
    const TMoonPhaseEvent NewMoon = LastNewMoonAtOrBefore(NoonUT);
    // Every figure counts from local noon: a phase earlier that day is no longer the next one.
    const TMoonPhaseEvent Next = FirstMoonPhaseFrom(NoonUT);
    const QLocale C = QLocale::c();
    return QStringLiteral("Illuminated at noon: %1 %\n"
                          "Age at noon: %2 days since the new moon of %3\n"
                          "Next true phase after noon: %4, %5")
        .arg(QString::number(std::lround(static_cast<double>(Fraction) * 100)),
             C.toString(NoonUT - NewMoon.UT, 'f', 1),
             FormatLocalInstant(RoundedLocal(NewMoon.UT, Zone)),
             QString::fromLatin1(PhaseName(Next.Phase)).toLower(),
             FormatLocalInstant(RoundedLocal(Next.UT, Zone)));
}

QString TrayPhaseText(int Year, int Month, int Day, const TZoneOffsetAt &Zone) {
    const TDateTime LocalDay = EncodeDate(Year, Month, Day);
    const TDateTime NoonUT = ToUT(LocalDay + 0.5, Zone);
    const long double Fraction = MoonIlluminatedFraction(NoonUT);
    const TMoonPhaseEvent Next = FirstMoonPhaseFrom(ToUT(LocalDay, Zone));
    const TDateTime NextLocal = RoundedLocal(Next.UT, Zone);
    // A day with a true phase is named after it; between two, the next one tells whether the
    // Moon waxes.
    QString Name;
    if (NextLocal < LocalDay + 1) {
        Name = QString::fromLatin1(PhaseName(Next.Phase));
    } else {
        const bool Waxing = Next.Phase == mpFirstQuarter || Next.Phase == mpFullMoon;
        Name = QString::fromLatin1(Waxing ? "Waxing " : "Waning ") +
               QString::fromLatin1(Fraction < 0.5L ? "crescent" : "gibbous");
    }
    return QStringLiteral("%1, %2 % lit \u2014 %3 %4")
        .arg(Name, QString::number(std::lround(static_cast<double>(Fraction) * 100)),
             QString::fromLatin1(PhaseName(Next.Phase)).toLower(),
             FormatInstant(NextLocal, QStringLiteral("dddd d MMMM")));
}

namespace {

// The day numbers a phase-day caption lists ("1, 31").
QList<int> ListedDays(const TLabel *Caption) {
    QList<int> Days;
    for (const QString &Part : Caption->Caption().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool IsNumber = false;
        const int D = Part.trimmed().toInt(&IsNumber);
        if (IsNumber)
            Days << D;
    }
    return Days;
}

// The lines of a tooltip as sentences, for a screen reader.
QString Sentences(const QString &Lines) {
    return QString(Lines).replace(QLatin1Char('\n'), QStringLiteral(". ")) + QLatin1Char('.');
}

} // namespace

std::function<long double(TDateTime UT)> TForm1::ShownZone() const {
    const bool System = SystemZoneChosen();
    return [this, System](TDateTime UT) {
        return System ? static_cast<long double>(SystemZoneOffsetAt(UT)) : TimeZoneOffset;
    };
}

void TForm1::ShowTruePhases() {
    const TZoneOffsetAt Zone = ShownZone();
    const std::vector<TLocalPhase> Phases = TruePhasesAround(SelYear, SelMonth, Zone);
    const struct {
        TLabel *Heading;
        TLabel *Caption;
        TMoonPhase Phase;
        const char *Description;
    } Captions[] = {
        {Label5, newmoon, mpNewMoon, "Day of the New Moon"},
        {Label6, firstq, mpFirstQuarter, "Day of the First Quarter"},
        {Label7, fullmoon, mpFullMoon, "Day of the Full Moon"},
        {Label8, lastq, mpLastQuarter, "Day of the Last Quarter"},
    };
    for (const auto &C : Captions) {
        const QString Text =
            TruePhaseCaptionText(C.Phase, SelYear, SelMonth, ListedDays(C.Caption), Phases);
        // An empty caption cannot be pointed at: its heading shows the same tip.
        C.Caption->setToolTip(Text);
        C.Heading->setToolTip(Text);
        C.Caption->setAccessibleDescription(QString::fromLatin1(C.Description) +
                                            QStringLiteral(". ") + Sentences(Text));
    }
    const QString Day = MoonDayText(SelYear, SelMonth, SelDay, Zone);
    Panel1->setToolTip(Day);
    Panel1->setAccessibleDescription(QStringLiteral("The Moon as it looks on the chosen day. ") +
                                     Sentences(Day));
}
