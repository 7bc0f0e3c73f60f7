// Trigonometric functions in radians on extended-precision values.
#pragma once

long double Tan(long double X);
// arctan(Y / X), plus pi when X < 0: the result lies in (-pi/2, 3pi/2).
long double ArcTan2(long double Y, long double X);
long double ArcSin(long double X);
long double ArcCos(long double X);
