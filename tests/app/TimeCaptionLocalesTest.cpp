// The rise and set captions in every locale Qt knows: the time of day with its hours, minutes
// and seconds in the locale's own form, and nothing left of the time zone or of the brackets and
// separators around it.
#include "app/lunaro2Unit.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Restores the default locale (the system's) when it goes.
struct TDefaultLocale {
    ~TDefaultLocale() { QLocale::setDefault(QLocale::system()); }
};

// The literal texts of a time format: its quoted parts and whatever is not an ASCII letter
// (ASCII letters are the format's fields).
QString LiteralText(const QString &Format) {
    QString Text;
    bool Quoted = false;
    for (qsizetype I = 0; I < Format.size(); ++I) {
        const QChar C = Format.at(I);
        if (C == QLatin1Char('\'')) {
            if (I + 1 < Format.size() && Format.at(I + 1) == QLatin1Char('\'')) {
                Text += C; // '' is a quote
                ++I;
            } else {
                Quoted = !Quoted;
            }
            Text += QLatin1Char(' ');
            continue;
        }
        const bool Field = !Quoted && C.unicode() < 128 && C.isLetter();
        Text += Field ? QChar(QLatin1Char(' ')) : C;
    }
    return Text;
}

// The runs of decimal digits, in any script, as numbers.
QList<int> Numbers(const QString &Text) {
    QList<int> Result;
    int Value = -1;
    for (const uint C : Text.toUcs4()) {
        if (QChar::isDigit(C)) {
            Value = (Value < 0 ? 0 : Value * 10) + QChar::digitValue(C);
        } else if (Value >= 0) {
            Result << Value;
            Value = -1;
        }
    }
    if (Value >= 0)
        Result << Value;
    return Result;
}

// The runs of letters (with their combining marks), in any script.
QStringList Words(const QString &Text) {
    QStringList Result;
    QString Word;
    for (const uint C : Text.toUcs4()) {
        if (QChar::isLetter(C) || QChar::isMark(C)) {
            const char32_t Point = C;
            Word += QString::fromUcs4(&Point, 1);
        } else if (!Word.isEmpty()) {
            Result << Word;
            Word.clear();
        }
    }
    if (!Word.isEmpty())
        Result << Word;
    return Result;
}

bool IsBracket(char32_t C) {
    return QChar::category(C) == QChar::Punctuation_Open ||
           QChar::category(C) == QChar::Punctuation_Close;
}

// What is wrong with Caption as the time of day H:05:09 in Locale; empty when nothing is.
QString CaptionFault(const QLocale &Locale, int Hour, const QString &Caption) {
    if (Caption.isEmpty())
        return QStringLiteral("empty");
    if (Caption != Caption.trimmed() || Caption.contains(QLatin1String("  ")))
        return QStringLiteral("spaces at an end or doubled");
    // Hours, minutes and seconds, in this order; the hour may be on the 12-hour clock, which
    // the day-period text then makes plain.
    const QList<int> N = Numbers(Caption);
    if (N.size() != 3 || N[1] != 5 || N[2] != 9)
        return QStringLiteral("not hours, minutes and seconds");
    const int Twelve = Hour % 12 == 0 ? 12 : Hour % 12;
    const QString Folded = Caption.toCaseFolded();
    const QString Period = (Hour < 12 ? Locale.amText() : Locale.pmText()).toCaseFolded();
    if (N[0] != Hour && !(N[0] == Twelve && !Period.isEmpty() && Folded.contains(Period)))
        return QStringLiteral("not the hour");
    // Nothing of the zone.
    for (const char *Zone : {"UTC", "GMT"})
        if (Caption.contains(QLatin1String(Zone), Qt::CaseInsensitive))
            return QStringLiteral("the zone is still there");
    // Every word is the locale's own: from its time format or its day-period texts.
    const QString Literals = LiteralText(Locale.timeFormat(QLocale::LongFormat)).toCaseFolded();
    const QString Periods = (Locale.amText() + QLatin1Char(' ') + Locale.pmText()).toCaseFolded();
    for (const QString &Word : Words(Caption))
        if (!Literals.contains(Word.toCaseFolded()) && !Periods.contains(Word.toCaseFolded()))
            return QStringLiteral("a word that is not the locale's: ") + Word;
    // Brackets only in pairs around something.
    int Depth = 0;
    QString Inside;
    for (const QChar C : Caption) {
        if (C.category() == QChar::Punctuation_Open) {
            ++Depth;
            Inside.clear();
        } else if (C.category() == QChar::Punctuation_Close) {
            if (--Depth < 0 || Inside.trimmed().isEmpty())
                return QStringLiteral("an empty or unpaired bracket");
        } else {
            Inside += C;
        }
    }
    if (Depth != 0)
        return QStringLiteral("an unpaired bracket");
    // No separator left over at either end, beside the day-period text, which is the locale's
    // own whatever it ends with; a full stop may end an abbreviated word.
    QString Core = Caption;
    for (const QString &Text : {Locale.amText(), Locale.pmText()}) {
        if (Text.isEmpty())
            continue;
        if (Core.startsWith(Text, Qt::CaseInsensitive))
            Core = Core.mid(Text.size()).trimmed();
        if (Core.endsWith(Text, Qt::CaseInsensitive))
            Core = Core.chopped(Text.size()).trimmed();
    }
    const QList<uint> Points = Core.toUcs4();
    if (Points.isEmpty())
        return QStringLiteral("no time");
    const char32_t First = Points.front();
    const char32_t Last = Points.back();
    if (!QChar::isLetterOrNumber(First) && !IsBracket(First))
        return QStringLiteral("a separator at the start");
    const bool Abbreviation =
        Last == U'.' && Points.size() > 1 &&
        (QChar::isLetter(Points[Points.size() - 2]) || QChar::isMark(Points[Points.size() - 2]));
    if (!QChar::isLetterOrNumber(Last) && !QChar::isMark(Last) && !Abbreviation)
        return QStringLiteral("a separator at the end");
    return {};
}

