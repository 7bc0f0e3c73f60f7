// Reads lines "TDateTime longitude latitude" (UT, degrees west positive, north positive) and
// prints for each the Moon's bright-limb position angle and its parallactic angle, in degrees.
#include "astro/Orientation.h"

#include <cstdio>

int main() {
    double When = 0, Longitude = 0, Latitude = 0;
    while (std::scanf("%lf %lf %lf", &When, &Longitude, &Latitude) == 3)
        std::printf("%.6f %.6f\n", static_cast<double>(MoonBrightLimbAngle(When)),
                    static_cast<double>(MoonParallacticAngle(Longitude, Latitude, When)));
    return 0;
}
