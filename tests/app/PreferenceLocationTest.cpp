// Where the preferences file is found, and the command line that chooses its folder.
#include "app/PreferenceLocation.h"
#include "app/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// A home with a working folder beside it; paths in the cases are relative to the root.
struct FindCase {
    const char *Name;
    QStringList Files;      // files made before the search
    QStringList Links;      // links to nothing made before the search
    const char *Chosen;     // --preferences-folder, "" when none
    const char *Working;    // the working folder
    const char *Config;     // XDG_CONFIG_HOME; "" unset; a relative text is used as it is
    const char *Path;       // the file found: relative to the root, or "lupref.ini" bare
    const char *MakeFolder; // "" when nothing is made
};

// The rules apply in this order: a chosen folder, a file in the working folder, a file in the
// configuration folder, a file in the home folder, and last the configuration folder as the place
// for a new file. The cases with several files pin that order: with files in both work and
// cfg/lunaro, the working folder's bare name is expected.
const FindCase FindCases[] = {
    {"FromTheMenuTheConfigurationFolder",
     {},
     {},
     "",
     "home",
     "",
     "home/.config/lunaro/lupref.ini",
     "home/.config/lunaro"},
    {"XdgConfigHomeIsFollowed", {}, {}, "", "home", "cfg", "cfg/lunaro/lupref.ini", "cfg/lunaro"},
    {"ARelativeXdgConfigHomeIsIgnored",
     {},
     {},
     "",
     "home",
     "relative/cfg",
     "home/.config/lunaro/lupref.ini",
     "home/.config/lunaro"},
    {"AnExistingConfigurationFile",
     {"cfg/lunaro/lupref.ini", "home/lupref.ini"},
     {},
     "",
     "work",
     "cfg",
     "cfg/lunaro/lupref.ini",
     "cfg/lunaro"},
    {"TheWorkingFoldersFile",
     {"work/lupref.ini", "cfg/lunaro/lupref.ini"},
     {},
     "",
     "work",
     "cfg",
     "lupref.ini",
     ""},
    {"AnEarlierVersionsFileInTheHomeFolderFromTheMenu",
     {"home/lupref.ini"},
     {},
     "",
     "home",
     "cfg",
     "lupref.ini",
     ""},
    {"AnEarlierVersionsFileInTheHomeFolderFromElsewhere",
     {"home/lupref.ini"},
     {},
     "",
     "work",
     "cfg",
     "home/lupref.ini",
     ""},
    {"ALinkToNothingInTheWorkingFolderIsItsFile",
     {"cfg/lunaro/lupref.ini"},
     {"work/lupref.ini"},
     "",
     "work",
     "cfg",
     "lupref.ini",
     ""},
    {"AChosenFolderWinsOverAll",
     {"work/lupref.ini", "cfg/lunaro/lupref.ini", "home/lupref.ini"},
     {},
     "mine",
     "work",
     "cfg",
     "mine/lupref.ini",
     ""},
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// FindCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FindCase &C, std::ostream *Os) {
    *Os << C.Name;
}

class FindPreferenceFileTest : public testing::TestWithParam<FindCase> {};

