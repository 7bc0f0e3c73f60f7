// TQvCalendar: the astronomical data of the selected day (rise, transit and set of Moon and Sun,
// distances, phase class), the season and the star-sign period, and the place.
#include "calendar/QvCal.h"

#include "astro/Constants.h"
#include "astro/ConvergedEvents.h"
#include "astro/TimeFunc.h"
#include "calendar/QvUtils.h"
#include "platform/Async.h"
#include "platform/TimeZone.h"

#include <array>
#include <cmath>
#include <exception>
#include <mutex>
#include <utility>

namespace {
constexpr long double OneHour = 1.0L / 24;
using astro::KmPerAU;

// First day of the year of each star-sign period 0..10; period 11 runs from day 355 to day 20.
constexpr int ZodiacStarts[11] = {21, 50, 80, 112, 142, 173, 204, 236, 267, 297, 327};
constexpr int LastZodiacDay = 354;

// The smallest illuminated fraction of the Moon on the day D, sampled every hour.
long double ComputeDailyMinimum(TDateTime D) {
    long double Best = MoonIlluminatedFraction(D);
    for (int I = 1; I <= 23; ++I) {
        const long double V = MoonIlluminatedFraction(static_cast<TDateTime>(D + I * OneHour));
        if (Best > V)
            Best = V;
    }
    return Best;
}

// The daily minima of the last few days asked for, for all calendars and threads: a day that
// another thread is computing is waited for, not computed twice.
class TDailyMinima {
public:
    long double Get(TDateTime Day) {
        std::unique_lock<std::mutex> Lock(FMutex);
        for (const TSlot &Slot : FSlots)
            if (Slot.Value.valid() && Slot.Day == Day) {
                const std::shared_future<long double> Known = Slot.Value;
                Lock.unlock();
                return Known.get();
            }
        std::promise<long double> Promise;
        FSlots[FNext] = {Day, Promise.get_future().share()};
        FNext = (FNext + 1) % FSlots.size();
        Lock.unlock();
        try {
            const long double Value = ComputeDailyMinimum(Day);
            Promise.set_value(Value);
            return Value;
        } catch (...) {
            Promise.set_exception(std::current_exception());
            throw;
        }
    }

private:
    struct TSlot {
        TDateTime Day = 0;
        std::shared_future<long double> Value;
    };
    std::mutex FMutex;
    std::array<TSlot, 16> FSlots;
    size_t FNext = 0;
};

// Never destroyed: a job of the pool may still use them while the statics go.
TDailyMinima &DailyMinima() {
    static TDailyMinima *const Minima = new TDailyMinima;
    return *Minima;
}
} // namespace

void TQvCalendar::SetLatitude(float Value) {
    if (Value == FLatitude)
        return;
    KeepAstroDataOfPlace();
    FLatitude = Value;
    UpdateCalendar(0);
}

void TQvCalendar::SetLongitude(float Value) {
    if (Value == FLongitude)
        return;
    KeepAstroDataOfPlace();
    FLongitude = Value;
    UpdateCalendar(0);
}

// The smallest illuminated fraction of the Moon on the day of Date, sampled every hour. The
// values of the last few days are remembered: they depend on the day alone.
long double TQvCalendar::MinDailyIllumination(TDateTime Date) const {
    return DailyMinima().Get(DateOf(Date));
}

std::future<void> TQvCalendar::PrefetchAstroData(TDateTime Date) {
    const TDateTime D = DateOf(Date);
    return QueueOnWorker([D] {
        // In the order CalcMoonData asks for them.
        for (int Offset : {-1, 0, 1})
            DailyMinima().Get(D + Offset);
    });
}

