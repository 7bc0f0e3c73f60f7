// The compiled coefficient tables against the CSV copies of Meeus' tables in tests/astro/data.
#include "astro/Tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TRow = std::vector<std::string>;

// Data rows of a CSV file, the header row left out.
std::vector<TRow> ReadCsv(const std::string &Name) {
    // LUNARO_ASTRO_TEST_DATA is a macro holding the data directory, without a trailing slash, and
    // has to be defined by the build.
    std::ifstream File(std::string(LUNARO_ASTRO_TEST_DATA) + "/" + Name);
    // ASSERT_TRUE cannot be used in a function that returns a value. If the file is missing the
    // failure is recorded, an empty list is returned, and the caller's size check ends the test.
    EXPECT_TRUE(File.is_open()) << Name;
    std::vector<TRow> Rows;
    std::string Line;
    bool Header = true;
    while (std::getline(File, Line)) {
        // Files with CRLF line ends would otherwise leave '\r' in the last field, and the number
        // parsers would reject it.
        if (!Line.empty() && Line.back() == '\r')
            Line.pop_back();
        if (Line.empty())
            continue;
        // The first line that is not blank counts as the header, so a file without one would lose
        // its first data row.
        if (Header) {
            Header = false;
            continue;
        }
        TRow Row;
        std::stringstream Fields(Line);
        std::string Field;
        // Fields are split at each comma with no support for quotes, so a name in the data must
        // not contain a comma.
        while (std::getline(Fields, Field, ','))
            Row.push_back(Field);
        Rows.push_back(Row);
    }
    return Rows;
}

// The whole field must be a number: for "12x" End stops at the x and the expectation fails, where
// strtol alone would quietly give 12.
long Int(const std::string &Text) {
    char *End = nullptr;
    const long Value = std::strtol(Text.c_str(), &End, 10);
    EXPECT_EQ(*End, '\0') << Text;
    return Value;
}

// Parses straight to long double, because the tables are compared exactly; going through double
// would round a decimal such as 0.1 differently from a long double constant.
long double Real(const std::string &Text) {
    char *End = nullptr;
    const long double Value = std::strtold(Text.c_str(), &End);
    EXPECT_EQ(*End, '\0') << Text;
    return Value;
}

TEST(Tables, Nutation22A) {
    const std::vector<TRow> Rows = ReadCsv("nutation_22A.csv");
    // This must be an ASSERT: the loop indexes Rows without a bounds check, so a short file has to
    // stop the test here.
    ASSERT_EQ(Rows.size(), static_cast<size_t>(NutationTermCount));
    for (int i = 0; i < NutationTermCount; ++i) {
        const TRow &R = Rows[i];
        const TNutationTerm &T = NutationTerms[i];
        // Also fatal, since R[9] is read below.
        ASSERT_EQ(R.size(), 10u);
        // The first column numbers the rows from 1, so a lost or reordered row in the CSV shows up
        // as such and not just as wrong coefficients.
        EXPECT_EQ(Int(R[0]), i + 1);
        EXPECT_EQ(T.D, Int(R[1])) << "row " << i + 1;
        EXPECT_EQ(T.M, Int(R[2])) << "row " << i + 1;
        EXPECT_EQ(T.Mprime, Int(R[3])) << "row " << i + 1;
        EXPECT_EQ(T.F, Int(R[4])) << "row " << i + 1;
        EXPECT_EQ(T.Omega, Int(R[5])) << "row " << i + 1;
        EXPECT_EQ(T.PsiSin, Int(R[6])) << "row " << i + 1;
        EXPECT_EQ(T.PsiSinT, Int(R[7])) << "row " << i + 1;
        EXPECT_EQ(T.EpsCos, Int(R[8])) << "row " << i + 1;
        EXPECT_EQ(T.EpsCosT, Int(R[9])) << "row " << i + 1;
    }
}

