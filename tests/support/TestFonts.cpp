/*
 * Gives a test process a chosen set of fonts by linking the installed files into one folder and
 * pointing fontconfig at a configuration that lists just that folder. UseFontSet splits the name
 * into parts, looks each one up in the table of sets, finds its files under the font root and
 * links them. FONTCONFIG_FILE is set as the last step, so an error answer leaves the variable as
 * it was.
 */
#include "support/TestFonts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
struct TFontSet {
    const char *Name;
    const char *Package; // the Debian package that installs the files
    QStringList Files;   // file names, with * for any part of one
};

const QList<TFontSet> &FontSets() {
    static const QList<TFontSet> Sets = {
        {"liberation",
         "fonts-liberation2",
         {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
          "LiberationSans-BoldItalic.ttf"}},
        {"dejavu-core",
         "fonts-dejavu-core",
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
          "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf"}},
        {"dejavu", "fonts-dejavu-core and fonts-dejavu-extra", {"DejaVu*.ttf"}},
        {"urw",
         "fonts-urw-base35",
         {"NimbusSans-Regular.otf", "NimbusSans-Bold.otf", "NimbusSans-Regular.t1",
          "NimbusSans-Bold.t1"}},
    };
    return Sets;
}

// Where Debian installs fonts.
const char *const FontRoot = "/usr/share/fonts";

// The installed files whose names match Pattern, one per name.
QStringList FindFiles(const QString &Pattern) {
    // Names holds the file names already met, so the first path found wins when two folders hold
    // the same name. The links all go into one folder, where a name can stand once.
    QStringList Found, Names;
    QDirIterator It(QString::fromLatin1(FontRoot), {Pattern}, QDir::Files,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    while (It.hasNext()) {
        const QString Path = It.next();
        const QString Name = QFileInfo(Path).fileName();
        if (!Names.contains(Name)) {
            Names << Name;
            Found << Path;
        }
    }
    return Found;
}

QString XmlText(QString S) {
    // The ampersand must go first: "<" becomes "&lt;", and a later pass over "&" would turn that
    // into "&amp;lt;".
    return S.replace(QLatin1Char('&'), QStringLiteral("&amp;"))
        .replace(QLatin1Char('<'), QStringLiteral("&lt;"))
        .replace(QLatin1Char('>'), QStringLiteral("&gt;"));
}
} // namespace

QStringList FontSetNames() {
    QStringList Names;
    for (const TFontSet &S : FontSets())
        Names << QString::fromLatin1(S.Name);
    return Names;
}

QString FontSetInUse(const QString &Default) {
    const QString Chosen = qEnvironmentVariable("LUNARO_TEST_FONTS");
    // A variable that is set but empty counts as unset.
    return Chosen.isEmpty() ? Default : Chosen;
}

QString UseFontSet(const QString &Name, const QString &Dir) {
    const QString Fonts = Dir + QStringLiteral("/fonts");
    if (!QDir().mkpath(Fonts))
        return QStringLiteral("cannot make the folder %1").arg(Fonts);
    // "liberation+dejavu" is worked through as two sets. An empty name gives one empty part, which
    // matches no set and ends in the error below.
    for (const QString &Part : Name.split(QLatin1Char('+'))) {
        const auto Set = std::find_if(FontSets().begin(), FontSets().end(), [&](const TFontSet &S) {
            return Part == QLatin1String(S.Name);
        });
        if (Set == FontSets().end())
            return QStringLiteral("no font set \"%1\" (there are %2)")
                .arg(Part, FontSetNames().join(QStringLiteral(", ")));
        for (const QString &Pattern : Set->Files) {
            const QStringList Files = FindFiles(Pattern);
            // Each pattern must find at least one file, so a half-installed set is an error and
            // not a quiet change of fonts.
            if (Files.isEmpty())
                return QStringLiteral("font set \"%1\": no %2 under %3; install %4")
                    .arg(Part, Pattern, QString::fromLatin1(FontRoot),
                         QString::fromLatin1(Set->Package));
            for (const QString &File : Files) {
                const QString Link = Fonts + QLatin1Char('/') + QFileInfo(File).fileName();
                // Sets may overlap: in "dejavu-core+dejavu" both parts ask for DejaVuSans.ttf, and
                // the link made for the first serves the second.
                if (!QFile::exists(Link) && !QFile::link(File, Link))
                    return QStringLiteral("cannot link %1 to %2").arg(Link, File);
            }
        }
    }
    const QString Config = Dir + QStringLiteral("/fonts.conf");
    QFile F(Config);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write %1").arg(Config);
    // The fonts of the set, drawn as Debian's own configuration draws them.
    F.write(QStringLiteral(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>%1</dir>
  <cachedir>%2</cachedir>
  <match target="pattern">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
  </match>
</fontconfig>
)")
                .arg(XmlText(Fonts), XmlText(Dir + QStringLiteral("/cache")))
                .toUtf8());
    // Closing writes out what is still buffered before the variable names the file.
    F.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(Config));
    return {};
}
