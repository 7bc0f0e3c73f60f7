// The German states whose holiday rules the calendar knows: the enumeration, each state's name
// and its two-letter code (ISO 3166-2:DE without the country). Header only and free of Qt, so
// that readers of stored settings can use it without the calendar control.
#pragma once

#include <cstdint>
#include <cstring>

enum TGermanState : uint8_t {
    gsBaden_Wuerttemberg = 0,
    gsBayern = 1,
    gsBerlin = 2,
    gsBrandenburg = 3,
    gsBremen = 4,
    gsHamburg = 5,
    gsHessen = 6,
    gsMecklenburg_Vorpommern = 7,
    gsNiedersachsen = 8,
    gsNordrhein_Westfalen = 9,
    gsRheinland_Pfalz = 10,
    gsSaarland = 11,
    gsSachsen = 12,
    gsSachsen_Anhalt = 13,
    gsSchleswig_Holstein = 14,
    gsThueringen = 15,
    gsNone = 16
};

// The sixteen states, gsBaden_Wuerttemberg .. gsThueringen.
inline constexpr int GermanStateCount = 16;

struct TGermanStateInfo {
    const char *Code; // "BW" .. "TH"
    const char *Name; // UTF-8
};

inline constexpr TGermanStateInfo GermanStates[GermanStateCount] = {
    {"BW", "Baden-Württemberg"},
    {"BY", "Bayern"},
    {"BE", "Berlin"},
    {"BB", "Brandenburg"},
    {"HB", "Bremen"},
    {"HH", "Hamburg"},
    {"HE", "Hessen"},
    {"MV", "Mecklenburg-Vorpommern"},
    {"NI", "Niedersachsen"},
    {"NW", "Nordrhein-Westfalen"},
    {"RP", "Rheinland-Pfalz"},
    {"SL", "Saarland"},
    {"SN", "Sachsen"},
    {"ST", "Sachsen-Anhalt"},
    {"SH", "Schleswig-Holstein"},
    {"TH", "Thüringen"},
};

// The state of a two-letter code, upper case as above; false for any other text.
inline bool GermanStateOfCode(const char *Code, TGermanState &State) {
    for (int S = 0; S < GermanStateCount; ++S)
        if (std::strcmp(GermanStates[S].Code, Code) == 0) {
            State = static_cast<TGermanState>(S);
            return true;
        }
    return false;
}
