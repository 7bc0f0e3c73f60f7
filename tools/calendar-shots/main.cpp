// Renders the calendar control offscreen, for a fixed date, in each of its draw styles:
//   calendar_shots <output folder>
// writes calendar-colorgrid.png, calendar-monogrid.png and calendar-buttons.png there.
#include "calendar/QvCal.h"
#include "platform/Clock.h"
#include "platform/TimeZone.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLocale>
#include <cstdio>

namespace {

// Draws one and the same calendar once per style and saves each picture as a PNG. The main
// function first pins the locale, the time zone and the clock for the whole process, then calls
// Shoot for each style; Shoot builds a fresh control every time, so no setting carries over. The
// exit code is 0 when every picture is written, 2 for wrong arguments and 1 for other failures.
uint32_t UniversalTime(TTimeZoneInformation &Info) {
    Info = TTimeZoneInformation{};
    return TIME_ZONE_ID_UNKNOWN;
}

// The calendar as the main window sets it up, on 19 December 2000 with today the 14th and a few
// good fishing days marked.
bool Shoot(TCalendarDrawStyle Style, const QString &Path) {
    TQvCalendar Cal;
    Cal.resize(233, 105);
    Cal.SetDrawStyle(Style);
    Cal.BackgroundColors()->Marked = clLime;
    Cal.TextColors()->Marked = clGray;
    Cal.SetGermanState(gsSachsen);
    Cal.SetDay(19);
    for (int Day : {5, 6, 20, 21})
        Cal.SetMark(Day, true);
    const qreal Scale = 2;
    // Twice the control's size in pixels, 466 by 210; with the ratio set below, painting still
    // uses the control's own 233 by 105 units.
    QImage Img(Cal.size() * Scale, QImage::Format_RGB32);
    Img.setDevicePixelRatio(Scale);
    // A new QImage holds uninitialized pixels, so it is filled before the control paints over it.
    Img.fill(Qt::white);
    Cal.render(&Img);
    return Img.save(Path, "PNG");
}

} // namespace

int main(int argc, char **argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this must come first; a
    // value already set wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    // Checked after QApplication, which takes Qt's own options out of argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: calendar_shots <output folder>\n");
        return 2;
    }
    const QDir Out(QString::fromLocal8Bit(argv[1]));
    if (!Out.exists()) {
        std::fprintf(stderr, "calendar_shots: no such folder: %s\n", argv[1]);
        return 1;
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetTimeZoneQuery(&UniversalTime);
    // Noon on the 14th: the half is half a day.
    SetClock([] { return EncodeDate(2000, 12, 14) + 0.5; });

    const QFontInfo Font(QApplication::font());
    std::printf("font: %s %d px\n", qPrintable(Font.family()), Font.pixelSize());
    if (!Font.exactMatch() && Font.family().isEmpty()) {
        std::fprintf(stderr, "calendar_shots: no font resolved\n");
        return 1;
    }
    const struct {
        TCalendarDrawStyle Style;
        const char *Name;
    } Shots[] = {{cdsColorGrid, "calendar-colorgrid.png"},
                 {cdsMonoGrid, "calendar-monogrid.png"},
                 {cdsButtons, "calendar-buttons.png"}};
    for (const auto &S : Shots) {
        const QString Path = Out.filePath(QString::fromLatin1(S.Name));
        // The first failure ends the run; pictures already written stay.
        if (!Shoot(S.Style, Path)) {
            std::fprintf(stderr, "calendar_shots: cannot write %s\n", qPrintable(Path));
            return 1;
        }
        std::printf("%s\n", qPrintable(Path));
    }
    return 0;
}
