#include "platform/Fonts.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#ifdef LUNARO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {
#ifdef LUNARO_HAVE_FONTCONFIG
// The first foundry of Family none of whose files is a Type 1 font, where some of the family's
// files are; empty otherwise.
QString FoundryWithoutType1(const QString &Family) {
    FcPattern *Pattern = FcPatternCreate();
    if (!Pattern)
        return {};
    const QByteArray Name = Family.toUtf8();
    FcPatternAddString(Pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(Name.constData()));
    FcObjectSet *Objects = FcObjectSetBuild(FC_FOUNDRY, FC_FONTFORMAT, nullptr);
    FcFontSet *Fonts = Objects ? FcFontList(nullptr, Pattern, Objects) : nullptr;
    QStringList Foundries; // in the order fontconfig lists them
    QStringList WithType1;
    for (int I = 0; Fonts && I < Fonts->nfont; ++I) {
        FcChar8 *Format = nullptr;
        FcChar8 *Foundry = nullptr;
        if (FcPatternGetString(Fonts->fonts[I], FC_FONTFORMAT, 0, &Format) != FcResultMatch ||
            FcPatternGetString(Fonts->fonts[I], FC_FOUNDRY, 0, &Foundry) != FcResultMatch)
            continue;
        const QString F = QString::fromUtf8(reinterpret_cast<const char *>(Foundry));
        if (!Foundries.contains(F))
            Foundries << F;
        if (qstrcmp(reinterpret_cast<const char *>(Format), "Type 1") == 0 &&
            !WithType1.contains(F))
            WithType1 << F;
    }
    if (Fonts)
        FcFontSetDestroy(Fonts);
    if (Objects)
        FcObjectSetDestroy(Objects);
    FcPatternDestroy(Pattern);
    if (WithType1.isEmpty())
        return {};
    for (const QString &F : Foundries)
        if (!WithType1.contains(F))
            return F;
    return {};
}
#else
QString FoundryWithoutType1(const QString &) {
    return {};
}
#endif

// Whether Qt lists Family, alone or with a foundry. (QFontDatabase::hasFamily would also take a
// family the system merely substitutes.)
bool Listed(const QStringList &Installed, const QString &Family) {
    const QString WithFoundry = Family + QStringLiteral(" [");
    for (const QString &Name : Installed)
        if (Name.compare(Family, Qt::CaseInsensitive) == 0 ||
            Name.startsWith(WithFoundry, Qt::CaseInsensitive))
            return true;
    return false;
}

// What InstalledFamily waits for, while a TAwaitedFontLoading lives.
std::shared_future<void> AwaitedLoading;
} // namespace

TAwaitedFontLoading::TAwaitedFontLoading(std::shared_future<void> Loading) {
    AwaitedLoading = std::move(Loading);
}

TAwaitedFontLoading::~TAwaitedFontLoading() {
    AwaitedLoading = {};
}

QString InstalledFamily(const QStringList &Families) {
    if (AwaitedLoading.valid())
        std::exchange(AwaitedLoading, {}).wait();
    const QStringList Installed = QFontDatabase::families();
    for (const QString &Family : Families) {
        if (!Listed(Installed, Family))
            continue;
        // Qt names a family found in several foundries "Family [Foundry]" and matches the
        // foundry only in the first family it is asked for.
        const QString Foundry = FoundryWithoutType1(Family);
        if (!Foundry.isEmpty()) {
            const QString Named = QStringLiteral("%1 [%2]").arg(Family, Foundry);
            if (Installed.contains(Named, Qt::CaseInsensitive))
                return Named;
        }
        return Family;
    }
    return {};
}

QStringList InstalledFamilyFirst(const QStringList &Families) {
    const QString First = InstalledFamily(Families);
    if (First.isEmpty() || Families.front() == First)
        return Families;
    QStringList Result = Families;
    Result.prepend(First);
    return Result;
}

void LoadFontConfiguration() {
#ifdef LUNARO_HAVE_FONTCONFIG
    FcInit();
#endif
}

namespace {
// The fonts FittingFont tries, in its order: Font, Font semi-condensed, and that at sizes half a
// point (a pixel for a font given in pixels) smaller each, down to 6 points (8 pixels).
QList<QFont> FittingCandidates(const QFont &Font) {
    QList<QFont> Candidates{Font};
    QFont Narrower = Font;
    Narrower.setStretch(QFont::SemiCondensed);
    Candidates << Narrower;
    // A font given in pixels steps by pixels, down to 8 (6 points on a 96 dpi screen).
    const bool InPoints = Font.pointSizeF() > 0;
    const qreal Step = InPoints ? 0.5 : 1.0;
    const qreal Least = InPoints ? 6.0 : 8.0;
    qreal Size = InPoints ? Font.pointSizeF() : Font.pixelSize();
    while (Size - Step >= Least) {
        Size -= Step;
        if (InPoints)
            Narrower.setPointSizeF(Size);
        else
            Narrower.setPixelSize(qRound(Size));
        Candidates << Narrower;
    }
    return Candidates;
}

qreal SizeOf(const QFont &Font) {
    return Font.pointSizeF() > 0 ? Font.pointSizeF() : Font.pixelSize();
}
} // namespace

QFont FittingFont(const QFont &Font, const std::function<bool(const QFont &)> &Fits) {
    const QList<QFont> Candidates = FittingCandidates(Font);
    for (const QFont &F : Candidates)
        if (Fits(F))
            return F;
    return Candidates.back();
}

QFont FittingFontForSize(const QFont &Font, const std::function<QSizeF(const QFont &)> &Size,
                         const QSize &Room) {
    const auto Within = [&Room](const QSizeF &S) {
        return std::ceil(S.width()) <= Room.width() && std::ceil(S.height()) <= Room.height();
    };
    const QSizeF Own = Size(Font);
    if (Within(Own))
        return Font;
    const QList<QFont> Candidates = FittingCandidates(Font);
    const auto Fits = [&](qsizetype I) { return Within(Size(Candidates[I])); };
    // The narrower font at the own size first: a text a little too wide mostly fits in it.
    if (Fits(1))
        return Candidates[1];
    // Else the first smaller font that would fit if the size went with the font's size and
    // stretch: the search starts there, so that it usually measures one or two fonts more.
    const qsizetype Last = Candidates.size() - 1;
    if (Last < 2)
        return Candidates[Last];
    qsizetype Guess = 2;
    const auto Scaled = [&](qsizetype I) {
        const qreal Share = SizeOf(Candidates[I]) / SizeOf(Font);
        return QSizeF(Own.width() * Candidates[I].stretch() / 100.0 * Share, Own.height() * Share);
    };
    while (Guess < Last && !Within(Scaled(Guess)))
        ++Guess;
    // Past the own font the candidates only get narrower or smaller: once one fits, all after
    // it do. The answer is the first that fits, found from the guess up or down.
    if (Fits(Guess)) {
        while (Guess > 2 && Fits(Guess - 1))
            --Guess;
        return Candidates[Guess];
    }
    while (Guess < Last && !Fits(Guess + 1))
        ++Guess;
    return Candidates[std::min(Guess + 1, Last)];
}

QFont FittingFontForWidth(const QFont &Font, const std::function<qreal(const QFont &)> &Width,
                          int Room) {
    return FittingFontForSize(
        Font, [&Width](const QFont &F) { return QSizeF(Width(F), 0); },
        QSize(Room, std::numeric_limits<int>::max()));
}
