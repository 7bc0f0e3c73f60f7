// The program's own command-line options. Everything else is left to Qt (-platform, -display,
// ...), which takes its options from the same arguments.
#pragma once

#include <QString>
#include <QStringList>

struct TCommandLine {
    bool Help = false;
    bool Version = false;
    QString PreferencesFolder; // --preferences-folder; empty when not given
    QString Error;             // what is wrong with the arguments; empty when nothing
};

// Reads the arguments after the program's name.
TCommandLine ParseCommandLine(const QStringList &Arguments);

// The texts of --help and --version, each ended by a line break.
QString HelpText();
QString VersionText();