TEST_P(FindPreferenceFileTest, FindsTheFileOfTheFirstRuleThatApplies) {
    const FindCase &C = GetParam();
    QTemporaryDir Root;
    ASSERT_TRUE(Root.isValid());
    const QDir R(Root.path());
    // Only these two folders exist in each case. cfg appears only when a case puts a file in it,
    // and mine never does, so the search has to name folders that are not there yet.
    for (const char *Folder : {"home", "work"})
        ASSERT_TRUE(R.mkpath(Folder));
    for (const QString &F : C.Files) {
        // Opening a file for writing does not make its parent folders, so they come first. The
        // file stays empty, which is enough for a search by place, and is closed when File goes
        // out of scope.
        ASSERT_TRUE(R.mkpath(QFileInfo(F).path()));
        QFile File(R.filePath(F));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    }
    // The target is never made, so QFileInfo::exists() would be false for such a link. The search
    // must still stop at it instead of going on to cfg/lunaro.
    for (const QString &L : C.Links)
        ASSERT_TRUE(QFile::link(R.filePath("nothing"), R.filePath(L)));
    const QString Config = QString::fromLatin1(C.Config);
    // A relative configuration folder is passed unchanged, because joining it to the root would
    // make it absolute and hide the rule under test: "cfg" becomes a path below the root,
    // "relative/cfg" stays as it is.
    const TPreferenceSearch Search{
        *C.Chosen ? R.filePath(C.Chosen) : QString(), R.filePath(C.Working), R.filePath("home"),
        Config.isEmpty() || Config.startsWith("relative") ? Config : R.filePath(Config)};
    const TPreferenceFile Found = FindPreferenceFile(Search);
    const QString Path = QString::fromLatin1(C.Path);
    // The bare name means the file is reached through the working folder. A file in the home
    // folder is therefore expected bare when home is the working folder, and with its full path
    // when work is.
    EXPECT_EQ(Found.Path, Path == QLatin1String("lupref.ini") ? Path : R.filePath(Path));
    EXPECT_EQ(Found.MakeFolder, *C.MakeFolder ? R.filePath(C.MakeFolder) : QString());
}

// The case names become parts of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, FindPreferenceFileTest, testing::ValuesIn(FindCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

TEST(FindPreferenceFile, WithoutAHomeFolderTheWorkingFoldersFile) {
    QTemporaryDir Work;
    ASSERT_TRUE(Work.isValid());
    // A relative home counts as no home at all. With no chosen folder and no XDG_CONFIG_HOME
    // either, only the working folder is left, although it holds no file yet.
    for (const char *Home : {"", "relative"}) {
        const TPreferenceFile Found = FindPreferenceFile({QString(), Work.path(), Home, QString()});
        EXPECT_EQ(Found.Path, QStringLiteral("lupref.ini")) << Home;
        EXPECT_TRUE(Found.MakeFolder.isEmpty()) << Home;
    }
}

TEST(MakePrivateFolder, MakesTheMissingFoldersForTheUserOnlyAndSaysWhyItCannot) {
    QTemporaryDir Root;
    ASSERT_TRUE(Root.isValid());
    const QDir R(Root.path());
    ASSERT_TRUE(R.mkpath("home"));
    // Under this mask an ordinary mkdir with mode 0777 gives 0755, so finding 0700 below shows
    // that MakePrivateFolder narrows the rights itself. The mask belongs to the whole process and
    // is put back right after the call; the check between is an EXPECT so that a failure cannot
    // skip that.
    const mode_t Before = ::umask(022);
    EXPECT_EQ(MakePrivateFolder(R.filePath("home/.config/lunaro")), QString());
    ::umask(Before);
    // Both levels were missing, and the outer one must be as private as the inner one.
    for (const char *Folder : {"home/.config", "home/.config/lunaro"}) {
        struct stat Status;
        ASSERT_EQ(::stat(QFile::encodeName(R.filePath(Folder)).constData(), &Status), 0) << Folder;
        EXPECT_TRUE(S_ISDIR(Status.st_mode)) << Folder;
        // The mask drops the file type bits, which st_mode also holds.
        EXPECT_EQ(Status.st_mode & 0777, 0700u) << Folder;
    }
    // Made already: nothing to do.
    EXPECT_EQ(MakePrivateFolder(R.filePath("home/.config/lunaro")), QString());
    // A file where a folder should be.
    QFile Blocking(R.filePath("home/file"));
    ASSERT_TRUE(Blocking.open(QIODevice::WriteOnly));
    // The cause must name the path that blocks, home/file, and not the folder asked for. The
    // system's wording after the colon is not compared.
    const QString Cause = MakePrivateFolder(R.filePath("home/file/lunaro"));
    EXPECT_TRUE(Cause.startsWith(R.filePath("home/file") + ": ")) << Cause.toStdString();
}

struct LineCase {
    const char *Name;
    QStringList Arguments;
    bool Help;
    bool Version;
    const char *Folder;
    bool Error;
};

