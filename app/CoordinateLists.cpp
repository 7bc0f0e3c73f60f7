// The latitude, longitude and time-zone lists with the summer-time and half-hour boxes.
#include "app/PhaseModel.h"
#include "app/PreferenceLines.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/SystemZone.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int MaxLatitude = 89;
constexpr int MaxLongitude = 180;

// Items Max°Positive .. 00°Positive, 00°Negative .. Max°Negative, with at least two digits
// ("09°N", "100°W", "00°S"): zero on either side, so that the hundredths reach both ways from it.
QStringList DegreeItems(int Max, QChar Positive, QChar Negative) {
    const QChar Sign[] = {QChar(0x00B0), Positive}, Other[] = {QChar(0x00B0), Negative};
    QStringList Items;
    Items.reserve(2 * (Max + 1));
    for (int D = Max; D >= 0; --D)
        Items << TForm1::NumberItem(D, 2, QStringView(Sign, 2));
    for (int D = 0; D <= Max; ++D)
        Items << TForm1::NumberItem(D, 2, QStringView(Other, 2));
    return Items;
}

int DegreeIndex(int Max, int Degrees, bool ZeroNegative) {
    const bool Positive = Degrees > 0 || (Degrees == 0 && !ZeroNegative);
    return Positive ? Max - Degrees : Max + 1 - Degrees;
}

// The whole degrees of a degree item, and whether a zero lies on the negative side.
int DegreesOfIndex(int Max, int Index, bool &ZeroNegative) {
    ZeroNegative = Index == Max + 1;
    return Index <= Max ? Max - Index : Max + 1 - Index;
}
} // namespace

QStringList TForm1::LatitudeItems() {
    return DegreeItems(MaxLatitude, QLatin1Char('N'), QLatin1Char('S'));
}

QStringList TForm1::LongitudeItems() {
    return DegreeItems(MaxLongitude, QLatin1Char('W'), QLatin1Char('E'));
}

int TForm1::LatitudeIndex(int Degrees, bool ZeroSouth) {
    return DegreeIndex(MaxLatitude, Degrees, ZeroSouth);
}

int TForm1::LongitudeIndex(int Degrees, bool ZeroEast) {
    return DegreeIndex(MaxLongitude, Degrees, ZeroEast);
}

QStringList TForm1::HundredthItems() {
    QStringList Items;
    Items.reserve(100);
    for (int H = 0; H < 100; ++H)
        Items << NumberItem(H, 2);
    return Items;
}

QString TForm1::NumberItem(int Value, int Digits, QStringView Suffix) {
    int Length = 1;
    for (int Rest = Value / 10; Rest > 0; Rest /= 10)
        ++Length;
    Length = std::max(Length, Digits);
    QString Text(Length + Suffix.size(), Qt::Uninitialized);
    QChar *Out = Text.data();
    for (int I = Length - 1, Rest = Value; I >= 0; --I, Rest /= 10)
        Out[I] = QChar(u'0' + Rest % 10);
    std::copy(Suffix.begin(), Suffix.end(), Out + Length);
    return Text;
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
// user can Ctrl+click its item away) keeps the applied degrees, from lines 1, 2, 8 and 9.
void TForm1::ListLat1Click(QObject *Sender) {
    const int Lat = ListLat1->ItemIndex(), Long = ListLong1->ItemIndex();
    if (Lat >= 0) {
        LatDegrees = DegreesOfIndex(MaxLatitude, Lat, LatZeroSouth);
    } else {
        LatDegrees = PrefLine(LatitudeLine).toInt();
        LatZeroSouth = HundredthsLineNegative(PrefLine(LatitudeHundredthsLine));
    }
    if (Long >= 0) {
        LongDegrees = DegreesOfIndex(MaxLongitude, Long, LongZeroEast);
    } else {
        LongDegrees = PrefLine(LongitudeLine).toInt();
        LongZeroEast = HundredthsLineNegative(PrefLine(LongitudeHundredthsLine));
    }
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
        const long double HalfHour = PrefLine(HalfHourLine) == QStringLiteral("0") ? 0.0L : 0.5L;
        bool SummerOk = false;
        const int Summer = PrefLine(SummerHourLine).trimmed().toInt(&SummerOk);
        TimeZoneOffset =
            RoundSixByte((SummerOk ? Summer : 0) + ListBox3->ItemIndex() - 12 + HalfHour);
    }

    SetPrefLine(ZoneHoursLine, QString::number(static_cast<long long>(std::trunc(TimeZoneOffset))));
    SetPrefLine(ZoneItemLine, QString::number(ListBox3->ItemIndex()));

    UpdateCalendarInZone();
    CalendarChange(Sender);
}

void TForm1::ChecksommarClick(QObject *Sender) {
    SetPrefLine(SummerHourLine, Checksommar->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
    ListBox3Click(Sender);
}

void TForm1::Check05Click(QObject *Sender) {
    SetPrefLine(HalfHourLine, Check05->Checked() ? QStringLiteral("0.5") : QStringLiteral("0"));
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