// The events in UT of one UT day depend on the instant asked for and the place only; the last
// few are remembered, so that a neighbouring day or another zone reuses the UT days they share.
const TQvCalendar::TUniversalEvents &TQvCalendar::UniversalEvents(bool IsSun, TDateTime When) {
    TEventDays &Known = IsSun ? FSunDays : FMoonDays;
    for (const TUniversalEvents &Day : Known.Days)
        if (Day.Holds(When, FLatitude, FLongitude))
            return Day;
    TUniversalEvents &Slot = Known.Days[Known.Next];
    Known.Next = (Known.Next + 1) % std::size(Known.Days);
    Slot.Valid = false;
    const long double Lon = FLongitude, Lat = FLatitude;
    for (int Event : {evRise, evSet, evTransit})
        Slot.Events[Event] = RiseTransitSet(IsSun, Event, Lon, Lat, When);
    Slot.When = When;
    Slot.Latitude = FLatitude;
    Slot.Longitude = FLongitude;
    Slot.Valid = true;
    return Slot;
}

void TQvCalendar::SetConvergedEvents(bool Value) {
    if (Value == FConvergedEvents)
        return;
    KeepAstroDataOfPlace();
    FConvergedEvents = Value;
    UpdateCalendar(0);
}

// The converged events of a local day depend on the day, the zone and the place only; the last
// few are remembered, so that a return to a day or a zone computes nothing.
const TQvCalendar::TConvergedDay &TQvCalendar::ConvergedDay(bool IsSun, TDateTime LocalDay,
                                                            const TDayOffset &Zone) {
    TConvergedDays &Known = IsSun ? FConvergedSun : FConvergedMoon;
    for (const TConvergedDay &Day : Known.Days)
        if (Day.Holds(LocalDay, Zone, FLatitude, FLongitude))
            return Day;
    TConvergedDay &Slot = Known.Days[Known.Next];
    Known.Next = (Known.Next + 1) % std::size(Known.Days);
    Slot.Valid = false;
    ConvergedLocalDayEvents(IsSun, FLongitude, FLatitude, LocalDay, Zone, Slot.Events);
    Slot.LocalDay = LocalDay;
    Slot.Zone = Zone;
    Slot.Latitude = FLatitude;
    Slot.Longitude = FLongitude;
    Slot.Valid = true;
    return Slot;
}

// The events of the local calendar day of Date. Converged: the roots within the day, where the
// library has places for the day and its neighbours (from two days after 15 October 1582).
// Else, of the UT days that the local day overlaps, the first event of each kind that lies
// inside its own UT day and inside the local day.
void TQvCalendar::LocalEvents(bool IsSun, TDateTime Date, const TDayOffset &Zone,
                              TDateTime (&Out)[3]) {
    const TDateTime LocalDay = DateOf(Date);
    static const TDateTime FirstConvergedDay = EncodeDate(1582, 10, 17);
    if (FConvergedEvents && LocalDay >= FirstConvergedDay) {
        const TConvergedDay &Day = ConvergedDay(IsSun, LocalDay, Zone);
        for (int Event : {evRise, evSet, evTransit})
            Out[Event] = Day.Events[Event];
        return;
    }
    TDateTime First = 0, Last = 0;
    UTDaysOfLocalDay(LocalDay, Zone, First, Last);
    for (TDateTime &E : Out)
        E = NoEvent;
    for (TDateTime Day = First; Day <= Last; ++Day) {
        const TUniversalEvents &UT = UniversalEvents(IsSun, WhenOfUTDay(Date, Day));
        for (int Event : {evRise, evSet, evTransit})
            if (IsNoEvent(Out[Event]))
                Out[Event] = LocalEventOf(UT.Events[Event], Day, LocalDay, Zone);
    }
}

void TQvCalendar::SettleAstroData() const {
    if (!FPendingAstro)
        return;
    // Reading computes what the update left to compute; the calendar itself is not const.
    auto *Self = const_cast<TQvCalendar *>(this);
    const TPendingAstro Pending = *std::exchange(Self->FPendingAstro, std::nullopt);
    Self->CalcMoonData(Pending.Date, Pending.Zone);
    Self->CalcSunData(Pending.Date, Pending.Zone);
}

