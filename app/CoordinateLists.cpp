// The latitude, longitude and time-zone lists with the summer-time and half-hour boxes.
#include "app/PhaseModel.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/SystemZone.h"

#include <cmath>

namespace {
// A whole-degree item: at least two digits, the degree sign and the hemisphere ("09°N",
// "100°W"); zero is "00" with neither.
QString DegreeItem(int Degrees, QChar Hemisphere) {
    if (Degrees == 0)
        return QStringLiteral("00");
    return QStringLiteral("%1°%2").arg(Degrees, 2, 10, QLatin1Char('0')).arg(Hemisphere);
}

// Items Max°Positive .. 01°Positive, 00, 01°Negative .. Max°Negative.
QStringList DegreeItems(int Max, QChar Positive, QChar Negative) {
    QStringList Items;
    for (int D = Max; D >= -Max; --D)
        Items << DegreeItem(std::abs(D), D > 0 ? Positive : Negative);
    return Items;
}

} // namespace

QStringList TForm1::LatitudeItems() {
    return DegreeItems(89, QLatin1Char('N'), QLatin1Char('S'));
}

QStringList TForm1::LongitudeItems() {
    return DegreeItems(180, QLatin1Char('W'), QLatin1Char('E'));
}

QStringList TForm1::HundredthItems() {
    QStringList Items;
    for (int H = 0; H < 100; ++H)
        Items << QStringLiteral("%1").arg(H, 2, 10, QLatin1Char('0'));
    return Items;
}

QStringList TForm1::TimeZoneItems() {
    QStringList Items;
    for (int Zone = -12; Zone <= 12; ++Zone) {
        if (Zone == -1)
            Items << QStringLiteral("-1 (GMT -1)");
        else if (Zone == 0)
            Items << QStringLiteral("0 (GMT)");
        else if (Zone == 1)
            Items << QStringLiteral("+1 (GMT +1)");
        else
            Items << (Zone > 0 ? QStringLiteral("+%1").arg(Zone) : QString::number(Zone));
    }
    // The system's zone by a short caption that fits the list whatever its name; the name is
    // the item's tooltip and description.
    Items << QStringLiteral("Local (auto)");
    return Items;
}

QString TForm1::SystemZoneDescription() {
    return QStringLiteral("The computer's time zone, %1, with its summer time")
        .arg(SystemTimeZoneName());
}

// The four coordinate lists do the same: take the whole degrees from the degree lists and apply
// the place, which also reads the hundredths lists. A degree list left without a selection (the
// user can Ctrl+click its item away) keeps the applied degrees, from lines 1 and 2.
void TForm1::ListLat1Click(QObject *Sender) {
    const int Lat = ListLat1->ItemIndex(), Long = ListLong1->ItemIndex();
    LatDegrees = Lat >= 0 ? 89 - Lat : PrefLine(1).toInt();
    LongDegrees = Long >= 0 ? 180 - Long : PrefLine(2).toInt();
    mapClick(Sender);
}

void TForm1::ListLat2Click(QObject *Sender) {
    ListLat1Click(Sender);
}

void TForm1::ListLong1Click(QObject *Sender) {
    ListLat1Click(Sender);
}

void TForm1::ListLong2Click(QObject *Sender) {
    ListLat1Click(Sender);
}

void TForm1::ListBox3Click(QObject *Sender) {
    ShowZoneChoice();
    if (SystemZoneChosen()) {
        TimeZoneOffset = RoundSixByte(SystemZoneDay(DateOf(QvCalendar->SelectedDate())).After);
    } else {
        // Any line 7 other than "0" adds the half hour, always toward the east.
        const long double HalfHour = PrefLine(7) == QStringLiteral("0") ? 0.0L : 0.5L;
        bool SummerOk = false;
        const int Summer = PrefLine(5).trimmed().toInt(&SummerOk);
        TimeZoneOffset =
            RoundSixByte((SummerOk ? Summer : 0) + ListBox3->ItemIndex() - 12 + HalfHour);
    }

    SetPrefLine(3, QString::number(static_cast<long long>(std::trunc(TimeZoneOffset))));
    SetPrefLine(4, QString::number(ListBox3->ItemIndex()));

    UpdateCalendarInZone();
    CalendarChange(Sender);
}

void TForm1::ChecksommarClick(QObject *Sender) {
    SetPrefLine(5, Checksommar->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
    ListBox3Click(Sender);
}

void TForm1::Check05Click(QObject *Sender) {
    SetPrefLine(7, Check05->Checked() ? QStringLiteral("0.5") : QStringLiteral("0"));
    ListBox3Click(Sender);
}

bool TForm1::SystemZoneChosen() const {
    return ListBox3->ItemIndex() == SystemZoneItem;
}

void TForm1::ShowZoneChoice() {
    const bool Fixed = !SystemZoneChosen();
    Checksommar->setEnabled(Fixed);
    Check05->setEnabled(Fixed);
}

void TForm1::UpdateCalendarInZone() {
    if (!SystemZoneChosen()) {
        QvCalendar->UpdateCalendar(static_cast<double>(TimeZoneOffset));
        return;
    }
    const TZoneDay Zone = SystemZoneDay(DateOf(QvCalendar->SelectedDate()));
    TimeZoneOffset = RoundSixByte(Zone.After);
    QvCalendar->UpdateCalendar(TDayOffset{Zone.Before, Zone.After, Zone.Change});
}
