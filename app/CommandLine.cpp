/*
 * Turns the argument list into a TCommandLine and supplies the texts for --help and --version. The
 * parser prints nothing and ends nothing: LunaroMain acts on the result, first on Error, then on
 * Help, then on Version. Arguments it does not know are passed over without an error, since Qt
 * reads its own from the same list.
 */
#include "app/CommandLine.h"

namespace {
const QString FolderOption = QStringLiteral("--preferences-folder");
} // namespace

TCommandLine ParseCommandLine(const QStringList &Arguments) {
    TCommandLine Line;
    for (qsizetype I = 0; I < Arguments.size(); ++I) {
        const QString &A = Arguments[I];
        if (A == QLatin1String("-h") || A == QLatin1String("--help")) {
            Line.Help = true;
        } else if (A == QLatin1String("--version")) {
            Line.Version = true;
        } else if (A == FolderOption || A.startsWith(FolderOption + QLatin1Char('='))) {
            QString Folder;
            if (A != FolderOption)
                Folder = A.mid(FolderOption.size() + 1);
            else if (I + 1 < Arguments.size())
                Folder = Arguments[++I];
            if (Folder.isEmpty()) {
                Line.Error = FolderOption + QStringLiteral(" needs a folder");
                return Line;
            }
            // Given twice, the later folder wins.
            Line.PreferencesFolder = Folder;
        }
    }
    return Line;
}

QString HelpText() {
    return QStringLiteral(
        "Usage: lunaro [--preferences-folder FOLDER]\n"
        "Shows the phase of the Moon of a chosen day, the month's phase days and good fishing\n"
        "days, and the rise and set times of the Moon and the Sun for a chosen place.\n"
        "\n"
        "  --preferences-folder FOLDER  read and save the preferences in FOLDER/lupref.ini\n"
        "  -h, --help                   show this help and exit\n"
        "  --version                    show the version and exit\n"
        "\n"
        "Without --preferences-folder the preferences are the working folder's lupref.ini\n"
        "where it has one, else $XDG_CONFIG_HOME/lunaro/lupref.ini (~/.config/lunaro/),\n"
        "whose folder is made at the first save; a ~/lupref.ini of an earlier version is\n"
        "used while that file does not exist. Qt's options, such as -platform, are also\n"
        "accepted. See lunaro(1).\n");
}

QString VersionText() {
    return QStringLiteral("Lunaro 2.0, version 2.0.0\n");
}
