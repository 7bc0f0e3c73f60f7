// Texts of the true phases of the Moon for the phase-day captions and the large picture, in
// English and in the chosen zone's local time.
#pragma once

#include "astro/DateUtils.h"
#include "astro/MoonPhases.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

// The zone's offset in hours east of Greenwich in force at a UT instant.
using TZoneOffsetAt = std::function<long double(TDateTime UT)>;

// A true phase with its local time, rounded to the minute as it is shown.
struct TLocalPhase {
    TMoonPhase Phase = mpNewMoon;
    TDateTime Local = 0;
};

// The true phases whose local time falls in the month or within three days of it, in order.
std::vector<TLocalPhase> TruePhasesAround(int Year, int Month, const TZoneOffsetAt &Zone);

// "Friday 31 August 2012, 15:58".
QString FormatLocalInstant(TDateTime Local);

// The text of a phase-day caption: the true instants of Phase in the month (one line each), with
// a note where the caption's mean day is another day or the true phase falls in another month.
// MeanDays are the days the caption lists; Phases come from TruePhasesAround.
QString TruePhaseCaptionText(TMoonPhase Phase, int Year, int Month, const QList<int> &MeanDays,
                             const std::vector<TLocalPhase> &Phases);

// The text of the large picture for a local day: the Moon's illuminated fraction and its age at
// local noon, and the next true phase after local noon.
QString MoonDayText(int Year, int Month, int Day, const TZoneOffsetAt &Zone);

// The tip's second line of the notification-area icon for a local day: the Moon's phase and
// illuminated fraction at local noon and the next true phase from the day's start on, e.g.
// "Waxing gibbous, 87 % lit — full moon Friday 25 December, 12:00".
QString TrayPhaseText(int Year, int Month, int Day, const TZoneOffsetAt &Zone);