// The place and the kind of events are about to change. The update that follows computes
// anew; without astronomy it would not, and what is pending is computed for the place it
// was asked for.
void TQvCalendar::KeepAstroDataOfPlace() {
    if (!FCalendarOptions.Contains(coCalcAstroData))
        SettleAstroData();
}

void TQvCalendar::CalcMoonData(TDateTime Date, const TDayOffset &Zone) {
    if (!FMoonDistance.Valid || FMoonDistance.When != Date) {
        FMoonDistance.Valid = false;
        FMoonDistance.Value = MoonDistance(Date);
        FMoonDistance.When = Date;
        FMoonDistance.Valid = true;
    }
    FMoonDistanceKm = FMoonDistance.Value;
    // The day of the smallest daily minimum is new moon, that of the largest full moon.
    const long double Yesterday = MinDailyIllumination(Date - 1);
    const long double Today = MinDailyIllumination(Date);
    const long double Tomorrow = MinDailyIllumination(Date + 1);
    if (Yesterday > Today)
        FPhaseClass = Tomorrow > Today ? 0 : 3;
    else
        FPhaseClass = Tomorrow >= Today ? 1 : 2;
    TDateTime Events[3];
    LocalEvents(false, Date, Zone, Events);
    FMoonRise = Events[evRise];
    FMoonSet = Events[evSet];
    FMoonTransit = Events[evTransit];
}

void TQvCalendar::CalcSunData(TDateTime Date, const TDayOffset &Zone) {
    if (!FSunDistance.Valid || FSunDistance.When != Date) {
        FSunDistance.Valid = false;
        FSunDistance.Value = SunDistance(Date) * KmPerAU;
        FSunDistance.When = Date;
        FSunDistance.Valid = true;
    }
    FSunDistanceKm = FSunDistance.Value;
    TDateTime Events[3];
    LocalEvents(true, Date, Zone, Events);
    FSunRise = Events[evRise];
    FSunSet = Events[evSet];
    FSunTransit = Events[evTransit];
}

// Northern season of the day: 0 winter, 1 spring, 2 summer, 3 autumn. The day of an equinox or
// solstice belongs to the season it opens.
uint8_t TQvCalendar::SeasonOf(TDateTime Date) const {
    const double D = DateOf(Date);
    uint8_t Result = 0;
    if (FSpringStart <= D && D < FSummerStart)
        Result = 1;
    if (FSummerStart <= D && D < FAutumnStart)
        Result = 2;
    if (FAutumnStart <= D && D < FWinterStart)
        Result = 3;
    return Result;
}

// Star-sign period by the day of the year; leap years use the same day numbers.
uint8_t TQvCalendar::ZodiacSignOf(TDateTime Date) const {
    const int N = DayOfYear(Date);
    if (N < ZodiacStarts[0] || N > LastZodiacDay)
        return 11;
    uint8_t Sign = 0;
    while (Sign < 10 && N >= ZodiacStarts[Sign + 1])
        ++Sign;
    return Sign;
}

// The equinox and solstice days of the selected year, in the computer's local time with the bias
// in force at each call. SeasonStart fails for years outside its range; then the first call throws
// and all four days keep their values.
void TQvCalendar::CalcSeasonDays() {
    const int Y = Year();
    FWinterStart = static_cast<int32_t>(DateOf(SeasonStart(Y, seWinter, GetTimeZoneBias())));
    FSpringStart = static_cast<int32_t>(DateOf(SeasonStart(Y, seSpring, GetTimeZoneBias())));
    FSummerStart = static_cast<int32_t>(DateOf(SeasonStart(Y, seSummer, GetTimeZoneBias())));
    FAutumnStart = static_cast<int32_t>(DateOf(SeasonStart(Y, seAutumn, GetTimeZoneBias())));
}
