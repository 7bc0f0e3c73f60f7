// Reader of PyEphem's local days frozen in data/*.csv by tools/accuracy: each row has the
// columns kind, body, event, date, day, longitude, latitude, the zone's offsets before and after
// its change and the change, and PyEphem's event in local time; columns after these are the
// file's own and stay as text in Extra.
#pragma once

#include "astro/LocalDay.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace astrotest {

struct TFrozenDay {
    std::string Kind, Body, Event, Date;
    TDateTime Day = 0;
    long double Longitude = 0, Latitude = 0;
    TDayOffset Zone;
    bool HasEvent = false;
    TDateTime Local = 0; // PyEphem's event in local time, when HasEvent
    std::vector<std::string> Extra;
};

// The rows of the file Name in the test data, each with Columns fields; a row of another count
// fails the test and is left out.
inline std::vector<TFrozenDay> ReadFrozenDays(const std::string &Name, std::size_t Columns) {
    std::vector<TFrozenDay> Rows;
    std::ifstream File(std::string(LUNARO_ASTRO_TEST_DATA) + "/" + Name);
    std::string Line;
    std::getline(File, Line); // column names
    while (std::getline(File, Line)) {
        std::vector<std::string> F;
        std::stringstream Fields(Line);
        std::string Field;
        while (std::getline(Fields, Field, ','))
            F.push_back(Field);
        if (!Line.empty() && Line.back() == ',')
            F.emplace_back(); // an empty last field
        if (F.size() != Columns || Columns < 11) {
            ADD_FAILURE() << "bad row: " << Line;
            continue;
        }
        TFrozenDay R;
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
        R.Extra.assign(F.begin() + 11, F.end());
        Rows.push_back(std::move(R));
    }
    return Rows;
}

// The row's day, place and zone, for a trace.
inline ::testing::Message Describe(const TFrozenDay &R) {
    return ::testing::Message() << R.Kind << ' ' << R.Body << ' ' << R.Event << ' ' << R.Date
                                << " at " << R.Longitude << " W " << R.Latitude << " N, zone "
                                << R.Zone.Before << '/' << R.Zone.After;
}

} // namespace astrotest
