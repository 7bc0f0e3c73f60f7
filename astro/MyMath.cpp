#include "astro/MyMath.h"

#include "astro/Constants.h"

#include <cmath>

using astro::Pi;

namespace {

constexpr long double HalfPi = 1.57079632679489661926L;

} // namespace

long double Tan(long double X) {
    return std::sin(X) / std::cos(X);
}

// The quadrant follows the sign of X alone, so the result lies in (-pi/2, 3pi/2). X = 0 divides
// by zero: +-pi/2 for Y != 0, NaN for Y = 0. A negative zero counts as zero: CosDeg gives -0 at
// a quarter turn, and Y / -0 would turn the quadrant over.
long double ArcTan2(long double Y, long double X) {
    if (X == 0)
        X = 0;
    const long double A = std::atan(Y / X);
    return X < 0 ? A + Pi : A;
}

// |X| = 1 divides by zero and gives +-pi/2; |X| > 1 gives NaN.
long double ArcSin(long double X) {
    return std::atan(X / std::sqrt(1 - X * X));
}

long double ArcCos(long double X) {
    return HalfPi - ArcSin(X);
}
