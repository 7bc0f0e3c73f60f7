// Small files read and replaced with the system's own calls. Reading never waits on a pipe or a
// device and reads no more than asked. Replacing writes a new file beside the old one and puts
// it in the old one's place in one step, only ever over a regular file, so that a failed or
// interrupted save leaves the old file whole.
#pragma once

#include <QByteArray>
#include <QString>

struct TFileRead {
    bool Ok = false;       // a regular file was opened and read
    QByteArray Data;       // its first bytes, at most the limit
    bool Complete = false; // the file holds no more than Data
    QString Error;         // why it could not be read, as "lupref.ini: Permission denied"
};

// Reads at most Limit bytes of the regular file Name; a symbolic link is followed, except one
// that another user made in a sticky folder that everyone may write to (as the system's
// fs.protected_symlinks rule has it), which answers as a file that cannot be read. A pipe, a
// socket, a device or a folder is not opened for reading and answers as a file that cannot be
// read.
TFileRead ReadRegularFile(const QString &Name, qsizetype Limit);

// Makes Data the content of the file Name, created or replaced in one step. A symbolic link is
// followed to the file it names, which is then replaced, by the same rule as for reading: a
// link of another user in a shared sticky folder fails the save and changes nothing. Anything
// but a regular file there is left as it is and the save fails. Answers an empty text on success,
// else the cause, as "lupref.ini: No space left on device".
//
// Where the file system allows, the new file has no name until it takes the old one's place,
// so that a process killed while saving leaves nothing behind. Elsewhere it is written under a
// temporary name (see IsTemporaryName), which a later save removes when the process that made
// it is gone.
QString ReplaceRegularFile(const QString &Name, const QByteArray &Data);

// Whether Entry is a name that ReplaceRegularFile gives the temporary file of Base:
// Base + ".tmp-" + 12 lower-case hexadecimal digits.
bool IsTemporaryName(const QByteArray &Entry, const QByteArray &Base);
