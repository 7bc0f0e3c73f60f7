// The preferences file "lupref.ini": loading and applying it at start-up, saving it, and the
// good-fishing box and the start-of-week button that rewrite their lines.
#include "app/PreferenceLines.h"
#include "app/lunaro2Unit.h"
#include "calendar/QvCal.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

namespace {
const char *const PreferenceFileName = "lupref.ini";
const char *const LoadError = "An error occurred while loading preferences";
const char *const PartlyLoaded = "The preferences file is too large and was read only in part";
const char *const SaveError = "Fel uppstod vid sparande av fil";
const char *const Saved = "Latitude, longitude, time zone and the good fish days option are saved";

QString PartNote() {
    return QStringLiteral("%1: only the lines in its first %2 KiB are used, and Save writes "
                          "back only these")
        .arg(QString::fromLatin1(PreferenceFileName))
        .arg(MaxPreferenceFileBytes / 1024);
}
} // namespace

QString TForm1::PrefLine(int I) const {
    return Memospara->Line(I - 1);
}

void TForm1::SetPrefLine(int I, const QString &Text) {
    Memospara->SetLine(I - 1, Text);
}

void TForm1::LoadPreferences(QObject *) {
    // The file's lines replace the defaults; unusable lines keep their defaults. A file that
    // cannot be read (missing, no regular file, unreadable) leaves all the defaults. Either way
    // the user is told once.
    const TFileRead File = ReadRegularFile(Preferences.Path, MaxPreferenceFileBytes);
    if (File.Ok) {
        const TPreferenceLoad Load = ParsePreferenceFile(File.Data, !File.Complete);
        Memospara->SetLines(Load.Lines);
        if (Load.Repaired) {
            QStringList Notes{RepairNote(Load, QString::fromLatin1(PreferenceFileName))};
            if (Load.Partial)
                Notes << PartNote();
            Notes.removeAll(QString());
            ShowMessage(QString::fromLatin1(LoadError), Notes.join(QLatin1Char('\n')));
        } else if (Load.Partial)
            ShowMessage(QString::fromLatin1(PartlyLoaded), PartNote());
    } else {
        ShowMessage(QString::fromLatin1(LoadError), File.Error);
    }
    // The place in whole degrees, a zero with its side from the sign of the hundredths.
    LatDegrees = PrefLine(LatitudeLine).toInt();
    LongDegrees = PrefLine(LongitudeLine).toInt();
    LatZeroSouth = HundredthsLineNegative(PrefLine(LatitudeHundredthsLine));
    LongZeroEast = HundredthsLineNegative(PrefLine(LongitudeHundredthsLine));
    // The hundredths of the place; selecting from code runs no click handler.
    ListLat2->SetItemIndex(HundredthsOfLine(PrefLine(LatitudeHundredthsLine)));
    ListLong2->SetItemIndex(HundredthsOfLine(PrefLine(LongitudeHundredthsLine)));
    // A first offset from the stored whole hours and the summer hour; a box checked below may
    // recompute it from the time-zone list.
    TimeZoneOffset = RoundSixByte(static_cast<long double>(PrefLine(ZoneHoursLine).toInt() +
                                                           PrefLine(SummerHourLine).toInt()));
    // The time-zone list; with the system's zone the boxes have no effect.
    ListBox3->SetItemIndex(PrefLine(ZoneItemLine).toInt());
    ShowZoneChoice();
    // The three boxes, by exact text; a box that becomes checked runs its handler.
    Checksommar->SetChecked(PrefLine(SummerHourLine) == QLatin1String("1"));
    Checkfiske->SetChecked(PrefLine(FishDaysLine) == QLatin1String("1"));
    Check05->SetChecked(PrefLine(HalfHourLine) == QLatin1String("0.5"));
    // The first day of the week: Sunday for "0", Monday for anything else.
    QvCalendar->SetStartOfWeek(PrefLine(WeekStartLine) == QLatin1String("0") ? dowSunday
                                                                             : dowMonday);
    // The view of the Moon; the pictures turn with the first phase display.
    MoonView = MoonViewOfLine(PrefLine(MoonViewLine));
    // The state whose public holidays the calendar shows; none without the line.
    TGermanState HolidayState = gsNone;
    HolidayStateOfLine(PrefLine(HolidayStateLine), HolidayState);
    if (HolidayState != gsNone)
        ApplyHolidayState(HolidayState);
}

void TForm1::ButtonSparaClick(QObject *) {
    // The new file takes the old one's place in one step, so that a failed save leaves it whole;
    // the box says why a save failed. The configuration folder is made at the first save.
    QString Failure;
    if (!Preferences.MakeFolder.isEmpty())
        Failure = MakePrivateFolder(Preferences.MakeFolder);
    if (Failure.isEmpty())
        Failure = ReplaceRegularFile(Preferences.Path, JoinPreferenceLines(Memospara->Lines()));
    if (Failure.isEmpty())
        ShowMessage(QString::fromLatin1(Saved));
    else
        ShowMessage(QString::fromLatin1(SaveError), Failure);
}

void TForm1::CheckfiskeClick(QObject *Sender) {
    SetPrefLine(FishDaysLine, Checkfiske->Checked() ? QStringLiteral("1") : QStringLiteral("0"));
    CalendarChange(Sender);
}

void TForm1::ButtonweekClick(QObject *) {
    if (QvCalendar->StartOfWeek() == dowMonday) {
        QvCalendar->SetStartOfWeek(dowSunday);
        SetPrefLine(WeekStartLine, QStringLiteral("0"));
    } else {
        QvCalendar->SetStartOfWeek(dowMonday);
        SetPrefLine(WeekStartLine, QStringLiteral("1"));
    }
}