TEST(Tables, MoonLongitudeAndDistance47A) {
    const std::vector<TRow> Rows = ReadCsv("moon_lon_dist_47A.csv");
    ASSERT_EQ(Rows.size(), static_cast<size_t>(MoonTermCount));
    for (int i = 0; i < MoonTermCount; ++i) {
        const TRow &R = Rows[i];
        const TMoonLonDistTerm &T = MoonLonDistTerms[i];
        ASSERT_EQ(R.size(), 7u);
        EXPECT_EQ(Int(R[0]), i + 1);
        EXPECT_EQ(T.D, Int(R[1])) << "row " << i + 1;
        EXPECT_EQ(T.M, Int(R[2])) << "row " << i + 1;
        EXPECT_EQ(T.Mprime, Int(R[3])) << "row " << i + 1;
        EXPECT_EQ(T.F, Int(R[4])) << "row " << i + 1;
        EXPECT_EQ(T.LonSin, Int(R[5])) << "row " << i + 1;
        EXPECT_EQ(T.DistCos, Int(R[6])) << "row " << i + 1;
    }
}

// Table 47.B has a single coefficient per term, so a row has six columns here against seven for
// longitude and distance. Both tables share the length MoonTermCount.
TEST(Tables, MoonLatitude47B) {
    const std::vector<TRow> Rows = ReadCsv("moon_lat_47B.csv");
    ASSERT_EQ(Rows.size(), static_cast<size_t>(MoonTermCount));
    for (int i = 0; i < MoonTermCount; ++i) {
        const TRow &R = Rows[i];
        const TMoonLatTerm &T = MoonLatTerms[i];
        ASSERT_EQ(R.size(), 6u);
        EXPECT_EQ(Int(R[0]), i + 1);
        EXPECT_EQ(T.D, Int(R[1])) << "row " << i + 1;
        EXPECT_EQ(T.M, Int(R[2])) << "row " << i + 1;
        EXPECT_EQ(T.Mprime, Int(R[3])) << "row " << i + 1;
        EXPECT_EQ(T.F, Int(R[4])) << "row " << i + 1;
        EXPECT_EQ(T.LatSin, Int(R[5])) << "row " << i + 1;
    }
}

TEST(Tables, MeanEquinoxes27B) {
    const std::vector<TRow> Rows = ReadCsv("equinox_mean_27B.csv");
    ASSERT_EQ(Rows.size(), static_cast<size_t>(SeasonCount));
    // Here the row order does not matter: the first column is the season code that selects the
    // entry, and the second is a label used only in failure messages.
    for (const TRow &R : Rows) {
        ASSERT_EQ(R.size(), 7u);
        const long Code = Int(R[0]);
        // The code comes from the file and becomes an array index, so both bounds have to be
        // checked fatally before it is used.
        ASSERT_GE(Code, 0);
        ASSERT_LT(Code, SeasonCount);
        const TEquinoxMeanTerms &T = EquinoxMeanTerms[Code];
        EXPECT_EQ(T.C0, Real(R[2])) << R[1];
        EXPECT_EQ(T.C1, Real(R[3])) << R[1];
        EXPECT_EQ(T.C2, Real(R[4])) << R[1];
        EXPECT_EQ(T.C3, Real(R[5])) << R[1];
        EXPECT_EQ(T.C4, Real(R[6])) << R[1];
    }
}

TEST(Tables, EquinoxPeriodicTerms27C) {
    const std::vector<TRow> Rows = ReadCsv("equinox_periodic_27C.csv");
    ASSERT_EQ(Rows.size(), static_cast<size_t>(EquinoxTermCount));
    for (int i = 0; i < EquinoxTermCount; ++i) {
        const TRow &R = Rows[i];
        const TEquinoxPeriodicTerm &T = EquinoxPeriodicTerms[i];
        ASSERT_EQ(R.size(), 4u);
        EXPECT_EQ(Int(R[0]), i + 1);
        EXPECT_EQ(T.A, Int(R[1])) << "row " << i + 1;
        // A is a whole number in the CSV, while B and C have decimals and must equal the parsed
        // long double exactly.
        EXPECT_EQ(T.B, Real(R[2])) << "row " << i + 1;
        EXPECT_EQ(T.C, Real(R[3])) << "row " << i + 1;
    }
}

} // namespace
