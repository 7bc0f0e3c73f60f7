// The preferences file against what the file system may hold in its place: pipes, sockets,
// devices, folders and links to them; files larger than the program reads; saves that fail
// or are killed half-way. Loading never waits, Save only ever replaces a regular file, and
// every failure says why.
#include "FormFixture.h"
#include "app/PreferenceLines.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <mutex>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {
const char *const LoadError = "An error occurred while loading preferences";
const char *const PartlyLoaded = "The preferences file is too large and was read only in part";
const char *const SaveError = "Fel uppstod vid sparande av fil";
const char *const Saved = "Latitude, longitude, time zone and the good fish days option are saved";

QString CauseText(int Error) {
    return QStringLiteral("lupref.ini: ") + QString::fromLocal8Bit(std::strerror(Error));
}
const QString NotRegular = QStringLiteral("lupref.ini: Not a regular file");

// Once the limit has passed, runs Unblock again and again until the test is done, and
// remembers that it had to: a wait that would hang the test ends, and the test fails instead.
class THangGuard {
public:
    THangGuard(std::chrono::milliseconds Limit, std::function<void()> Unblock)
        : FThread([this, Limit, Unblock = std::move(Unblock)] {
              std::unique_lock<std::mutex> Lock(FMutex);
              if (FDone.wait_for(Lock, Limit, [this] { return FFinished; }))
                  return;
              FExpired = true;
              while (!FDone.wait_for(Lock, std::chrono::milliseconds(20),
                                     [this] { return FFinished; }))
                  Unblock();
          }) {}
    ~THangGuard() { Finish(); }
    THangGuard(const THangGuard &) = delete;
    THangGuard &operator=(const THangGuard &) = delete;

    // The guarded work is over; answers whether it had to be unblocked.
    bool Finish() {
        {
            std::lock_guard<std::mutex> Lock(FMutex);
            FFinished = true;
        }
        FDone.notify_all();
        if (FThread.joinable())
            FThread.join();
        return FExpired;
    }

private:
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FFinished = false;
    std::atomic<bool> FExpired = false;
    std::thread FThread;
};

constexpr std::chrono::milliseconds HangLimit(5000);

// Makes a socket file at Path; false when the system does not allow it here.
bool MakeSocket(const char *Path) {
    const int Fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (Fd < 0)
        return false;
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::strncpy(Address.sun_path, Path, sizeof Address.sun_path - 1);
    const bool Ok = ::bind(Fd, reinterpret_cast<sockaddr *>(&Address), sizeof Address) == 0;
    ::close(Fd);
    return Ok;
}

// The same character device as /dev/zero, made in the working folder; needs privileges.
bool MakeDevice(const char *Path) {
    return ::mknod(Path, S_IFCHR | 0666, makedev(1, 5)) == 0;
}

bool MakeLink(const char *Target, const char *Path) {
    return ::symlink(Target, Path) == 0;
}

// What is at a path, without following a link: its type, and for a link where it points.
struct TNode {
    mode_t Type = 0;
    QByteArray LinkTarget;
    mode_t TargetType = 0; // of what the link names
    friend bool operator==(const TNode &, const TNode &) = default;
};

TNode NodeAt(const char *Path) {
    TNode Node;
    struct stat St;
    if (::lstat(Path, &St) != 0)
        return Node;
    Node.Type = St.st_mode & S_IFMT;
    if (S_ISLNK(St.st_mode)) {
        char Target[4096];
        const ssize_t N = ::readlink(Path, Target, sizeof Target);
        Node.LinkTarget = QByteArray(Target, N < 0 ? 0 : N);
        if (::stat(Path, &St) == 0)
            Node.TargetType = St.st_mode & S_IFMT;
    }
    return Node;
}

QStringList FolderEntries(const QString &Folder = QStringLiteral(".")) {
    QStringList Entries = QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot);
    Entries.sort();
    return Entries;
}

