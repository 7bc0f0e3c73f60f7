// The world map picker: hover text, applying the place, the hover label and the marker blink.
//
// The map is 360 x 180 pixels at one pixel per degree: column x is longitude 180 - x (west
// positive), row y is latitude 90 - y (north positive).
#include "app/PreferenceLines.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"

#include <QEvent>
#include <algorithm>
#include <cstdlib>

namespace {
constexpr int MapWidth = 360;
constexpr int MapHeight = 180;

// The northernmost degree of the latitude list. The map's top row (90N) has no list entry and
// counts as 89N.
constexpr int MaxLatitude = 89;

constexpr int MarkerShowMs = 1000;
constexpr int MarkerHideMs = 3000;

bool Negative(int Degrees, bool ZeroNegative) {
    return Degrees < 0 || (Degrees == 0 && ZeroNegative);
}

// "59°N  ", "0°S  ", "33°S  ".
QString LatitudeText(int Latitude, bool ZeroSouth) {
    return QString::number(std::abs(Latitude)) +
           (Negative(Latitude, ZeroSouth) ? QStringLiteral("°S  ") : QStringLiteral("°N  "));
}

// "18°E", "0°W", "180°W".
QString LongitudeText(int Longitude, bool ZeroEast) {
    return QString::number(std::abs(Longitude)) +
           (Negative(Longitude, ZeroEast) ? QStringLiteral("°E") : QStringLiteral("°W"));
}

// The equator's row (Greenwich's column) stands for zero degrees on either side; it keeps the
// side the pointer comes from, or the side of the place when it comes from outside the map.
bool ZeroSide(int Before, bool ZeroNegativeBefore) {
    return Before == 0 ? ZeroNegativeBefore : Before < 0;
}

// Whole degrees plus hundredths, extended into the hemisphere of the degrees: 33 S with 50
// hundredths is -33.5, 0 N with 50 is +0.5, 0 S with 22 is -0.22.
float WithHundredths(int Degrees, bool ZeroNegative, int Hundredths) {
    const long double Fraction = Hundredths * 0.01L;
    return static_cast<float>(Negative(Degrees, ZeroNegative) ? Degrees - Fraction
                                                              : Degrees + Fraction);
}

// The selected item's text, or "00" when the list has no selection.
QString SelectedText(const TListBox *List) {
    const int Index = List->ItemIndex();
    return Index >= 0 ? List->Items(Index) : QStringLiteral("00");
}

// The hundredths of a list. A list left without a selection (the user can Ctrl+click its item
// away) keeps the hundredths of the applied place, Applied, and shows them again.
int TakeHundredths(TListBox *List, const QString &Applied) {
    if (List->ItemIndex() < 0)
        List->SetItemIndex(std::clamp(HundredthsOfLine(Applied), 0, 99));
    return std::max(List->ItemIndex(), 0);
}
} // namespace

void TForm1::mapMouseMove(QObject *, TShiftState, int X, int Y) {
    latlongmap->setVisible(true);
    Timer3->SetEnabled(true);

    // While a button is held the map keeps getting movements outside it; they count as its edge.
    X = std::clamp(X, 0, MapWidth - 1);
    Y = std::clamp(Y, 0, MapHeight - 1);
    const int Lat = std::min(90 - Y, MaxLatitude), Long = 180 - X;
    if (Lat == 0)
        LatZeroSouth = ZeroSide(LatDegrees, LatZeroSouth);
    if (Long == 0)
        LongZeroEast = ZeroSide(LongDegrees, LongZeroEast);
    LatDegrees = Lat;
    LongDegrees = Long;

    latlongmap->SetCaption(LatitudeText(LatDegrees, LatZeroSouth));
    latlongmap->SetCaption(latlongmap->Caption() + LongitudeText(LongDegrees, LongZeroEast));
}

void TForm1::mapClick(QObject *) {
    const int LatHundredths = TakeHundredths(ListLat2, PrefLine(LatitudeHundredthsLine));
    const int LongHundredths = TakeHundredths(ListLong2, PrefLine(LongitudeHundredthsLine));

    SetPrefLine(LatitudeLine, QString::number(LatDegrees));
    SetPrefLine(LongitudeLine, QString::number(LongDegrees));
    const bool LatZero = LatDegrees == 0 && LatZeroSouth;
    const bool LongZero = LongDegrees == 0 && LongZeroEast;
    SetPrefLine(LatitudeHundredthsLine, HundredthsLineText(LatHundredths, LatZero));
    SetPrefLine(LongitudeHundredthsLine, HundredthsLineText(LongHundredths, LongZero));

    // The marker's centre pixel lies on the chosen pixel.
    prick->SetTop(88 - LatDegrees);
    prick->SetLeft(178 - LongDegrees);

    QvCalendar->SetLatitude(WithHundredths(LatDegrees, LatZero, LatHundredths));
    QvCalendar->SetLongitude(WithHundredths(LongDegrees, LongZero, LongHundredths));

    ListLat1->SetItemIndex(LatitudeIndex(LatDegrees, LatZero));
    ListLong1->SetItemIndex(LongitudeIndex(LongDegrees, LongZero));

    latlong->SetCaption(SelectedText(ListLat1) + QStringLiteral(".") + SelectedText(ListLat2) +
                        QStringLiteral("  "));
    latlong->SetCaption(latlong->Caption() + SelectedText(ListLong1) + QStringLiteral(".") +
                        SelectedText(ListLong2));

    UpdateCalendarInZone();
    ShowRiseSetTimes();
    // The pictures and the tray icon as seen from the new place.
    ShowMoonView();
}

void TForm1::Timer3Timer(QObject *) {
    if (!FormComplete)
        return;
    latlongmap->setVisible(false);
    Timer3->SetEnabled(false);
}

void TForm1::Timer4Timer(QObject *) {
    if (!FormComplete)
        return;
    if (prick->Visible()) {
        prick->SetVisible(false);
        Timer4->SetInterval(MarkerHideMs);
    } else {
        prick->SetVisible(true);
        Timer4->SetInterval(MarkerShowMs);
    }
}

void TForm1::FollowMarkerBlink() {
    const bool Resting = !isVisible() || isMinimized();
    if (Resting == MarkerBlinkResting || !Timer4 || !prick)
        return;
    MarkerBlinkResting = Resting;
    if (Resting) {
        Timer4->SetEnabled(false);
        return;
    }
    prick->SetVisible(true);
    Timer4->SetInterval(MarkerShowMs);
    Timer4->SetEnabled(true);
}

void TForm1::showEvent(QShowEvent *Event) {
    QWidget::showEvent(Event);
    FollowMarkerBlink();
}

void TForm1::hideEvent(QHideEvent *Event) {
    QWidget::hideEvent(Event);
    FollowMarkerBlink();
}

void TForm1::changeEvent(QEvent *Event) {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange)
        FollowMarkerBlink();
}
