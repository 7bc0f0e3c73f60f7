/*
 * Chooses the path of the preferences file and makes the folder for it. ProcessPreferenceSearch
 * gathers the folders from the process, and FindPreferenceFile picks a path from them by looking
 * at which entries exist, creating nothing. MakePrivateFolder does the creating, for a caller that
 * passes it a non-empty MakeFolder before saving.
 */
#include "app/PreferenceLocation.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {
const QString FileName = QStringLiteral("lupref.ini");

// Whether there is an entry of that name, of any kind: a link to nothing or a folder named so is
// found too, and then fails to load as such.
bool Entry(const QString &Path) {
    struct stat Status;
    // Any failure of lstat counts as no entry, also a parent folder that may not be searched.
    return ::lstat(QFile::encodeName(Path).constData(), &Status) == 0;
}

bool Absolute(const QString &Path) {
    return Path.startsWith(QLatin1Char('/'));
}
} // namespace

TPreferenceFile FindPreferenceFile(const TPreferenceSearch &Search) {
    if (!Search.ChosenFolder.isEmpty())
        return {QDir(Search.ChosenFolder).filePath(FileName), QString()};
    if (Entry(QDir(Search.WorkingFolder).filePath(FileName)))
        return {FileName, QString()};
    const QString Base = Absolute(Search.ConfigHome) ? Search.ConfigHome
                         : Absolute(Search.Home)     ? QDir(Search.Home).filePath(".config")
                                                     : QString();
    if (Base.isEmpty())
        return {FileName, QString()};
    const QString Folder = QDir(Base).filePath(QStringLiteral("lunaro"));
    const QString Config = QDir(Folder).filePath(FileName);
    // An existing file in the configuration folder wins over the one in the home folder.
    if (!Entry(Config) && Absolute(Search.Home)) {
        const QString Earlier = QDir(Search.Home).filePath(FileName);
        if (Entry(Earlier))
            return {Earlier, QString()};
    }
    return {Config, Folder};
}

TPreferenceSearch ProcessPreferenceSearch(const QString &ChosenFolder) {
    // An empty choice must stay empty: QDir of an empty path is the working folder, which would
    // then count as chosen.
    return {ChosenFolder.isEmpty() ? QString() : QDir(ChosenFolder).absolutePath(),
            QDir::currentPath(), qEnvironmentVariable("HOME"),
            qEnvironmentVariable("XDG_CONFIG_HOME")};
}

QString MakePrivateFolder(const QString &Folder) {
    // Each missing folder from the top down; one that appears meanwhile is as good.
    const QStringList Parts = QDir::cleanPath(Folder).split(QLatin1Char('/'));
    QString Path;
    for (const QString &Part : Parts) {
        // "/home/u" splits into "", "home" and "u"; the empty first part stands for the root.
        if (Part.isEmpty() && Path.isEmpty()) {
            Path = QStringLiteral("/");
            continue;
        }
        Path = Path.endsWith(QLatin1Char('/')) ? Path + Part : Path + QLatin1Char('/') + Part;
        const QByteArray Name = QFile::encodeName(Path);
        struct stat Status;
        // stat follows links, so a link to a folder will do; existing folders keep their
        // permissions.
        if (::stat(Name.constData(), &Status) == 0 && S_ISDIR(Status.st_mode))
            continue;
        if (::mkdir(Name.constData(), 0700) != 0 && errno != EEXIST)
            return Path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        // EEXIST may also mean a plain file of that name, which ends here as ENOTDIR.
        if (::stat(Name.constData(), &Status) != 0 || !S_ISDIR(Status.st_mode))
            return Path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(ENOTDIR));
    }
    return QString();
}
