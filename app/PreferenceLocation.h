// Where the preferences file "lupref.ini" is kept: a folder the user chose, the working folder
// when it holds one, else the user's configuration folder of the XDG base directories.
#pragma once

#include <QString>

struct TPreferenceFile {
    QString Path = QStringLiteral("lupref.ini"); // as opened; a bare name is the working folder's
    QString MakeFolder; // made (with its missing parents) before a save, when not empty
};

// What the choice depends on besides the files that exist.
struct TPreferenceSearch {
    QString ChosenFolder;  // given on the command line; empty when none
    QString WorkingFolder; // the process's working folder
    QString Home;          // the user's home folder
    QString ConfigHome;    // XDG_CONFIG_HOME as set; empty when unset
};

// The file of ChosenFolder when one is chosen; else "lupref.ini" of the working folder when
// there is an entry of that name; else $XDG_CONFIG_HOME/lunaro/lupref.ini (a relative or empty
// XDG_CONFIG_HOME is ignored, for ~/.config), whose folder is made at the first save; but where
// that file does not exist and ~/lupref.ini of an earlier version does, ~/lupref.ini. Without a
// usable home folder, the working folder's file.
TPreferenceFile FindPreferenceFile(const TPreferenceSearch &Search);

// The search of this process: its working folder, HOME and XDG_CONFIG_HOME.
TPreferenceSearch ProcessPreferenceSearch(const QString &ChosenFolder);

// Makes Folder and its missing parents, readable by the user only, as the XDG base directories
// ask. Answers an empty text on success, else the cause, as "/home/u/.config: Permission denied".
QString MakePrivateFolder(const QString &Folder);
