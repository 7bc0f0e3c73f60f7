// The world map picker: hover text, applying the place, the hover label and the marker blink.
//
// The map is 360 x 180 pixels at one pixel per degree: column x is longitude 180 - x (west
// positive), row y is latitude 90 - y (north positive).
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"

#include <QEvent>
#include <algorithm>

namespace {
constexpr int MapWidth = 360;
constexpr int MapHeight = 180;

// The northernmost degree of the latitude list. The map's top row (90N) has no list entry and
// counts as 89N.
constexpr int MaxLatitude = 89;

constexpr int MarkerShowMs = 1000;
constexpr int MarkerHideMs = 3000;

// "59°N  ", "0°  ", "33°S  ".
QString LatitudeText(int Latitude) {
    if (Latitude < 0)
        return QString::number(-Latitude) + QStringLiteral("°S  ");
    if (Latitude == 0)
        return QStringLiteral("0°  ");
    return QString::number(Latitude) + QStringLiteral("°N  ");
}

// "18°E", "0°", "180°W".
QString LongitudeText(int Longitude) {
    if (Longitude < 0)
        return QString::number(-Longitude) + QStringLiteral("°E");
    if (Longitude == 0)
        return QStringLiteral("0°");
    return QString::number(Longitude) + QStringLiteral("°W");
}

// Whole degrees plus hundredths, extended into the hemisphere of the degrees: 33 S with 50
// hundredths is -33.5, 0 with 50 is +0.5.
float WithHundredths(int Degrees, int Hundredths) {
    const long double Fraction = Hundredths * 0.01L;
    return static_cast<float>(Degrees >= 0 ? Degrees + Fraction : Degrees - Fraction);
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
        List->SetItemIndex(std::clamp(Applied.toInt(), 0, 99));
    return std::max(List->ItemIndex(), 0);
}
} // namespace

void TForm1::mapMouseMove(QObject *, TShiftState, int X, int Y) {
    latlongmap->setVisible(true);
    Timer3->SetEnabled(true);

    // While a button is held the map keeps getting movements outside it; they count as its edge.
    X = std::clamp(X, 0, MapWidth - 1);
    Y = std::clamp(Y, 0, MapHeight - 1);
    LatDegrees = std::min(90 - Y, MaxLatitude);
    LongDegrees = 180 - X;

    latlongmap->SetCaption(LatitudeText(LatDegrees));
    latlongmap->SetCaption(latlongmap->Caption() + LongitudeText(LongDegrees));
}

void TForm1::mapClick(QObject *) {
    const int LatHundredths = TakeHundredths(ListLat2, PrefLine(8));
    const int LongHundredths = TakeHundredths(ListLong2, PrefLine(9));

    SetPrefLine(1, QString::number(LatDegrees));
    SetPrefLine(2, QString::number(LongDegrees));
    SetPrefLine(8, QString::number(LatHundredths));
    SetPrefLine(9, QString::number(LongHundredths));

    // The marker's centre pixel lies on the chosen pixel.
    prick->SetTop(88 - LatDegrees);
    prick->SetLeft(178 - LongDegrees);

    QvCalendar->SetLatitude(WithHundredths(LatDegrees, LatHundredths));
    QvCalendar->SetLongitude(WithHundredths(LongDegrees, LongHundredths));

    ListLat1->SetItemIndex(89 - LatDegrees);
    ListLong1->SetItemIndex(180 - LongDegrees);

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
    latlongmap->setVisible(false);
    Timer3->SetEnabled(false);
}

void TForm1::Timer4Timer(QObject *) {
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
