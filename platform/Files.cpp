#include "platform/Files.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Links followed at most, as the system does.
constexpr int MaxLinks = 40;
const char *const NotRegular = "Not a regular file";
// ResolveLinks' answer for a link it does not follow, and its cause.
constexpr int ForeignLink = -2;
const char *const ForeignLinkText =
    "A link of another user in a folder that others can write to is not followed";
const char *const TemporaryInfix = ".tmp-";
constexpr int TemporaryDigits = 12;

QString Cause(const QString &Name, const char *Text) {
    return Name + QStringLiteral(": ") + QString::fromLocal8Bit(Text);
}

QString Cause(const QString &Name, int Error) {
    return Error == ForeignLink ? Cause(Name, ForeignLinkText) : Cause(Name, std::strerror(Error));
}

// The cause for something that is there but is no regular file.
QString NotRegularCause(const QString &Name, mode_t Mode) {
    return S_ISDIR(Mode) ? Cause(Name, EISDIR) : Cause(Name, NotRegular);
}

// Closes a descriptor when it goes.
class TDescriptor {
public:
    explicit TDescriptor(int Fd = -1) : FFd(Fd) {}
    ~TDescriptor() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TDescriptor(const TDescriptor &) = delete;
    TDescriptor &operator=(const TDescriptor &) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

bool SameFile(const struct stat &A, const struct stat &B) {
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

// Splits a path into its folder and its last name.
void SplitPath(const QByteArray &Path, QByteArray &Folder, QByteArray &Base) {
    const qsizetype Slash = Path.lastIndexOf('/');
    if (Slash < 0) {
        Folder = ".";
        Base = Path;
    } else {
        Folder = Slash == 0 ? QByteArray("/") : Path.left(Slash);
        Base = Path.mid(Slash + 1);
    }
}

// Whether the link with the owner Owner in the folder Folder may be followed, by the rule the
// system keeps for such folders (fs.protected_symlinks), whether or not it is switched on: in a
// sticky folder that everyone may write to (as /tmp), only a link of the user or of the folder's
// owner is, so that another user cannot lead a save or a load to a file of the user's.
bool MayFollowLink(const QByteArray &Folder, uid_t Owner) {
    if (Owner == ::geteuid())
        return true;
    struct stat St;
    if (::stat(Folder.constData(), &St) != 0)
        return false;
    const bool Shared = (St.st_mode & S_ISVTX) && (St.st_mode & S_IWOTH);
    return !Shared || St.st_uid == Owner;
}

// Follows the symbolic links from Path to the name that is no link (or does not exist).
// Answers 0, or the error that ends the walk (ForeignLink for a link that may not be followed).
int ResolveLinks(QByteArray &Path) {
    for (int Depth = 0;; ++Depth) {
        struct stat St;
        if (::lstat(Path.constData(), &St) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(St.st_mode))
            return 0;
        if (Depth == MaxLinks)
            return ELOOP;
        {
            QByteArray Folder, Base;
            SplitPath(Path, Folder, Base);
            if (!MayFollowLink(Folder, St.st_uid))
                return ForeignLink;
        }
        char Target[PATH_MAX];
        const ssize_t Length = ::readlink(Path.constData(), Target, sizeof Target);
        if (Length < 0)
            return errno;
        if (static_cast<size_t>(Length) == sizeof Target)
            return ENAMETOOLONG;
        QByteArray Next(Target, Length);
        if (!Next.startsWith('/')) {
            QByteArray Folder, Base;
            SplitPath(Path, Folder, Base);
            Next = Folder + '/' + Next;
        }
        Path = Next;
    }
}

QByteArray TemporaryName(const QByteArray &Base) {
    QByteArray Digits;
    QRandomGenerator *Random = QRandomGenerator::system();
    for (int I = 0; I < TemporaryDigits; ++I)
        Digits += "0123456789abcdef"[Random->bounded(16)];
    return Base + TemporaryInfix + Digits;
}

// Removes the temporary files of Base in the folder that a save left when its process ended
// before it was done: regular files of ours with one name only, that no live save holds
// locked. Anything else with such a name is left alone.
void RemoveStaleTemporaries(int Folder, const QByteArray &Base) {
    const int ListFd = ::openat(Folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (ListFd < 0)
        return;
    DIR *List = ::fdopendir(ListFd);
    if (!List) {
        ::close(ListFd);
        return;
    }
    while (const dirent *Entry = ::readdir(List)) {
        const QByteArray Name(Entry->d_name);
        if (!IsTemporaryName(Name, Base))
            continue;
        struct stat Named;
        if (::fstatat(Folder, Name.constData(), &Named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(Named.st_mode) || Named.st_uid != ::geteuid() || Named.st_nlink != 1)
            continue;
        const TDescriptor File(::openat(Folder, Name.constData(),
                                        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat Opened;
        if (File.Get() < 0 || ::fstat(File.Get(), &Opened) != 0 || !SameFile(Opened, Named))
            continue;
        // A save in progress holds its file locked until it is done.
        if (::flock(File.Get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat Now;
        if (::fstatat(Folder, Name.constData(), &Now, AT_SYMLINK_NOFOLLOW) == 0 &&
            SameFile(Now, Opened))
            ::unlinkat(Folder, Name.constData(), 0);
    }
    ::closedir(List);
}

// Gives the unnamed file Fd the name Name in the folder; false with errno set when it cannot.
bool LinkUnnamed(int Fd, int Folder, const QByteArray &Name) {
    char Proc[64];
    std::snprintf(Proc, sizeof Proc, "/proc/self/fd/%d", Fd);
    if (::linkat(AT_FDCWD, Proc, Folder, Name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    // Without /proc; this form needs more privileges.
    return ::linkat(Fd, "", Folder, Name.constData(), AT_EMPTY_PATH) == 0;
}

bool WriteAll(int Fd, const QByteArray &Data) {
    const char *Next = Data.constData();
    size_t Left = static_cast<size_t>(Data.size());
    while (Left > 0) {
        const ssize_t Written = ::write(Fd, Next, Left);
        if (Written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        Next += Written;
        Left -= static_cast<size_t>(Written);
    }
    return true;
}

// One attempt at the save, with or without an unnamed new file. Answers 0 or the error; for a
// target that is no regular file, NotRegularMode receives its type and the answer is -1.
class TReplace {
public:
    TReplace(int Folder, const QByteArray &Base, const QByteArray &Data)
        : FFolder(Folder), FBase(Base), FData(Data) {}
    ~TReplace() {
        if (!FTemporary.isEmpty())
            ::unlinkat(FFolder, FTemporary.constData(), 0);
    }
    TReplace(const TReplace &) = delete;
    TReplace &operator=(const TReplace &) = delete;

    int Run(bool Unnamed, mode_t &NotRegularMode);
    // Whether the unnamed file could not be given a name; another attempt may use a named one.
    bool LinkFailed() const { return FLinkFailed; }

private:
    int Place(int Fd, bool Unnamed, bool Exists, mode_t &NotRegularMode);
    int NameTemporary(int Fd);

    int FFolder;
    QByteArray FBase;
    const QByteArray &FData;
    QByteArray FTemporary; // the new file's temporary name while it has one
    bool FLinkFailed = false;
};

int TReplace::Run(bool Unnamed, mode_t &NotRegularMode) {
    struct stat Old;
    bool Exists = false;
    if (::fstatat(FFolder, FBase.constData(), &Old, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(Old.st_mode)) {
            NotRegularMode = Old.st_mode;
            return -1;
        }
        Exists = true;
        // A file that may not be written is not replaced either.
        if (::faccessat(FFolder, FBase.constData(), W_OK, AT_EACCESS) != 0)
            return errno;
    } else if (errno != ENOENT) {
        return errno;
    }

    int Fd = -1;
#ifdef O_TMPFILE
    if (Unnamed)
        Fd = ::openat(FFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#endif
    if (Fd < 0) {
        Unnamed = false;
        for (int Attempt = 0; Attempt < 100 && Fd < 0; ++Attempt) {
            const QByteArray Name = TemporaryName(FBase);
            Fd = ::openat(FFolder, Name.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (Fd >= 0)
                FTemporary = Name;
            else if (errno != EEXIST)
                break;
        }
        if (Fd < 0)
            return errno;
    }
    const TDescriptor File(Fd);
    // Held until the file is in place: a save elsewhere does not take it for a stale one.
    ::flock(Fd, LOCK_EX);
    if (Exists)
        ::fchmod(Fd, Old.st_mode & 07777);
    if (!WriteAll(Fd, FData) || ::fsync(Fd) != 0)
        return errno;
    return Place(Fd, Unnamed, Exists, NotRegularMode);
}

int TReplace::NameTemporary(int Fd) {
    for (int Attempt = 0; Attempt < 100; ++Attempt) {
        const QByteArray Name = TemporaryName(FBase);
        if (LinkUnnamed(Fd, FFolder, Name)) {
            FTemporary = Name;
            return 0;
        }
        if (errno != EEXIST) {
            FLinkFailed = true;
            return errno;
        }
    }
    return EEXIST;
}

int TReplace::Place(int Fd, bool Unnamed, bool Exists, mode_t &NotRegularMode) {
    if (Unnamed && !Exists) {
        // A new file takes its name directly, and never replaces what appeared there meanwhile.
        if (LinkUnnamed(Fd, FFolder, FBase))
            return 0;
        if (errno != EEXIST) {
            FLinkFailed = true;
            return errno;
        }
        struct stat Now;
        if (::fstatat(FFolder, FBase.constData(), &Now, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(Now.st_mode)) {
            NotRegularMode = Now.st_mode;
            return -1;
        }
        Exists = true;
    }
    if (FTemporary.isEmpty())
        if (const int Error = NameTemporary(Fd))
            return Error;

    if (!Exists) {
        if (::renameat2(FFolder, FTemporary.constData(), FFolder, FBase.constData(),
                        RENAME_NOREPLACE) == 0) {
            FTemporary.clear();
            return 0;
        }
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
    } else if (::renameat2(FFolder, FTemporary.constData(), FFolder, FBase.constData(),
                           RENAME_EXCHANGE) == 0) {
        // The old entry now has the temporary name: unless it was still a regular file (it
        // may have been swapped meanwhile), it goes back to its place.
        struct stat Was;
        if (::fstatat(FFolder, FTemporary.constData(), &Was, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(Was.st_mode)) {
            if (::renameat2(FFolder, FTemporary.constData(), FFolder, FBase.constData(),
                            RENAME_EXCHANGE) != 0)
                FTemporary.clear(); // not ours to remove
            NotRegularMode = Was.st_mode;
            return -1;
        }
        return 0; // the destructor removes the old file under its temporary name
    } else if (errno != EINVAL && errno != ENOSYS && errno != ENOENT) {
        return errno;
    }
    // A file system without the exchange (or the target gone meanwhile): a plain rename.
    if (::renameat(FFolder, FTemporary.constData(), FFolder, FBase.constData()) != 0)
        return errno;
    FTemporary.clear();
    return 0;
}
} // namespace

bool IsTemporaryName(const QByteArray &Entry, const QByteArray &Base) {
    const QByteArray Prefix = Base + TemporaryInfix;
    if (Entry.size() != Prefix.size() + TemporaryDigits || !Entry.startsWith(Prefix))
        return false;
    for (qsizetype I = Prefix.size(); I < Entry.size(); ++I) {
        const char C = Entry.at(I);
        if (!((C >= '0' && C <= '9') || (C >= 'a' && C <= 'f')))
            return false;
    }
    return true;
}

TFileRead ReadRegularFile(const QString &Name, qsizetype Limit) {
    TFileRead Result;
    // The links are followed here, by the rule for shared folders; what they lead to is opened
    // without following a link that appeared there meanwhile.
    QByteArray Path = QFile::encodeName(Name);
    if (const int Error = ResolveLinks(Path)) {
        Result.Error = Cause(Name, Error);
        return Result;
    }
    // Looked at before it is opened, so that no pipe or device is opened at all; checked again
    // on what was opened, which is what is read.
    struct stat St;
    if (::lstat(Path.constData(), &St) != 0) {
        Result.Error = Cause(Name, errno);
        return Result;
    }
    if (!S_ISREG(St.st_mode)) {
        Result.Error = NotRegularCause(Name, St.st_mode);
        return Result;
    }
    const TDescriptor File(
        ::open(Path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (File.Get() < 0) {
        Result.Error = Cause(Name, errno);
        return Result;
    }
    if (::fstat(File.Get(), &St) != 0 || !S_ISREG(St.st_mode)) {
        Result.Error = NotRegularCause(Name, St.st_mode);
        return Result;
    }
    // One byte more than the limit tells whether the file goes on.
    QByteArray Data(Limit + 1, Qt::Uninitialized);
    qsizetype Size = 0;
    while (Size < Data.size()) {
        const ssize_t Got =
            ::read(File.Get(), Data.data() + Size, static_cast<size_t>(Data.size() - Size));
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            Result.Error = Cause(Name, errno);
            return Result;
        }
        if (Got == 0)
            break;
        Size += Got;
    }
    Result.Ok = true;
    Result.Complete = Size <= Limit;
    Data.truncate(std::min(Size, Limit));
    Result.Data = Data;
    return Result;
}

QString ReplaceRegularFile(const QString &Name, const QByteArray &Data) {
    QByteArray Path = QFile::encodeName(Name);
    if (const int Error = ResolveLinks(Path))
        return Cause(Name, Error);
    QByteArray FolderPath, Base;
    SplitPath(Path, FolderPath, Base);
    if (Base.isEmpty())
        return Cause(Name, EISDIR);
    // Everything below works inside this folder, whatever happens to its path meanwhile.
    const TDescriptor Folder(::open(FolderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Folder.Get() < 0)
        return Cause(Name, errno);
    RemoveStaleTemporaries(Folder.Get(), Base);

    int Error = 0;
    mode_t NotRegularMode = 0;
    for (const bool Unnamed : {true, false}) {
        TReplace Replace(Folder.Get(), Base, Data);
        Error = Replace.Run(Unnamed, NotRegularMode);
        if (Error == 0) {
            ::fsync(Folder.Get());
            return {};
        }
        if (!Unnamed || !Replace.LinkFailed())
            break;
    }
    return Error < 0 ? NotRegularCause(Name, NotRegularMode) : Cause(Name, Error);
}
