// Choosing a font family from a list of wishes, on Qt's font database.
#pragma once

#include <QFont>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>

// The family Qt should try first for Families: the first of them that is installed, under the
// name Qt gives it, or an empty string when none is. Where that family is installed in several
// foundries and some of its files are Type 1 fonts, the name picks a foundry ("Family [Foundry]")
// whose files are not: Type 1 files take several times longer to load and to draw than the
// OpenType or TrueType files of the same family. Fills the font database when it is not yet.
QString InstalledFamily(const QStringList &Families);

// Families with InstalledFamily(Families) in front, so that Qt takes it directly: a missing
// family at the front makes Qt ask the system for substitutes before it looks at the rest of the
// list. Families unchanged when none of them is installed.
QStringList InstalledFamilyFirst(const QStringList &Families);

// Loads the system's font configuration and the caches of its font files, from which Qt's font
// database is built later (fontconfig; elsewhere it does nothing). It needs no application object,
// so it can run before one exists; it must not run at the same time as Qt's first use of fonts,
// which would then load everything a second time.
void LoadFontConfiguration();

// While one lives, InstalledFamily, the window's first use of fonts, first waits for Loading:
// the font configuration and database that the start loads on another thread. Asked for
// while that thread is still at it, fontconfig and Qt would load them a second time, on the
// asking thread, which waits longer for that than for the other thread to finish. For the
// thread that uses Qt's fonts; one at a time.
class TAwaitedFontLoading {
public:
    explicit TAwaitedFontLoading(std::shared_future<void> Loading);
    ~TAwaitedFontLoading();
    TAwaitedFontLoading(const TAwaitedFontLoading &) = delete;
    TAwaitedFontLoading &operator=(const TAwaitedFontLoading &) = delete;
};

// The font in which a text fits where Fits says so: Font itself when it fits, else the first that
// fits of Font semi-condensed (the family's narrower face where it has one, else its own glyphs
// drawn narrower) and that at sizes half a point smaller each, down to 6 points; the smallest of
// them when none fits.
QFont FittingFont(const QFont &Font, const std::function<bool(const QFont &)> &Fits);

// FittingFont for a text Size(F) pixels large in font F, which fits where it takes no more than
// Room whole pixels either way, with fewer fonts measured: loading a font takes far longer than
// measuring in it. Past Font the candidates only narrow and shrink, so the text's size must not
// grow from one to the next; then the answer is FittingFont's. After Font it measures Font
// semi-condensed, then from the smaller font in which the text would fit if its width went with
// the size and the stretch and its height with the size.
QFont FittingFontForSize(const QFont &Font, const std::function<QSizeF(const QFont &)> &Size,
                         const QSize &Room);

// FittingFontForSize for a text Width(F) pixels wide, whose height does not matter.
QFont FittingFontForWidth(const QFont &Font, const std::function<qreal(const QFont &)> &Width,
                          int Room);