// Options meant for Qt must cause no error and must not hide a later option of the program. An
// empty folder after the equals sign is as wrong as a missing one.
const LineCase LineCases[] = {
    {"Nothing", {}, false, false, "", false},
    {"FolderAsTheNextArgument", {"--preferences-folder", "/tmp/x"}, false, false, "/tmp/x", false},
    {"FolderAfterAnEqualsSign", {"--preferences-folder=/tmp/x"}, false, false, "/tmp/x", false},
    {"QtsOptionsAreLeftToQt",
     {"-platform", "offscreen", "--preferences-folder", "d"},
     false,
     false,
     "d",
     false},
    {"FolderMissing", {"--preferences-folder"}, false, false, "", true},
    {"FolderEmpty", {"--preferences-folder="}, false, false, "", true},
    {"ShortHelp", {"-h"}, true, false, "", false},
    {"LongHelp", {"--help"}, true, false, "", false},
    {"Version", {"--version"}, false, true, "", false},
};

void PrintTo(const LineCase &C, std::ostream *Os) {
    *Os << C.Name;
}

class CommandLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTest, ReadsTheProgramsOptions) {
    const LineCase &C = GetParam();
    const TCommandLine Line = ParseCommandLine(C.Arguments);
    EXPECT_EQ(Line.Help, C.Help);
    EXPECT_EQ(Line.Version, C.Version);
    EXPECT_EQ(Line.PreferencesFolder, QString::fromLatin1(C.Folder));
    // Only the presence of an error text is checked here; the wording is checked below on the
    // running program.
    EXPECT_EQ(!Line.Error.isEmpty(), C.Error) << Line.Error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineTest, testing::ValuesIn(LineCases),
                         [](const auto &Info) { return std::string(Info.param.Name); });

// The program itself answers --help, --version and a wrong option without a display.
TEST(CommandLine, TheProgramAnswersHelpVersionAndAWrongOptionWithoutADisplay) {
    struct Case {
        QStringList Arguments;
        int Exit;
        const char *Out; // the start of standard output
        const char *Err; // in standard error
    };
    // An empty Out or Err means that the stream must stay empty, so help goes to standard output
    // alone and an error to standard error alone.
    const Case Cases[] = {
        {{"--help"}, 0, "Usage: lunaro [--preferences-folder FOLDER]\n", ""},
        {{"-h"}, 0, "Usage: lunaro", ""},
        {{"--version"}, 0, "Lunaro 2.0, version 2.0.0\n", ""},
        {{"--preferences-folder"}, 2, "", "lunaro: --preferences-folder needs a folder\n"},
    };
    for (const Case &C : Cases) {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a test run may set it to offscreen, and then a program that
        // opened its window system before reading the options would pass unnoticed.
        for (const char *Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            Env.remove(QString::fromLatin1(Name));
        QProcess Program;
        Program.setProcessEnvironment(Env);
        Program.start(QStringLiteral(LUNARO_PROGRAM), C.Arguments);
        // This is false when the program cannot start or runs longer than 60 seconds. Stopping
        // here keeps the checks below from judging an exit code that does not exist.
        ASSERT_TRUE(Program.waitForFinished(60000)) << C.Arguments.join(' ').toStdString();
        const QString Out = QString::fromLocal8Bit(Program.readAllStandardOutput());
        const QString Err = QString::fromLocal8Bit(Program.readAllStandardError());
        EXPECT_EQ(Program.exitCode(), C.Exit) << C.Arguments.join(' ').toStdString();
        if (*C.Out) {
            EXPECT_TRUE(Out.startsWith(QString::fromLatin1(C.Out))) << Out.toStdString();
        } else {
            EXPECT_TRUE(Out.isEmpty()) << Out.toStdString();
        }
        if (*C.Err) {
            EXPECT_TRUE(Err.contains(QString::fromLatin1(C.Err))) << Err.toStdString();
        } else {
            EXPECT_TRUE(Err.isEmpty()) << Err.toStdString();
        }
    }
}
} // namespace