TEST(RiseSetCaption, EveryLocaleShowsItsTimeOfDayWithoutTheZone) {
    const TDefaultLocale Restore;
    const QList<QLocale> Locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(Locales.size(), 100);
    const double Day = 36526; // 2000-01-01
    QStringList Faults;
    for (const QLocale &Locale : Locales) {
        QLocale::setDefault(Locale);
        for (const int Hour : {0, 7, 12, 19}) {
            const QString Caption =
                TForm1::FormatRiseSet(Day + (Hour * 3600 + 5 * 60 + 9) / 86400.0);
            const QString Fault = CaptionFault(Locale, Hour, Caption);
            if (!Fault.isEmpty())
                Faults << Locale.name() + QStringLiteral(" \"") + Caption + QStringLiteral("\": ") +
                              Fault;
        }
    }
    EXPECT_TRUE(Faults.isEmpty()) << Faults.size() << " captions:\n"
                                  << Faults.join(QLatin1Char('\n')).toStdString();
}

// The check itself tells the faults it is there for.
TEST(RiseSetCaption, TheCheckFindsDebris) {
    const struct {
        const char *Locale;
        int Hour;
        const char *Caption;
        bool Fault;
    } Cases[] = {
        {"es_ES", 13, "13:05:09", false},
        {"es_ES", 13, "13:05:09 ()", true},
        {"zh_TW", 17, "B17:05:09 []", true},
        {"zh_TW", 17, "B17:05:09", true},
        {"zh_TW", 17, "下午5:05:09", false},
        {"be_BY", 7, "07:05:09,", true},
        {"sq_AL", 7, "7:05:09 E PARADITES,", true},
        {"sq_AL", 7, "7:05:09 E PARADITES", false},
        {"nds_DE", 7, "Klock 7.05:09 ()", true},
        {"nds_DE", 7, "Klock 7.05:09", false},
        {"bg_BG", 7, "7:05:09 ч.", false},
        {"en_US", 19, "7:05:09", true},
        {"en_US", 19, "7:05:09 PM", false},
        {"en_US", 7, "07:05:09 UTC", true},
        {"en_US", 7, "07:05", true},
        {"en_US", 7, ", 7:05:09 AM", true},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(!CaptionFault(QLocale(QString::fromLatin1(C.Locale)), C.Hour,
                                QString::fromUtf8(C.Caption))
                       .isEmpty(),
                  C.Fault)
            << C.Locale << " " << C.Caption;
}
} // namespace
