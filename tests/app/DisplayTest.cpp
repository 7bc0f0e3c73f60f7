// The program started where it cannot open a window: one line on stderr saying so, exit code 1,
// no crash.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// An X display number that no server here listens on.
QString FreeDisplay() {
    // Either file marks a number as taken, so both must be absent: if only the lock file of 917
    // exists, the answer is ":918".
    for (int N = 917;; ++N)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(N)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(N)))
            return QStringLiteral(":%1").arg(N);
}

struct TDisplayCase {
    // Becomes the end of the test's name, where googletest accepts only letters, digits and
    // underscores, and no duplicates.
    const char *Name;
    QString Display;       // DISPLAY, or empty for none
    QString Platform;      // QT_QPA_PLATFORM, or empty for none
    QStringList Arguments; // given to the program
    QString Says;          // in the line on stderr
};

// googletest finds this through the argument's namespace and prints the case by name in its
// messages instead of as raw bytes.
void PrintTo(const TDisplayCase &C, std::ostream *Out) {
    *Out << C.Name;
}

class NoDisplayTest : public testing::TestWithParam<TDisplayCase> {};

TEST_P(NoDisplayTest, OneLineOnStandardErrorAndExitCodeOne) {
    const TDisplayCase &C = GetParam();
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // The inherited settings go first; otherwise a desktop's own display would let the program
    // open its window. The case then puts back only what it sets itself.
    for (const char *Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Env.remove(QString::fromLatin1(Name));
    if (!C.Display.isEmpty())
        Env.insert(QStringLiteral("DISPLAY"), C.Display);
    if (!C.Platform.isEmpty())
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), C.Platform);
    QProcess Program;
    Program.setProcessEnvironment(Env);
    Program.start(QStringLiteral(LUNARO_PROGRAM), C.Arguments);
    ASSERT_TRUE(Program.waitForStarted(10000)) << Program.errorString().toStdString();
    // A program that did open a window would run on, so it is killed and waited for before FAIL
    // leaves the test and destroys the QProcess.
    if (!Program.waitForFinished(60000)) {
        Program.kill();
        Program.waitForFinished();
        FAIL() << "the program kept running";
    }
    const QString Err = QString::fromLocal8Bit(Program.readAllStandardError());
    // The exit code below means something only after a normal exit; a crash shows up here.
    EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program.exitCode(), 1);
    // One newline, and that at the very end, makes exactly one line: "a\nb" passes this count but
    // fails the next check.
    EXPECT_EQ(Err.count(QLatin1Char('\n')), 1) << Err.toStdString();
    EXPECT_TRUE(Err.endsWith(QLatin1Char('\n'))) << Err.toStdString();
    EXPECT_TRUE(Err.startsWith(QStringLiteral("lunaro: "))) << Err.toStdString();
    EXPECT_TRUE(Err.contains(C.Says)) << Err.toStdString();
    EXPECT_TRUE(Program.readAllStandardOutput().isEmpty());
}

// Chosen once, so that the display given to the program and the one expected in its message carry
// the same number.
const QString Unopened = FreeDisplay();

// The unknown platform comes once through the environment and once as an argument; both must give
// the same message.
INSTANTIATE_TEST_SUITE_P(
    Starts, NoDisplayTest,
    testing::Values(
        TDisplayCase{"NoDisplayAtAll", {}, {}, {}, QStringLiteral("no display")},
        TDisplayCase{"XDisplayWithoutServer",
                     Unopened,
                     {},
                     {},
                     QStringLiteral("cannot open the display \"%1\"").arg(Unopened)},
        TDisplayCase{"PlatformThatDoesNotExist",
                     {},
                     QStringLiteral("nosuchplatform"),
                     {},
                     QStringLiteral("cannot open the display platform \"nosuchplatform\"")},
        TDisplayCase{"PlatformArgumentThatDoesNotExist",
                     {},
                     {},
                     {QStringLiteral("-platform"), QStringLiteral("nosuchplatform")},
                     QStringLiteral("cannot open the display platform \"nosuchplatform\"")}),
    [](const testing::TestParamInfo<TDisplayCase> &Info) { return std::string(Info.param.Name); });
} // namespace
