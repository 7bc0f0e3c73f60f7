// The view of the Moon from the chosen place: which way up the phase pictures and the tray icon
// stand. The pictures are drawn north up, lit on the right while the Moon waxes, as it is seen
// from north of the equator.
#pragma once

#include "astro/DateUtils.h"

#include <QString>
#include <cstdint>

enum TMoonView : uint8_t {
    mvNorthUp = 0,      // always as the pictures are drawn
    mvByHemisphere = 1, // north up north of the equator, turned by half a turn south of it
    mvInTheSky = 2,     // turned so that the bright limb stands as in the place's sky at transit
};

// The view a preference line holds; mvByHemisphere for any other text.
TMoonView MoonViewOfLine(const QString &Line);
// The preference line of a view.
QString MoonViewLineText(TMoonView View);

// The lit side of phase picture N (1..28): +1 lit on the right, -1 on the left, 0 for the new
// and the full moon.
int LitSideOf(int N);

// Degrees, counterclockwise on the screen, by which a north-up phase picture with the lit side
// LitSide turns in the view from the place (latitude north positive, longitude west positive)
// on the local day Day. In the sky view the bright limb is put where it stands at the Moon's
// transit that day, measured from the zenith; a picture without a lit side turns the way that
// moves its north the least. In (-180, 180].
double PictureTurn(TMoonView View, double Latitude, double Longitude, TDateTime Day, int LitSide);

// The turn of the small phase symbols, which stand for the month's phases rather than a day:
// half a turn south of the equator in both turning views.
double SymbolTurn(TMoonView View, double Latitude);
