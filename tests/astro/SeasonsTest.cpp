// Equinoxes and solstices.
#include "AstroTestSupport.h"

namespace {

using astrotest::At;
using astrotest::Second;
using astrotest::WithinTruncated;

struct TSeasonCase {
    int32_t Year;
    int Season;
    TDateTime Expected; // UT, truncated to the second
    double UnitSeconds; // "to within a few seconds" widens the unit
};

TEST(SeasonStart, InstantsInUniversalTime) {
    const TSeasonCase Cases[] = {
        {2000, seSpring, At(2000, 3, 20, 7, 36, 28), 3},
        {2000, seSummer, At(2000, 6, 21, 1, 48, 47), 3},
        {2000, seAutumn, At(2000, 9, 22, 17, 28, 54), 3},
        {2000, seWinter, At(2000, 12, 21, 13, 38, 44), 3},
        {1962, seSummer, At(1962, 6, 21, 21, 25, 7), 1},
        {3000, seSpring, At(3000, 3, 20, 17, 28, 13), 1},
        {1582, seWinter, At(1582, 12, 22, 1, 55, 42), 1},
        {1583, seSpring, At(1583, 3, 21, 5, 52, 43), 1},
    };
    for (const TSeasonCase &C : Cases)
        EXPECT_TRUE(WithinTruncated(SeasonStart(C.Year, C.Season, 0), C.Expected, C.UnitSeconds))
            << C.Year << " season " << C.Season;
    EXPECT_NEAR(static_cast<double>(DateTimeToJD(SeasonStart(1962, seSummer, 0))), 2437837.39245,
                0.000005);
}

TEST(SeasonStart, BeforeTheGregorianCalendarGivesZero) {
    for (int Season : {seSpring, seSummer, seAutumn})
        EXPECT_EQ(SeasonStart(1582, Season, 0), 0) << Season;
    for (int32_t Year : {-1000, 0, 999, 1000, 1500})
        EXPECT_EQ(SeasonStart(Year, seSpring, 0), 0) << Year;
    // A season code outside 0..3.
    EXPECT_EQ(SeasonStart(2000, 4, 0), 0);
    EXPECT_EQ(SeasonStart(2000, -1, 0), 0);
}

TEST(SeasonStart, OutOfRangeYearsThrow) {
    for (int32_t Year : {3001, -1001, 100000, INT32_MIN}) {
        try {
            SeasonStart(Year, seSpring, 0);
            ADD_FAILURE() << Year << " did not throw";
        } catch (const E_OutOfAlgorithRange &Error) {
            EXPECT_STREQ(Error.what(), "Out of range of the algorithm");
        }
    }
    EXPECT_NO_THROW(SeasonStart(3000, seWinter, 0));
    EXPECT_NO_THROW(SeasonStart(-1000, seWinter, 0));
}

TEST(SeasonStart, ShiftedByTheGivenBias) {
    TDateTime Universal[4];
    for (int Season = 0; Season < 4; ++Season)
        Universal[Season] = SeasonStart(2000, Season, 0);
    // Central European time: one hour.
    for (int Season = 0; Season < 4; ++Season)
        EXPECT_NEAR((SeasonStart(2000, Season, -60) - Universal[Season]) * 24, 1.0, 1e-6);
    EXPECT_NEAR(SeasonStart(999, seSpring, -60) * 24, 1.0, 1e-6); // TDateTime 0 shifted
    // Its summer time: two hours, also for the December solstice (the bias is the one the caller
    // has in force, not the one of the instant).
    for (int Season = 0; Season < 4; ++Season)
        EXPECT_NEAR((SeasonStart(2000, Season, -120) - Universal[Season]) * 24, 2.0, 1e-6);
}

} // namespace