class PreferenceFileTest : public FormFixture {
protected:
    // Starts on a day; the start must be over within the hang limit, whatever lupref.ini is.
    void StartWithin(std::function<void()> Unblock = [] {}) {
        THangGuard Guard(HangLimit, std::move(Unblock));
        Start(2000, 2, 15);
        EXPECT_FALSE(Guard.Finish()) << "the start waited on lupref.ini";
    }
    void ClearMessages() {
        Messages.clear();
        Informatives.clear();
    }
    // A usable line for each of the program's own lines: the first ten chosen here, any later
    // ones at their defaults.
    QStringList GoodLines() const {
        return QStringList{"-33", "-151", "10", "22", "0", "1", "0", "50", "20", "1"} +
               DefaultPreferenceLines().mid(10) + QStringList{HolidayStateLineText(gsBayern)};
    }
    void ExpectGoodLinesApplied() {
        EXPECT_EQ(Form->LatDegrees, -33);
        EXPECT_EQ(Form->LongDegrees, -151);
        EXPECT_EQ(Form->ListLat2->ItemIndex(), 50);
        EXPECT_EQ(Form->ListLong2->ItemIndex(), 20);
        EXPECT_EQ(Form->TimeZoneOffset, 10.0L);
        EXPECT_TRUE(Form->Checkfiske->Checked());
        EXPECT_EQ(Form->QvCalendar->StartOfWeek(), dowMonday);
    }
};

// --- Loading never waits: anything but a regular file cannot be read ---

struct TUnreadableCase {
    const char *Name;
    std::function<bool()> Make; // makes lupref.ini; false when the system does not allow it
    QString Cause;
};

TEST_F(PreferenceFileTest, LoadingSomethingElseThanARegularFileShowsTheLoadMessage) {
    const QString IsFolder = CauseText(EISDIR);
    const TUnreadableCase Cases[] = {
        {"a named pipe", [] { return ::mkfifo("lupref.ini", 0600) == 0; }, NotRegular},
        {"a link to a named pipe",
         [] { return ::mkfifo("pipe", 0600) == 0 && MakeLink("pipe", "lupref.ini"); }, NotRegular},
        {"a socket", [] { return MakeSocket("lupref.ini"); }, NotRegular},
        {"a link to a socket",
         [] { return MakeSocket("socket") && MakeLink("socket", "lupref.ini"); }, NotRegular},
        {"a link to /dev/null", [] { return MakeLink("/dev/null", "lupref.ini"); }, NotRegular},
        {"a link to /dev/zero", [] { return MakeLink("/dev/zero", "lupref.ini"); }, NotRegular},
        {"a character device", [] { return MakeDevice("lupref.ini"); }, NotRegular},
        {"a folder", [] { return QDir().mkdir(QStringLiteral("lupref.ini")); }, IsFolder},
        {"a link to a folder",
         [] { return QDir().mkdir(QStringLiteral("folder")) && MakeLink("folder", "lupref.ini"); },
         IsFolder},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        QTemporaryDir Folder;
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
        if (!C.Make()) {
            std::cout << "Case not run here: " << C.Name << ": " << std::strerror(errno) << "\n";
            continue;
        }
        const TNode Before = NodeAt("lupref.ini");
        ClearMessages();
        // A reader stuck in open() or read() on the pipe is set free by a writer that comes and
        // goes.
        StartWithin([] {
            const int Fd = ::open("lupref.ini", O_WRONLY | O_NONBLOCK);
            if (Fd >= 0)
                ::close(Fd);
        });
        EXPECT_EQ(Messages, QStringList{LoadError});
        EXPECT_EQ(Informatives, QStringList{C.Cause});
        EXPECT_EQ(Form->LatDegrees, 59);
        EXPECT_EQ(Form->LongDegrees, -18);
        EXPECT_EQ(Form->Memospara->Lines().mid(0, 7), DefaultLines().mid(0, 7));
        EXPECT_EQ(NodeAt("lupref.ini"), Before);
        Form.reset();
    }
}

TEST_F(PreferenceFileTest, LoadingAPipeThatAWriterKeepsOpenDoesNotWait) {
    ASSERT_EQ(::mkfifo("lupref.ini", 0600), 0);
    // Both ends held: a reader's open() returns at once, its read() would wait for data.
    std::atomic<int> Held = ::open("lupref.ini", O_RDWR | O_NONBLOCK);
    ASSERT_GE(Held.load(), 0);
    StartWithin([&Held] {
        const int Fd = Held.exchange(-1);
        if (Fd >= 0)
            ::close(Fd);
    });
    if (Held.load() >= 0)
        ::close(Held.load());
    EXPECT_EQ(Messages, QStringList{LoadError});
    EXPECT_EQ(Informatives, QStringList{NotRegular});
    EXPECT_EQ(Form->LatDegrees, 59);
}

