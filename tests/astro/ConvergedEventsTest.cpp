// Converged rises, transits and sets of local days against PyEphem's, frozen in
// data/pyephem_converged_days.csv by tools/accuracy/freeze_converged.py: random days and places
// from 1600 to 2999 up to 65 degrees and from 65 to 80 degrees, days without a moonrise or
// moonset, polar days and nights of the Sun, and the days of the change of summer time.
#include "astro/ConvergedEvents.h"
#include "AstroTestSupport.h"
#include "FrozenDays.h"
#include "astro/DeltaT.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using astrotest::Second;
constexpr double Minute = 1.0 / 1440;

struct TFrozenRow : astrotest::TFrozenDay {
    double DeltaT = 0;  // PyEphem's, seconds
    bool Edge = false;  // PyEphem has an event of the kind within 2 minutes of a local midnight
    bool Graze = false; // the upper limb turns within 3' of the horizon around the day

    int EventCode() const { return Event == "rise" ? evRise : Event == "set" ? evSet : evTransit; }
};

std::vector<TFrozenRow> ReadRows() {
    std::vector<TFrozenRow> Rows;
    for (astrotest::TFrozenDay &D : astrotest::ReadFrozenDays("pyephem_converged_days.csv", 14)) {
        TFrozenRow R;
        R.DeltaT = std::stod(D.Extra[0]);
        R.Edge = D.Extra[1] == "1";
        R.Graze = D.Extra[2] == "1";
        static_cast<astrotest::TFrozenDay &>(R) = std::move(D);
        Rows.push_back(std::move(R));
    }
    return Rows;
}

const std::vector<TFrozenRow> &Rows() {
    static const std::vector<TFrozenRow> All = ReadRows();
    return All;
}

// The goals: the Sun within 30 s and the Moon within a minute up to 65 degrees, the Moon within
// 3 minutes from 65 to 80.
double ToleranceOf(const TFrozenRow &R) {
    if (R.Body == "sun")
        return std::fabs(R.Latitude) <= 65 ? 30 * Second : Minute;
    return std::fabs(R.Latitude) <= 65 ? Minute : 3 * Minute;
}

TEST(ConvergedEventsAgainstPyEphem, FrozenSample) {
    ASSERT_GE(Rows().size(), 2500u);
    for (const TFrozenRow &R : Rows()) {
        SCOPED_TRACE(astrotest::Describe(R));
        TDateTime Events[3];
        ConvergedLocalDayEvents(R.Body == "sun", R.Longitude, R.Latitude, R.Day, R.Zone, Events);
        const TDateTime Got = Events[R.EventCode()];
        if (!IsNoEvent(Got)) {
            EXPECT_EQ(std::floor(Got), R.Day) << "outside the local day";
        }
        if (R.HasEvent && !IsNoEvent(Got)) {
            // Where the body only grazes the horizon its time is not defined to the minute.
            if (!R.Graze) {
                EXPECT_NEAR(Got, R.Local, ToleranceOf(R)) << (Got - R.Local) / Second << " s";
            }
        } else if (R.HasEvent != !IsNoEvent(Got)) {
            // Whether the day has the event may differ only where the event lies within 2
            // minutes of a local midnight or the body grazes the horizon.
            EXPECT_TRUE(R.Edge || R.Graze)
                << (R.HasEvent ? "PyEphem has one at " : "PyEphem has none; ours ")
                << ((R.HasEvent ? R.Local : Got) - R.Day) * 24 << " h";
        }
    }
}

// The sample is compared with the library's own delta T: over 1600 to 2999 it stays within 30 s
// of PyEphem's, which moves a moonrise by about a second.
TEST(ConvergedEventsAgainstPyEphem, DeltaTOfTheSampleAgrees) {
    for (const TFrozenRow &R : Rows()) {
        const long double Ours = DeltaT(DecimalYear(R.Day + 0.5L + 2415018.5L));
        EXPECT_NEAR(static_cast<double>(Ours), R.DeltaT, 30) << R.Date;
    }
}

// With PyEphem's delta T instead the Moon's events move by seconds only: 3 s up to 65 degrees,
// 10 s beyond, where the Moon climbs slowly.
TEST(ConvergedEventsAgainstPyEphem, PyEphemsDeltaTGivesTheSameEvents) {
    for (const TFrozenRow &R : Rows()) {
        if (R.Body != "moon" || !R.HasEvent || R.Graze || R.Edge)
            continue;
        TDateTime Own[3], Theirs[3];
        ConvergedLocalDayEvents(false, R.Longitude, R.Latitude, R.Day, R.Zone, Own);
        ConvergedLocalDayEvents(false, R.Longitude, R.Latitude, R.Day, R.Zone, R.DeltaT, Theirs);
        const TDateTime A = Own[R.EventCode()], B = Theirs[R.EventCode()];
        if (!IsNoEvent(A) && !IsNoEvent(B)) {
            EXPECT_NEAR(A, B, (std::fabs(R.Latitude) <= 65 ? 3 : 10) * Second) << R.Date;
        }
    }
}

} // namespace
