// Delta T = TT - UT, the lag of the Earth's rotation behind dynamical time (Espenak and Meeus'
// polynomial expressions, made for the years -1999 to +3000).
#pragma once

// Delta T in seconds at a decimal year (2012.5 is about 1 July 2012). Beyond -1999..+3000 the
// long-term parabola of both ends is carried on.
long double DeltaT(long double Year);

// The decimal year of a Julian Day, in Julian years from J2000.0.
long double DecimalYear(long double JD);