// --- Save only ever replaces a regular file ---

struct TNodeCase {
    const char *Name;
    std::function<bool()> Make; // puts it at lupref.ini
    QString Cause;
};

TEST_F(PreferenceFileTest, SaveOverSomethingElseThanARegularFileFailsAndTouchesNothing) {
    const QString IsFolder = CauseText(EISDIR);
    const TNodeCase Cases[] = {
        {"a named pipe", [] { return ::mkfifo("lupref.ini", 0600) == 0; }, NotRegular},
        {"a link to a named pipe",
         [] {
             return ::mkfifo("pipe", 0600) == 0 &&
                    MakeLink(QFile::encodeName(QDir::current().filePath("pipe")), "lupref.ini");
         },
         NotRegular},
        {"a socket", [] { return MakeSocket("lupref.ini"); }, NotRegular},
        {"a link to a socket",
         [] { return MakeSocket("socket") && MakeLink("socket", "lupref.ini"); }, NotRegular},
        {"a character device", [] { return MakeDevice("lupref.ini"); }, NotRegular},
        {"a link to a character device",
         [] {
             return MakeDevice("zero") &&
                    MakeLink(QFile::encodeName(QDir::current().filePath("zero")), "lupref.ini");
         },
         NotRegular},
        {"a link to a link to a character device",
         [] { return MakeDevice("zero") && MakeLink("zero", "z") && MakeLink("z", "lupref.ini"); },
         NotRegular},
        {"a link to a folder",
         [] { return QDir().mkdir(QStringLiteral("folder")) && MakeLink("folder", "lupref.ini"); },
         IsFolder},
        {"a link to a folder's entry",
         [] { return MakeLink("folder/", "lupref.ini") && QDir().mkdir(QStringLiteral("folder")); },
         IsFolder},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        QTemporaryDir Folder;
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
        WritePreferences(GoodLines());
        Start(2000, 2, 15);
        ASSERT_TRUE(QFile::remove(QStringLiteral("lupref.ini")));
        if (!C.Make()) {
            std::cout << "Case not run here: " << C.Name << ": " << std::strerror(errno) << "\n";
            Form.reset();
            continue;
        }
        const TNode Before = NodeAt("lupref.ini");
        const QStringList Entries = FolderEntries();
        const QStringList Lines = Form->Memospara->Lines();
        ClearMessages();
        ClickButton(Form->ButtonSpara);
        EXPECT_EQ(Messages, QStringList{SaveError});
        EXPECT_EQ(Informatives, QStringList{C.Cause});
        EXPECT_EQ(NodeAt("lupref.ini"), Before);
        EXPECT_EQ(FolderEntries(), Entries);
        EXPECT_EQ(Form->Memospara->Lines(), Lines);
        Form.reset();
    }
}

