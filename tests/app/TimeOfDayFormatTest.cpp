// The time-of-day format from a long and a short time format, for forms that no locale of this
// Qt has yet: the zone in the middle, quoted brackets, a format without hours, minutes or
// seconds.
#include "app/TimeOfDayFormat.h"

#include <gtest/gtest.h>

namespace {
struct TFormatCase {
    const char *Long, *Short, *Expected;
};

TEST(TimeOfDayFormat, TheZoneGoesWithItsSeparatorsOnly) {
    const TFormatCase Cases[] = {
        {"HH:mm:ss t", "HH:mm", "HH:mm:ss"},
        {"HH:mm:ss (t)", "HH:mm", "HH:mm:ss"},
        {"t, HH:mm:ss", "HH:mm", "HH:mm:ss"},
        {"[t] h:mm:ss AP", "h:mm AP", "h:mm:ss AP"},
        {"HH:mm:ss tttt", "HH:mm", "HH:mm:ss"},           // the longer zone forms of later Qt
        {"HH:mm (t) ss", "HH:mm", "HH:mm ss"},            // between two parts: one space
        {"H:mm:ss 'ч'. t", "H:mm", "H:mm:ss 'ч'."},       // a word's full stop stays
        {"H:mm:ss '(t)' t", "H:mm", "H:mm:ss '(t)'"},     // quoted text is literal text
        {"'It''s' H:mm:ss t", "H:mm", "'It''s' H:mm:ss"}, // a quote inside quotes
        {"Bh:mm:ss [t]", "Bh:mm", "APh:mm:ss"},           // a day period Qt does not know
        {"HH:mm:ss", "HH:mm", "HH:mm:ss"},                // nothing to take out
        // Without hours, minutes or seconds, or with brackets left unpaired: the short format
        // with seconds, set apart as its minutes are.
        {"t", "H.mm", "H.mm.ss"},
        {"HH:mm t", "HH:mm", "HH:mm:ss"},
        {"(HH:mm:ss t)", "h:mm AP", "h:mm:ss AP"},
        {"t", "'kl'. HH 'h' mm", "'kl'. HH 'h' mm:ss"},
        {"t", "HH", "HH:mm:ss"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(TimeOfDayFormat(QString::fromUtf8(C.Long), QString::fromUtf8(C.Short)),
                  QString::fromUtf8(C.Expected))
            << C.Long;
}
} // namespace
