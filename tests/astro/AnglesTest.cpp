// Angle reduction and the trigonometric functions in radians and degrees.
#include "astro/MyMath.h"
#include "astro/TimeFunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr long double Pi = 3.14159265358979323851L;

// Each expected value is X minus 360 times the floor of X / 360, so negative angles wrap upward:
// -900 is -3 turns plus 180, and 1e8 is 277777 turns plus 280.
TEST(NormalizeAngle, ReducesIntoZeroTo360) {
    struct Case {
        long double X, Expected;
    };
    const Case Cases[] = {
        {360, 0},       {359.9L, 359.9L}, {-0.1L, 359.9L}, {180, 180},  {-180, 180},
        {900, 180},     {-900, 180},      {540, 180},      {-3600, 0},  {0, 0},
        {720.5L, 0.5L}, {-359.5L, 0.5L},  {1e8L, 280},     {-1e8L, 80}, {1.5e6L + 0.25L, 240.25L},
    };
    for (const Case &C : Cases) {
        // Y stays a long double for the range checks below: a value just under 360 could round to
        // 360 as a double, and a tiny negative one would still pass the comparison with 0.
        const long double Y = NormalizeAngle(C.X);
        EXPECT_NEAR(static_cast<double>(Y), static_cast<double>(C.Expected), 1e-12)
            << static_cast<double>(C.X);
        EXPECT_GE(Y, 0.0L);
        EXPECT_LT(Y, 360.0L);
    }
}

TEST(NormalizeAngle, IsExactForWholeTurnsOfRepresentableAngles) {
    // X - 360 K is formed without rounding, so the reduced angle keeps every bit.
    EXPECT_EQ(NormalizeAngle(359.9L), 359.9L);
    EXPECT_EQ(NormalizeAngle(360.0L * 1000 + 12.125L), 12.125L);
    // The sum is -2219.5, which floors to -7 turns. Truncating toward zero would take -6 and leave
    // -59.5.
    EXPECT_EQ(NormalizeAngle(-360.0L * 7 + 300.5L), 300.5L);
}

TEST(NormalizeAngle, HugeAndNonFiniteArgumentsNeitherOverflowNorHang) {
    // This is 1e10 whole turns, so a reduction that subtracts one turn at a time would run
    // practically forever.
    const long double Huge = 3.6e12L + 90; // 360 K beyond 32 bits
    EXPECT_NEAR(static_cast<double>(NormalizeAngle(Huge)), 90.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(NormalizeAngle(-Huge)), 270.0, 1e-6);
    // An infinite angle has no remainder, so NaN is the required result and the call must still
    // return.
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<long double>::infinity())));
    EXPECT_TRUE(std::isnan(NormalizeAngle(-std::numeric_limits<long double>::infinity())));
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<long double>::quiet_NaN())));
}

TEST(ArcTan2Deg, QuadrantFollowsTheSignOfTheDenominator) {
    struct Case {
        long double Y, X, Expected;
    };
    // The expected angle is atan(Y / X), plus 180 when X is negative: {-1, -1} gives 45 + 180 =
    // 225, where std::atan2 would give -135. For Y = -1 the result therefore jumps from 270 to -90
    // as X goes from -1e-30 to 0.
    const Case Cases[] = {
        {1, -1, 135},
        {-1, -1, 225},
        {-1, 1, -45},
        {0, -1, 180},
        {0, 1, 0},
        {1, 1, 45},
        {1, 1e-30L, 90},
        {-1, -1e-30L, 270},
        // X = 0 gives the principal value, for a negative zero as for a positive one.
        {1, 0, 90},
        {-1, 0, -90},
        {1, -0.0L, 90},
        {-1, -0.0L, -90},
    };
    for (const Case &C : Cases)
        EXPECT_NEAR(static_cast<double>(ArcTan2Deg(C.Y, C.X)), static_cast<double>(C.Expected),
                    1e-12)
            << static_cast<double>(C.Y) << ", " << static_cast<double>(C.X);
}

TEST(ArcTan2, RangeIsMinusHalfPiToThreeHalfPi) {
    EXPECT_NEAR(static_cast<double>(ArcTan2(-1, -1)), static_cast<double>(Pi * 5 / 4), 1e-15);
    EXPECT_NEAR(static_cast<double>(ArcTan2(-1, 1)), static_cast<double>(-Pi / 4), 1e-15);
    EXPECT_NEAR(static_cast<double>(ArcTan2(1, -1)), static_cast<double>(Pi * 3 / 4), 1e-15);
    // Plain division by the negative zero would give minus infinity and so -Pi / 2 instead of Pi /
    // 2. The comparison is exact because both zeros must give the same value.
    EXPECT_EQ(ArcTan2(1, -0.0L), ArcTan2(1, 0.0L));
    EXPECT_EQ(ArcTan2(-1, -0.0L), ArcTan2(-1, 0.0L));
    // The quarter-turn fold of CosDeg is where a negative zero comes from.
    EXPECT_TRUE(std::signbit(CosDeg(90)));
    // SinDeg(90) and that negative zero go straight back in, so the round trip gives 90 only if
    // the sign of the zero is ignored.
    EXPECT_NEAR(static_cast<double>(ArcTan2Deg(SinDeg(90), CosDeg(90))), 90.0, 1e-12);
}

TEST(InverseFunctions, DomainEdges) {
    // 1e-18 is finer than the spacing of doubles near Pi / 2, about 2e-16, so both sides must
    // round to the same double.
    EXPECT_NEAR(static_cast<double>(ArcSin(1)), static_cast<double>(Pi / 2), 1e-18);
    EXPECT_NEAR(static_cast<double>(ArcSin(-1)), static_cast<double>(-Pi / 2), 1e-18);
    EXPECT_NEAR(static_cast<double>(ArcCos(-1)), static_cast<double>(Pi), 1e-18);
    EXPECT_NEAR(static_cast<double>(ArcCos(1)), 0.0, 1e-18);
    EXPECT_NEAR(static_cast<double>(ArcSinDeg(0.5L)), 30.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(ArcCosDeg(0.5L)), 60.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(ArcCosDeg(-1)), 180.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(ArcTanDeg(-1)), -45.0, 1e-15);
    // Outside the domain the result is an error value, not a number.
    EXPECT_TRUE(std::isnan(ArcSin(1.5L)));
    EXPECT_TRUE(std::isnan(ArcCosDeg(-1.5L)));
}

TEST(DegreeFunctions, ReduceTheirArgumentFirst) {
    struct Case {
        long double Actual, Expected;
    };
    // The calls run while the table is built, and the loop just compares. TanDeg(-45 + 720) gets
    // 675, which reduces to 315 and gives -1; 360 * 27778 + 30 reduces to 30. Tan takes radians,
    // hence Pi / 4 rather than 45.
    const Case Cases[] = {
        {SinDeg(390), 0.5L},     {SinDeg(30), 0.5L},
        {CosDeg(-60), 0.5L},     {TanDeg(45), 1},
        {SinDeg(-90), -1},       {CosDeg(3600 + 180), -1},
        {TanDeg(-45 + 720), -1}, {SinDeg(360.0L * 27778 + 30), 0.5L},
        {Tan(Pi / 4), 1},
    };
    for (const Case &C : Cases)
        EXPECT_NEAR(static_cast<double>(C.Actual), static_cast<double>(C.Expected), 1e-15);
}

} // namespace