TEST_F(PreferenceFileTest, SaveThroughLinksReplacesTheRegularFileTheyName) {
    QTemporaryDir Elsewhere;
    const QByteArray Real = QFile::encodeName(Elsewhere.filePath("real.ini"));
    struct TLinkCase {
        const char *Name;
        std::function<bool()> Make;
        bool TargetExists;
    };
    const TLinkCase Cases[] = {
        {"a link to a file elsewhere", [&] { return MakeLink(Real, "lupref.ini"); }, true},
        {"a relative link",
         [] {
             return QDir().mkdir(QStringLiteral("sub")) && MakeLink("sub/real.ini", "lupref.ini");
         },
         true},
        {"a chain of links",
         [&] { return MakeLink(Real, "second") && MakeLink("second", "lupref.ini"); }, true},
        {"a link to a file not there yet", [&] { return MakeLink(Real, "lupref.ini"); }, false},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        QTemporaryDir Folder;
        ASSERT_TRUE(QDir::setCurrent(Folder.path()));
        QFile::remove(QString::fromLocal8Bit(Real));
        ASSERT_TRUE(C.Make());
        const QString Target = QFileInfo(QStringLiteral("lupref.ini")).symLinkTarget();
        if (C.TargetExists) {
            QFile F(Target);
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            F.write(JoinPreferenceLines(GoodLines()));
            F.close();
            ASSERT_TRUE(F.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        ClearMessages();
        Start(2000, 2, 15);
        if (C.TargetExists)
            ExpectGoodLinesApplied();
        ClickButton(Form->Buttonweek);
        const QStringList Entries = FolderEntries();
        const QStringList TargetEntries = FolderEntries(QFileInfo(Target).path());
        ClearMessages();
        ClickButton(Form->ButtonSpara);
        EXPECT_EQ(Messages, QStringList{Saved});
        EXPECT_TRUE(QFileInfo(QStringLiteral("lupref.ini")).isSymLink());
        QFile F(Target);
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        EXPECT_EQ(F.readAll(), JoinPreferenceLines(Form->Memospara->Lines()));
        struct stat St;
        ASSERT_EQ(::stat(QFile::encodeName(Target).constData(), &St), 0);
        EXPECT_TRUE(S_ISREG(St.st_mode));
        if (C.TargetExists) {
            EXPECT_EQ(St.st_mode & 07777, 0600u); // the replaced file's permissions stay
        }
        EXPECT_EQ(FolderEntries(), Entries);
        QStringList WithTarget = TargetEntries;
        if (!C.TargetExists) {
            WithTarget << QFileInfo(Target).fileName();
            WithTarget.sort();
        }
        EXPECT_EQ(FolderEntries(QFileInfo(Target).path()), WithTarget);
        Form.reset();
    }
}

// --- Links that another user planted in a shared folder ---

// In a folder that everyone may write to and whose sticky bit keeps each one's files to
// themselves (as /tmp), another user (uid 65534, "nobody") puts lupref.ini as a link to a file
// of the user's, before the start or in place of the file that was loaded. Such a link is
// neither loaded nor saved through, and the file it names stays as it was; a link of the user
// or of the folder's owner is followed, and so is any link where the folder is not shared so.
// Root stands in for the other user by giving the links to 65534.
TEST_F(PreferenceFileTest, LinksOfAnotherUserInASharedFolderAreNotFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user can only be made as root";
    constexpr uid_t Other = 65534;
    const QString Refused = QStringLiteral("lupref.ini: A link of another user in a folder that "
                                           "others can write to is not followed");
    enum TWhen { AtStart, AfterStart };
    const struct {
        const char *Name;
        mode_t FolderMode;
        uid_t FolderOwner, LinkOwner;
        TWhen When;
        bool Followed;
    } Cases[] = {
        {"another user's link at the start", 01777, 0, Other, AtStart, false},
        {"another user's link in place of the loaded file", 01777, 0, Other, AfterStart, false},
        {"the user's own link", 01777, 0, 0, AtStart, true},
        {"the folder owner's link", 01777, Other, Other, AtStart, true},
        {"another user's link, the folder without the sticky bit", 0777, 0, Other, AtStart, true},
        {"another user's link, the folder not writable for all", 01755, 0, Other, AtStart, true},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        QTemporaryDir Home;
        QTemporaryDir Shared;
        const QByteArray Own = QFile::encodeName(Home.filePath(QStringLiteral("bashrc")));
        const QByteArray OwnBefore = JoinPreferenceLines(GoodLines());
        {
            QFile F(QString::fromLocal8Bit(Own));
            ASSERT_TRUE(F.open(QIODevice::WriteOnly));
            ASSERT_EQ(F.write(OwnBefore), OwnBefore.size());
        }
        const QByteArray SharedPath = QFile::encodeName(Shared.path());
        ASSERT_EQ(::chown(SharedPath.constData(), C.FolderOwner, C.FolderOwner), 0);
        ASSERT_EQ(::chmod(SharedPath.constData(), C.FolderMode), 0);
        ASSERT_TRUE(QDir::setCurrent(Shared.path()));
        const auto PlantLink = [&] {
            ASSERT_TRUE(MakeLink(Own.constData(), "lupref.ini"));
            ASSERT_EQ(::lchown("lupref.ini", C.LinkOwner, C.LinkOwner), 0);
        };
        if (C.When == AtStart) {
            PlantLink();
        } else {
            // A file of ordinary lines, the other user's, which loads without a word.
            WritePreferences(DefaultLines());
            ASSERT_EQ(::chown("lupref.ini", Other, Other), 0);
        }
        ClearMessages();
        Start(2000, 2, 15);
        if (C.When == AfterStart) {
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
            ASSERT_EQ(::unlink("lupref.ini"), 0);
            PlantLink();
        } else if (C.Followed) {
            EXPECT_TRUE(Messages.isEmpty()) << Informatives.join('|').toStdString();
            ExpectGoodLinesApplied();
        } else {
            EXPECT_EQ(Messages, QStringList{LoadError});
            EXPECT_EQ(Informatives, QStringList{Refused});
            EXPECT_EQ(Form->LatDegrees, 59);
        }
        ClickButton(Form->Buttonweek);
        const QStringList Entries = FolderEntries();
        ClearMessages();
        ClickButton(Form->ButtonSpara);
        QFile F(QString::fromLocal8Bit(Own));
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        if (C.Followed) {
            EXPECT_EQ(Messages, QStringList{Saved});
            EXPECT_EQ(F.readAll(), JoinPreferenceLines(Form->Memospara->Lines()));
        } else {
            EXPECT_EQ(Messages, QStringList{SaveError});
            EXPECT_EQ(Informatives, QStringList{Refused});
            EXPECT_EQ(F.readAll(), OwnBefore);
        }
        EXPECT_EQ(NodeAt("lupref.ini").LinkTarget, Own);
        EXPECT_EQ(FolderEntries(), Entries);
        EXPECT_EQ(FolderEntries(Home.path()), QStringList{"bashrc"});
        Form.reset();
    }
}

// --- Every failed save shows the same text and says why ---

struct TFailureCase {
    const char *Name;
    bool NeedsPermissions; // root writes where the permissions say no
    std::function<void()> Before, After;
    int Error;
};

TEST_F(PreferenceFileTest, FailedSavesShowTheSameTextWithTheirCause) {
    std::unique_ptr<FileSizeLimit> Limit;
    QTemporaryDir AsideFolder; // the file waits here while a folder takes its place
    const QString Aside = AsideFolder.filePath(QStringLiteral("lupref.ini"));
    const TFailureCase Cases[] = {
        {"a folder in the way", false,
         [&] {
             QFile::rename(QStringLiteral("lupref.ini"), Aside);
             QDir().mkdir(QStringLiteral("lupref.ini"));
         },
         [&] {
             QDir().rmdir(QStringLiteral("lupref.ini"));
             QFile::rename(Aside, QStringLiteral("lupref.ini"));
         },
         EISDIR},
        {"the file larger than the system allows", false,
         [&] { Limit = std::make_unique<FileSizeLimit>(8); }, [&] { Limit.reset(); }, EFBIG},
        {"the folder removed", false,
         [] {
             QDir().mkdir(QStringLiteral("gone"));
             QDir::setCurrent(QStringLiteral("gone"));
             QDir().rmdir(QDir::currentPath());
         },
         [&] { QDir::setCurrent(WorkDir.path()); }, ENOENT},
        {"a read-only folder", true, [] { ::chmod(".", 0555); }, [] { ::chmod(".", 0755); },
         EACCES},
        {"a read-only file", true, [] { ::chmod("lupref.ini", 0444); },
         [] { ::chmod("lupref.ini", 0644); }, EACCES},
    };
    WritePreferences(GoodLines());
    Start(2000, 2, 15);
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        if (C.NeedsPermissions && ::geteuid() == 0) {
            std::cout << "Case not run here: " << C.Name << ": root may write anyway\n";
            continue;
        }
        const QByteArray Old = ReadFile();
        ClearMessages();
        C.Before();
        ClickButton(Form->ButtonSpara);
        C.After();
        EXPECT_EQ(Messages, QStringList{SaveError});
        EXPECT_EQ(Informatives, QStringList{CauseText(C.Error)});
        EXPECT_EQ(ReadFile(), Old);
        EXPECT_EQ(FolderEntries(), QStringList{"lupref.ini"});
        // A later save succeeds.
        ClearMessages();
        ClickButton(Form->ButtonSpara);
        EXPECT_EQ(Messages, QStringList{Saved});
        EXPECT_EQ(Informatives, QStringList{QString()});
    }
}

// --- Nothing left behind by a save that was killed ---

// Whether the folder's file system can make a file without a name, which a kill cannot leave.
bool UnnamedFilesPossible(const QString &Folder) {
#ifdef O_TMPFILE
    const int Fd = ::open(QFile::encodeName(Folder).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (Fd < 0)
        return false;
    ::close(Fd);
    return true;
#else
    Q_UNUSED(Folder);
    return false;
#endif
}

TEST_F(PreferenceFileTest, SaveKilledWhileWritingLeavesTheOldFileAndNoOther) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The death test runs this test anew in a process of its own up to the save; that process
    // saves into this one's folder, named by the variable.
    const char *const FolderVariable = "LUNARO_TEST_KILLED_SAVE_FOLDER";
    const bool Parent = !qEnvironmentVariableIsSet(FolderVariable);
    if (Parent)
        qputenv(FolderVariable, QFile::encodeName(WorkDir.path()));
    const QString Folder = qEnvironmentVariable(FolderVariable);
    WritePreferences(GoodLines());
    Start(2000, 2, 15);
    ClickButton(Form->Buttonweek);
    ClickButton(Form->Buttonweek);
    const QByteArray Old = ReadFile();
    EXPECT_EXIT(
        {
            WorkDir.remove();
            QDir::setCurrent(Folder);
            FileSizeLimit Limit(8, true);
            ClickButton(Form->ButtonSpara);
            std::_Exit(0); // not reached when the limit kills it
        },
        testing::KilledBySignal(SIGXFSZ), "");
    if (Parent)
        qunsetenv(FolderVariable);
    EXPECT_EQ(ReadFile(), Old);
    if (UnnamedFilesPossible(WorkDir.path())) {
        EXPECT_EQ(FolderEntries(), QStringList{"lupref.ini"});
    }
    // Whatever the kill left, the next save leaves only the file.
    ClearMessages();
    ClickButton(Form->ButtonSpara);
    EXPECT_EQ(Messages, QStringList{Saved});
    EXPECT_EQ(FolderEntries(), QStringList{"lupref.ini"});
    EXPECT_EQ(ReadFile(), JoinPreferenceLines(Form->Memospara->Lines()));
}

TEST_F(PreferenceFileTest, SaveRemovesOnlyItsOwnStaleTemporaryFiles) {
    WritePreferences(GoodLines());
    Start(2000, 2, 15);
    const QString Stale1 = QStringLiteral("lupref.ini.tmp-0123456789ab");
    const QString Stale2 = QStringLiteral("lupref.ini.tmp-ffffffffffff");
    for (const QString &Name : {Stale1, Stale2}) {
        QFile F(Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("59\r\n");
    }
    // Names a save never uses, and things with its names that it did not leave.
    const QStringList Kept{"lupref.ini.backup",
                           "lupref.ini.tmp-0123456789AB",
                           "lupref.ini.tmp-0123456789a",
                           "lupref.ini.tmp-0123456789abc",
                           "other.ini.tmp-0123456789ab",
                           "lupref.ini.tmp-aaaaaaaaaaaa",
                           "lupref.ini.tmp-bbbbbbbbbbbb",
                           "lupref.ini.tmp-cccccccccccc",
                           "lupref.ini.tmp-dddddddddddd",
                           "lupref.ini.tmp-eeeeeeeeeeee",
                           "hard"};
    for (const QString &Name : Kept.mid(0, 5)) {
        QFile F(Name);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(MakeLink("lupref.ini.backup", "lupref.ini.tmp-aaaaaaaaaaaa")); // a link
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("lupref.ini.tmp-bbbbbbbbbbbb")));  // a folder
    ASSERT_EQ(::mkfifo("lupref.ini.tmp-cccccccccccc", 0600), 0);               // a pipe
    {
        QFile F(QStringLiteral("hard"));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::link("hard", "lupref.ini.tmp-dddddddddddd"), 0); // a second name of a file
    // A save in progress in another process holds its file locked.
    QFile Busy(QStringLiteral("lupref.ini.tmp-eeeeeeeeeeee"));
    ASSERT_TRUE(Busy.open(QIODevice::WriteOnly));
    ASSERT_EQ(::flock(Busy.handle(), LOCK_EX), 0);
    // Not ours: another user's file (only root can make one).
    QStringList Expected = Kept + QStringList{"lupref.ini"};
    if (::geteuid() == 0) {
        const QString Foreign = QStringLiteral("lupref.ini.tmp-999999999999");
        QFile F(Foreign);
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.close();
        ASSERT_EQ(::chown("lupref.ini.tmp-999999999999", 65534, 65534), 0);
        Expected << Foreign;
    }
    Expected.sort();

    ClearMessages();
    ClickButton(Form->ButtonSpara);
    EXPECT_EQ(Messages, QStringList{Saved});
    EXPECT_EQ(FolderEntries(), Expected);
    EXPECT_EQ(NodeAt("lupref.ini.tmp-aaaaaaaaaaaa").LinkTarget, "lupref.ini.backup");
}

// --- A file larger than the program reads ---

struct TLargeCase {
    const char *Name;
    QByteArray Data;
    bool GoodLines;    // the own lines are GoodLines(); otherwise line 1 is unusable
    const char *Shown; // the one message at the first start
};

TEST_F(PreferenceFileTest, LargeFileIsUsedInPartAndWhatSaveWritesReadsWhole) {
    const QByteArray Own = JoinPreferenceLines(GoodLines()); // the program's own lines
    QByteArray BadOwn = Own;
    BadOwn.replace(0, 3, "abc");
    // Other lines with LF ends: each grows by one byte when written with CR LF.
    auto OtherLines = [](qsizetype Bytes) {
        QByteArray Data;
        for (int I = 0; Data.size() < Bytes; ++I)
            Data += "other line " + QByteArray::number(I) + "\n";
        return Data;
    };
    const TLargeCase Cases[] = {
        {"good lines and megabytes of others", Own + OtherLines(4 << 20), true, PartlyLoaded},
        {"line ends that grow past the limit", Own + OtherLines(MaxPreferenceFileBytes - 2000),
         true, PartlyLoaded},
        {"a line through the limit", Own + QByteArray(3 * MaxPreferenceFileBytes, 'x'), true,
         PartlyLoaded},
        {"an unusable line as well", BadOwn + OtherLines(4 << 20), false, LoadError},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        WriteFile(C.Data);
        const QStringList FileLines = SplitPreferenceText(C.Data);
        ClearMessages();
        Start(2000, 2, 15);
        EXPECT_EQ(Messages, QStringList{C.Shown});
        ASSERT_EQ(Informatives.size(), 1);
        EXPECT_TRUE(Informatives[0].startsWith("lupref.ini: ")) << Informatives[0].toStdString();
        if (C.GoodLines)
            ExpectGoodLinesApplied();
        else
            EXPECT_EQ(Form->LatDegrees, 59);
        // The further lines kept are the file's own, whole and in order.
        const QStringList Lines = Form->Memospara->Lines();
        const qsizetype OwnCount = GoodLines().size();
        ASSERT_GE(Lines.size(), OwnCount);
        EXPECT_EQ(Lines.mid(OwnCount), FileLines.mid(OwnCount, Lines.size() - OwnCount));

        ClearMessages();
        ClickButton(Form->ButtonSpara);
        EXPECT_EQ(Messages, QStringList{Saved});
        const QByteArray Written = ReadFile();
        EXPECT_LE(Written.size(), MaxPreferenceFileBytes);
        EXPECT_EQ(Written, JoinPreferenceLines(Lines));
        Form.reset();

        // The next start reads it whole, and a save then writes the same bytes.
        ClearMessages();
        Start(2000, 2, 15);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        EXPECT_EQ(Form->Memospara->Lines(), Lines);
        ClickButton(Form->ButtonSpara);
        EXPECT_EQ(ReadFile(), Written);
        Form.reset();
    }
}

TEST_F(PreferenceFileTest, FileWithinTheLimitIsReadWholeAndWrittenBackAsItWas) {
    QByteArray Data = JoinPreferenceLines(GoodLines());
    for (int I = 0; Data.size() < MaxPreferenceFileBytes / 2; ++I)
        Data += "kept line " + QByteArray::number(I) + "\r\n";
    WriteFile(Data);
    Start(2000, 2, 15);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    ExpectGoodLinesApplied();
    ClickButton(Form->ButtonSpara);
    EXPECT_EQ(ReadFile(), Data);
}

} // namespace
