// Rises and sets of local days against PyEphem's, frozen in data/pyephem_local_days.csv by
// tools/accuracy/freeze_localday.py: random days and places from 1600 to 2999, days without a
// moonrise or moonset, polar days and nights, and the days of the change of summer time.
#include "AstroTestSupport.h"
#include "astro/LocalDay.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double Minute = 1.0 / 1440;

struct TFrozenRow {
    std::string Kind, Body, Event, Date;
    TDateTime Day = 0;
    long double Longitude = 0, Latitude = 0;
    TDayOffset Zone;
    bool HasEvent = false;
    TDateTime Local = 0; // PyEphem's event in local time, when HasEvent
    bool Edge = false;   // PyEphem has an event of the kind within 20 minutes of a local midnight
};

std::vector<TFrozenRow> ReadRows() {
    std::vector<TFrozenRow> Rows;
    std::ifstream File(std::string(LUNARO_ASTRO_TEST_DATA) + "/pyephem_local_days.csv");
    std::string Line;
    std::getline(File, Line); // column names
    while (std::getline(File, Line)) {
        std::vector<std::string> F;
        std::stringstream Fields(Line);
        std::string Field;
        while (std::getline(Fields, Field, ','))
            F.push_back(Field);
        if (F.size() == 11)
            F.emplace_back(); // an empty last field
        if (F.size() != 12) {
            ADD_FAILURE() << "bad row: " << Line;
            continue;
        }
        TFrozenRow R;
        R.Kind = F[0];
        R.Body = F[1];
        R.Event = F[2];
        R.Date = F[3];
        R.Day = std::stod(F[4]);
        R.Longitude = std::stold(F[5]);
        R.Latitude = std::stold(F[6]);
        R.Zone.Before = std::stold(F[7]);
        R.Zone.After = std::stold(F[8]);
        if (!F[9].empty())
            R.Zone.Change = std::stod(F[9]);
        R.HasEvent = !F[10].empty();
        if (R.HasEvent)
            R.Local = std::stod(F[10]);
        R.Edge = F[11] == "1";
        Rows.push_back(R);
    }
    return Rows;
}

TEST(LocalDayAgainstPyEphem, FrozenSample) {
    const std::vector<TFrozenRow> Rows = ReadRows();
    ASSERT_GE(Rows.size(), 500u);
    for (const TFrozenRow &R : Rows) {
        SCOPED_TRACE(testing::Message() << R.Kind << ' ' << R.Body << ' ' << R.Event << ' '
                                        << R.Date << " at " << R.Longitude << " W " << R.Latitude
                                        << " N, zone " << R.Zone.Before << '/' << R.Zone.After);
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
