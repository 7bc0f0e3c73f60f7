// Rises and sets of local days against PyEphem's, frozen in data/pyephem_local_days.csv by
// tools/accuracy/freeze_localday.py: random days and places from 1600 to 2999, days without a
// moonrise or moonset, polar days and nights, and the days of the change of summer time.
#include "AstroTestSupport.h"
#include "FrozenDays.h"
#include "astro/LocalDay.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double Minute = 1.0 / 1440;

struct TFrozenRow : astrotest::TFrozenDay {
    bool Edge = false; // PyEphem has an event of the kind within 20 minutes of a local midnight
};

std::vector<TFrozenRow> ReadRows() {
    std::vector<TFrozenRow> Rows;
    for (astrotest::TFrozenDay &D : astrotest::ReadFrozenDays("pyephem_local_days.csv", 12)) {
        TFrozenRow R;
        R.Edge = D.Extra[0] == "1";
        static_cast<astrotest::TFrozenDay &>(R) = std::move(D);
        Rows.push_back(std::move(R));
    }
    return Rows;
}

TEST(LocalDayAgainstPyEphem, FrozenSample) {
    const std::vector<TFrozenRow> Rows = ReadRows();
    ASSERT_GE(Rows.size(), 500u);
    for (const TFrozenRow &R : Rows) {
        SCOPED_TRACE(astrotest::Describe(R));
        const bool IsSun = R.Body == "sun";
        // The Sun within a minute; the Moon by the method's one correction step and its
        // standard altitude, within 20 minutes.
        const double Tolerance = IsSun ? Minute : 20 * Minute;
        const TDateTime Got = LocalDayEvent(IsSun, R.Event == "rise" ? evRise : evSet, R.Longitude,
                                            R.Latitude, R.Day + 0.5, R.Zone);
        if (!IsNoEvent(Got)) {
            EXPECT_EQ(std::floor(Got), R.Day) << "outside the local day";
        }
        if (R.HasEvent && !IsNoEvent(Got)) {
            EXPECT_NEAR(Got, R.Local, Tolerance) << (Got - R.Local) / Minute << " min";
        } else if (R.HasEvent != !IsNoEvent(Got)) {
            // Whether the day has the event at all may differ only where the event lies within
            // the tolerance of a local midnight.
            EXPECT_TRUE(R.Edge) << (R.HasEvent ? "PyEphem has one at " : "PyEphem has none; ours ")
                                << ((R.HasEvent ? R.Local : Got) - R.Day) * 24 << " h";
        }
    }
}

} // namespace
