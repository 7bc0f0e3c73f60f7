#include "app/TimeOfDayFormat.h"

#include <QList>

namespace {
// A piece of a time format: a field (a run of one pattern letter) or literal text, the latter
// as the format writes it, quotes included.
struct TPiece {
    bool Field = false;
    QString Text;
};

bool IsPatternLetter(QChar C) {
    return C.unicode() < 128 && C.isLetter();
}

QList<TPiece> Pieces(const QString &Format) {
    QList<TPiece> Result;
    auto Literal = [&Result]() -> QString & {
        if (Result.isEmpty() || Result.back().Field)
            Result.append(TPiece{false, {}});
        return Result.back().Text;
    };
    for (qsizetype I = 0; I < Format.size();) {
        const QChar C = Format.at(I);
        if (C == QLatin1Char('\'')) {
            // Up to the closing quote ('' inside is a quote), or to the end.
            qsizetype J = I + 1;
            while (J < Format.size()) {
                if (Format.at(J) == QLatin1Char('\'')) {
                    if (J + 1 < Format.size() && Format.at(J + 1) == QLatin1Char('\'') &&
                        J > I + 1) {
                        J += 2;
                        continue;
                    }
                    break;
                }
                ++J;
            }
            Literal() += Format.mid(I, J + 1 - I);
            I = J + 1;
        } else if (IsPatternLetter(C)) {
            qsizetype J = I;
            while (J < Format.size() && Format.at(J) == C)
                ++J;
            Result.append(TPiece{true, Format.mid(I, J - I)});
            I = J;
        } else {
            Literal() += C;
            ++I;
        }
    }
    return Result;
}

bool IsField(const TPiece &Piece, char Letter) {
    return Piece.Field && Piece.Text.front() == QLatin1Char(Letter);
}

bool HasField(const QList<TPiece> &List, char Letter) {
    for (const TPiece &P : List)
        if (IsField(P, Letter))
            return true;
    return false;
}

// Spaces, brackets and commas: what only sets the zone apart from the time beside it. A
// quote is none of them, so quoted text is never touched.
bool IsZoneSeparator(QChar C) {
    return C.isSpace() || C.category() == QChar::Punctuation_Open ||
           C.category() == QChar::Punctuation_Close || C == QLatin1Char(',') ||
           C == QChar(0x060C) || C == QChar(0x3001) || C == QChar(0xFF0C); // Arabic, CJK commas
}

void StripEnd(TPiece &Piece) {
    while (!Piece.Field && !Piece.Text.isEmpty() && IsZoneSeparator(Piece.Text.back()))
        Piece.Text.chop(1);
}

void StripStart(TPiece &Piece) {
    while (!Piece.Field && !Piece.Text.isEmpty() && IsZoneSeparator(Piece.Text.front()))
        Piece.Text.remove(0, 1);
}

QString Joined(const QList<TPiece> &List) {
    QString Result;
    for (const TPiece &P : List)
        Result += P.Text;
    return Result;
}

// Whether the brackets outside quoted text come in pairs.
bool BracketsPaired(const QString &Format) {
    int Depth = 0;
    bool Quoted = false;
    for (const QChar C : Format) {
        if (C == QLatin1Char('\''))
            Quoted = !Quoted;
        else if (Quoted)
            continue;
        else if (C.category() == QChar::Punctuation_Open)
            ++Depth;
        else if (C.category() == QChar::Punctuation_Close && --Depth < 0)
            return false;
    }
    return Depth == 0;
}

// The short format with seconds after its minutes, set apart as the minutes are from the hours.
QString ShortFormatWithSeconds(const QString &ShortFormat) {
    QList<TPiece> List = Pieces(ShortFormat);
    for (qsizetype I = 0; I < List.size(); ++I) {
        if (!IsField(List[I], 'm'))
            continue;
        QString Separator = QStringLiteral(":");
        if (I >= 2 && List[I - 2].Field && !List[I - 1].Text.contains(QLatin1Char('\'')))
            Separator = List[I - 1].Text;
        List.insert(I + 1, TPiece{true, QStringLiteral("ss")});
        List.insert(I + 1, TPiece{false, Separator});
        return Joined(List);
    }
    return QStringLiteral("HH:mm:ss");
}
} // namespace

QString TimeOfDayFormat(const QLocale &Locale) {
    return TimeOfDayFormat(Locale.timeFormat(QLocale::LongFormat),
                           Locale.timeFormat(QLocale::ShortFormat));
}

QString TimeOfDayFormat(const QString &LongFormat, const QString &ShortFormat) {
    QList<TPiece> List = Pieces(LongFormat);
    for (qsizetype I = 0; I < List.size();) {
        if (IsField(List[I], 'B')) {
            List[I].Text = QStringLiteral("AP"); // a day period that Qt does not know
            ++I;
            continue;
        }
        if (!IsField(List[I], 't')) {
            ++I;
            continue;
        }
        // The zone goes with the separators on either side of it; where it stood between two
        // parts of the time, one space keeps them apart.
        bool FieldBefore = false, FieldAfter = false;
        for (qsizetype J = 0; J < I; ++J)
            FieldBefore = FieldBefore || List[J].Field;
        for (qsizetype J = I + 1; J < List.size(); ++J)
            FieldAfter = FieldAfter || List[J].Field;
        if (I > 0)
            StripEnd(List[I - 1]);
        if (I + 1 < List.size())
            StripStart(List[I + 1]);
        if (FieldBefore && FieldAfter)
            List[I] = TPiece{false, QStringLiteral(" ")};
        else
            List.removeAt(I);
    }
    const QString Format = Joined(List);
    // Hours, minutes and seconds must be there, and the brackets still in pairs.
    const QList<TPiece> Result = Pieces(Format);
    if ((!HasField(Result, 'h') && !HasField(Result, 'H')) || !HasField(Result, 'm') ||
        !HasField(Result, 's') || !BracketsPaired(Format))
        return ShortFormatWithSeconds(ShortFormat);
    return Format;
}
