// The preferences file "lupref.ini": loading and applying it at start-up, saving it, and the
// good-fishing box and the start-of-week button that rewrite their lines.
#include "app/PreferenceLines.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <QSaveFile>

namespace {
// Opened by bare name: resolved against the current working directory.
const char *const PreferenceFileName = "lupref.ini";
const char *const LoadError = "An error occurred while loading preferences";
const char *const SaveError = "Fel uppstod vid sparande av fil";
const char *const Saved = "Latitude, longitude, time zone and the good fish days option are saved";

// Reads the file; false when it cannot be read at all.
bool ReadPreferenceFile(QByteArray &Data, bool &Truncated) {
    QFile File(QString::fromLatin1(PreferenceFileName));
    if (!File.open(QIODevice::ReadOnly))
        return false;
    Data = File.read(MaxPreferenceFileBytes + 1);
    if (Data.isEmpty() && File.error() != QFileDevice::NoError)
        return false;
    Truncated = Data.size() > MaxPreferenceFileBytes;
    return true;
}
} // namespace

QString TForm1::PrefLine(int I) const {
    return Memospara->Line(I - 1);
}

void TForm1::SetPrefLine(int I, const QString &Text) {
    Memospara->SetLine(I - 1, Text);
}

void TForm1::LoadPreferences(QObject *) {
    // 1. The file's lines replace the defaults; unusable lines keep their defaults.
    QByteArray Data;
    bool Truncated = false;
    if (ReadPreferenceFile(Data, Truncated)) {
        const TPreferenceLoad Load = ParsePreferenceFile(Data, Truncated);
        Memospara->SetLines(Load.Lines);
        if (Load.Repaired)
            ShowMessage(QString::fromLatin1(LoadError));
    } else {
        ShowMessage(QString::fromLatin1(LoadError));
    }
    // 2.-3. The place in whole degrees.
    LatDegrees = PrefLine(1).toInt();
    LongDegrees = PrefLine(2).toInt();
    // 4. The hundredths lists; selecting from code runs no click handler.
    ListLat2->SetItemIndex(PrefLine(8).toInt());
    ListLong2->SetItemIndex(PrefLine(9).toInt());
    // 5. The offset from the stored whole hours and the summer hour.
    TimeZoneOffset =
        RoundSixByte(static_cast<long double>(PrefLine(3).toInt() + PrefLine(5).toInt()));
    // 6. The time-zone list; with the system's zone the boxes have no effect.
    ListBox3->SetItemIndex(PrefLine(4).toInt());
    ShowZoneChoice();
    // 7. The boxes; a box that becomes checked runs its handler.
    Checksommar->SetChecked(PrefLine(5) == QLatin1String("1"));
    Checkfiske->SetChecked(PrefLine(6) == QLatin1String("1"));
    Check05->SetChecked(PrefLine(7) == QLatin1String("0.5"));
    // 8. The first day of the week.
    QvCalendar->SetStartOfWeek(PrefLine(10) == QLatin1String("0") ? dowSunday : dowMonday);
    // 9. The view of the Moon; the pictures turn with the first phase display.
    MoonView = MoonViewOfLine(PrefLine(11));
    // The state whose public holidays the calendar shows; none without the line.
    TGermanState HolidayState = gsNone;
    HolidayStateOfLine(PrefLine(HolidayStateLine), HolidayState);
    if (HolidayState != gsNone)
        ApplyHolidayState(HolidayState);
}

void TForm1::ButtonSparaClick(QObject *) {
    // Written beside the old file and renamed over it, so that a failed save leaves it whole.
    // Unbuffered, so that a failed write is seen here: a write error that surfaced only while
    // the save file flushed its buffer on commit would not stop the rename.
    QSaveFile File(QString::fromLatin1(PreferenceFileName));
    bool Ok = File.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (Ok) {
        const QByteArray Data = JoinPreferenceLines(Memospara->Lines());
        if (File.write(Data) == Data.size() && File.error() == QFileDevice::NoError) {
            Ok = File.commit();
        } else {
            File.cancelWriting();
            Ok = false;
        }
    }
    ShowMessage(QString::fromLatin1(Ok ? Saved : SaveError));
}

void TForm1::CheckfiskeClick(QObject *Sender) {
    SetPrefLine(6, Checkfiske->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
    CalendarChange(Sender);
}

void TForm1::ButtonweekClick(QObject *) {
    if (QvCalendar->StartOfWeek() == dowMonday) {
        QvCalendar->SetStartOfWeek(dowSunday);
        SetPrefLine(10, QStringLiteral("0"));
    } else {
        QvCalendar->SetStartOfWeek(dowMonday);
        SetPrefLine(10, QStringLiteral("1"));
    }
}
