// The preference lines of "lupref.ini": their defaults, reading them from the file's bytes with
// every line checked, and writing them back. Needs Qt Core only.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <cstdint>

enum TGermanState : uint8_t; // calendar/GermanStates.h

// At most this much of the file is read, and the lines kept from it never make a larger file:
// a larger file is used in part, and what Save writes then is read whole at the next start.
inline constexpr qsizetype MaxPreferenceFileBytes = 64 * 1024;
// The longest text that one of the program's own lines (those the check knows) may hold. A
// file of MaxPreferenceFileBytes keeps room for all of them at this length, so that the
// handlers' rewriting of these lines never makes the file larger than that.
inline constexpr qsizetype MaxOwnLineLength = 30;

// The lines stored with the form: 59°N, 18°E, zone +1 shown as "0 (GMT)", no summer hour,
// no good fishing days, no half hour, hundredths 0 and 0, weeks from Sunday, the Moon shown as
// seen in the place's hemisphere.
QStringList DefaultPreferenceLines();

// Splits 8-bit text (Latin-1) into lines: CR, LF or CR LF each end a line; a NUL byte ends the
// text, as in a text control.
QStringList SplitPreferenceText(const QByteArray &Data);

// The lines joined with CR LF after each one, as Latin-1.
QByteArray JoinPreferenceLines(const QStringList &Lines);

// The preference lines by number, as PrefLine and SetPrefLine take them; the file holds them in
// this order. Lines after the last are kept as the file has them.
enum TPreferenceLine : int {
    LatitudeLine = 1,            // whole degrees, north positive (LatDegrees)
    LongitudeLine = 2,           // whole degrees, west positive, east negative (LongDegrees)
    ZoneHoursLine = 3,           // the zone's offset in whole hours, summer hour included
    ZoneItemLine = 4,            // index of the time-zone list's item
    SummerHourLine = 5,          // "1" with "Summer Time" checked, else "0"
    FishDaysLine = 6,            // "1" with "Show good fish days" checked, else "0"
    HalfHourLine = 7,            // "0.5" with "+0.5h (+30 min)" checked, else "0"
    LatitudeHundredthsLine = 8,  // hundredths of the latitude (ListLat2), see HundredthsOfLine
    LongitudeHundredthsLine = 9, // hundredths of the longitude (ListLong2)
    WeekStartLine = 10,          // "0" weeks from Sunday, "1" from Monday
    MoonViewLine = 11,           // the view of the Moon, see MoonViewOfLine
    // The state whose public holidays the calendar shows, "0" for none or the state's code
    // ("BY"). A file without the line, or with an empty one, shows none.
    HolidayStateLine = 12,
};
// The state of a line 12 (upper or lower case, spaces around it allowed); false for a text that
// is neither empty, "0" nor the code of a state.
bool HolidayStateOfLine(const QString &Line, TGermanState &State);
// The text of line 12 for a state, gsNone included.
QString HolidayStateLineText(TGermanState State);

// Lines 8 and 9, the hundredths of the latitude and the longitude. At 0 whole degrees a minus
// sign puts the place south of the equator (east of Greenwich): lines 1 and 8 of "0" and "-22"
// are 0.22 S. At other degrees the whole degrees give the side.
int HundredthsOfLine(const QString &Line);        // 0..99 for a usable line
bool HundredthsLineNegative(const QString &Line); // "-22", "-0"
QString HundredthsLineText(int Hundredths, bool ZeroNegative);

struct TPreferenceLoad {
    QStringList Lines;     // at least eleven lines, every one of them usable
    bool Repaired = false; // some line was missing or unusable and took its default
    bool Partial = false; // the file was used in part: the lines after the first 64 KiB are dropped
    QList<int> DefaultedLines; // the numbers of the lines that took their defaults, in order
    int NulLine = 0;           // the line in which a NUL byte ended the text, 0 for none
};

// The informative text of the load message for a repaired file: the lines that took their
// defaults ("lupref.ini: lines 1, 4 and 8 to 10 could not be used and take their defaults") and
// where a NUL byte ended the text. FileName names the file.
QString RepairNote(const TPreferenceLoad &Load, const QString &FileName);

// Checks the lines of a file and replaces each unusable one of the first eleven by its default:
// line 1 an integer in -89..89, line 2 in -180..180, lines 3 and 5 integers in -24..24, line 4 in
// 0..25, lines 8 and 9 in 0..99 (-99..99 when line 1, respectively 2, is 0), line 11 in 0..2; lines
// 6, 7 and 10 must not be empty; none may be longer than MaxOwnLineLength. A file of ten lines is
// whole (it was written before line 11 existed): line 11 then takes its default without a repair.
// An unusable line 12 reads "0"; a usable one is written in the form HolidayStateLineText gives.
// Further lines stay as they are.
TPreferenceLoad CheckPreferenceLines(QStringList Lines);

// The lines of a file from its first MaxPreferenceFileBytes bytes (Truncated: the reader stopped
// there and the file goes on). Of a larger file only the whole lines in that part are read, and
// only as many further lines are kept as fit, written with CR LF, beside the program's own lines
// at their longest; a file used in part is Partial. A NUL byte ends the text and counts as a
// repair. A UTF-8 byte-order mark at the start is no text.
TPreferenceLoad ParsePreferenceFile(const QByteArray &Data, bool Truncated);
