// One copy per user: the first claim holds the lock and answers later ones, which learn that the
// running copy showed itself; what a killed copy leaves behind stops nobody; the runtime directory
// is one nobody else may enter. Later starts are other threads here, each with its own lock file
// description, as another process has.
#include "platform/SingleInstance.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int WaitMs = 10000;

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }

    // A later start's claim, on a thread of its own while this thread runs the event loop.
    TSingleInstance::TClaim ClaimFromAnotherStart(int AnswerTimeout = 3000) {
        TSingleInstance Later(Dir.path(), "lunaro");
        Later.AnswerTimeout = AnswerTimeout;
        std::future<TSingleInstance::TClaim> Claim =
            std::async(std::launch::async, [&Later] { return Later.Claim(); });
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return Claim.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
            WaitMs))
            << "the later start hangs";
        return Claim.get();
    }

    // A socket file that nobody listens on any more, as a killed copy leaves it.
    void LeaveDeadSocket() const {
        const QByteArray Path = QFile::encodeName(Dir.filePath("lunaro.socket"));
        const int S = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(S, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        std::memcpy(Address.sun_path, Path.constData(), static_cast<size_t>(Path.size()));
        ASSERT_EQ(bind(S, reinterpret_cast<const sockaddr *>(&Address), sizeof Address), 0);
        ASSERT_EQ(listen(S, 1), 0);
        close(S);
        ASSERT_TRUE(QFile::exists(Dir.filePath("lunaro.socket")));
    }

    // A connection to the running copy's socket, made without waiting; -1 when the copy's listen
    // queue is full.
    int ConnectNow() const {
        const QByteArray Path = QFile::encodeName(Dir.filePath("lunaro.socket"));
        const int S = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        std::memcpy(Address.sun_path, Path.constData(), static_cast<size_t>(Path.size()));
        if (S >= 0 &&
            connect(S, reinterpret_cast<const sockaddr *>(&Address), sizeof Address) != 0) {
            close(S);
            return -1;
        }
        return S;
    }

    QTemporaryDir Dir;
};

// Whether the copy has closed its end of the connection.
bool ClosedByTheCopy(int Socket) {
    char C = 0;
    return recv(Socket, &C, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

int OpenDescriptors() {
    return static_cast<int>(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size());
}

TEST_F(SingleInstanceTest, ALaterStartIsAnsweredAfterTheRunningCopyShowedItself) {
    TSingleInstance First(Dir.path(), "lunaro");
    ASSERT_EQ(First.Claim(), TSingleInstance::ciFirst);
    QList<QObject *> Senders;
    First.Serve([&](QObject *Sender) { Senders << Sender; });

    EXPECT_EQ(ClaimFromAnotherStart(), TSingleInstance::ciAnswered);
    EXPECT_EQ(Senders, QList<QObject *>{&First});
    // And every later start, not only the first of them.
    EXPECT_EQ(ClaimFromAnotherStart(), TSingleInstance::ciAnswered);
    EXPECT_EQ(Senders.size(), 2);
}

TEST_F(SingleInstanceTest, ACopyThatDoesNotAnswerIsReportedAndNotReplaced) {
    TSingleInstance First(Dir.path(), "lunaro");
    ASSERT_EQ(First.Claim(), TSingleInstance::ciFirst);
    // It holds the lock but never serves: busy, or stopped.
    EXPECT_EQ(ClaimFromAnotherStart(300), TSingleInstance::ciNoAnswer);
    // Answering from now on, it gets the next one.
    bool Shown = false;
    First.Serve([&](QObject *) { Shown = true; });
    EXPECT_EQ(ClaimFromAnotherStart(), TSingleInstance::ciAnswered);
    EXPECT_TRUE(Shown);
}

TEST_F(SingleInstanceTest, ALaterStartDoesNotWaitForACopyWhoseListenQueueIsFull) {
    // The copy holds the lock but accepts nothing (it is stopped), and connections that send
    // nothing fill its listen queue.
    auto First = std::make_unique<TSingleInstance>(Dir.path(), "lunaro");
    ASSERT_EQ(First->Claim(), TSingleInstance::ciFirst);
    std::vector<int> Idle;
    for (int S; Idle.size() < 64 && (S = ConnectNow()) >= 0;)
        Idle.push_back(S);
    ASSERT_LT(Idle.size(), 64u) << "the listen queue does not fill";

    TSingleInstance Later(Dir.path(), "lunaro");
    Later.AnswerTimeout = 500;
    std::future<TSingleInstance::TClaim> Claim =
        std::async(std::launch::async, [&Later] { return Later.Claim(); });
    const bool Ended =
        Claim.wait_for(std::chrono::milliseconds(WaitMs)) == std::future_status::ready;
    if (!Ended)
        First.reset(); // its socket closes, which frees a start that waits in connect()
    EXPECT_TRUE(Ended) << "the later start waits for ever";
    EXPECT_EQ(Claim.get(), TSingleInstance::ciNoAnswer);
    for (int S : Idle)
        close(S);
}

TEST_F(SingleInstanceTest, ConnectionsThatSendNothingAreDroppedAndOnlyAFewAreKeptAtOnce) {
    TSingleInstance First(Dir.path(), "lunaro");
    ASSERT_EQ(First.Claim(), TSingleInstance::ciFirst);
    First.Serve([](QObject *) {});
    const int Before = OpenDescriptors();
    // Twelve of them, given the time to get past the listen queue.
    std::vector<int> Idle;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (const int S = ConnectNow(); S >= 0)
                Idle.push_back(S);
            return Idle.size() == 12;
        },
        WaitMs));
    QTest::qWait(300);
    // Descriptors beyond the test's own connections are the ones the copy keeps open.
    EXPECT_LE(OpenDescriptors() - Before - static_cast<int>(Idle.size()), 4)
        << "the copy keeps every idle connection";
    // Each is dropped after a short time, the ones that waited in the queue too.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::all_of(Idle.begin(), Idle.end(), ClosedByTheCopy); }, 3 * WaitMs));
    for (int S : Idle)
        close(S);
    // And the copy still answers.
    EXPECT_EQ(ClaimFromAnotherStart(), TSingleInstance::ciAnswered);
}

TEST_F(SingleInstanceTest, AtTheDescriptorLimitTheCopyPausesInsteadOfSpinningAndAnswersLater) {
    TSingleInstance First(Dir.path(), "lunaro");
    ASSERT_EQ(First.Claim(), TSingleInstance::ciFirst);
    bool Shown = false;
    First.Serve([&](QObject *) { Shown = true; });
    // Once answered normally and the event loop run once, before descriptors run out: the
    // sanitizers' first look at a type needs descriptors of their own.
    EXPECT_EQ(ClaimFromAnotherStart(), TSingleInstance::ciAnswered);
    Shown = false;
    QEventLoop Loop;
    QTimer::singleShot(0, &Loop, &QEventLoop::quit);
    Loop.exec();
    const int Client = ConnectNow();
    ASSERT_GE(Client, 0);
    ASSERT_EQ(send(Client, "show\n", 5, MSG_NOSIGNAL), 5);

    // No descriptor left for the copy to accept the connection with.
    rlimit Old{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &Old), 0);
    const int Free = dup(0); // the lowest free descriptor: none below it is left to take
    ASSERT_GE(Free, 0);
    close(Free);
    rlimit Low = Old;
    Low.rlim_cur = static_cast<rlim_t>(Free);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &Low), 0);

    // Half a second of the event loop: a copy that tries to accept again at once wakes up
    // thousands of times.
    int WakeUps = 0;
    auto Counter = QObject::connect(QAbstractEventDispatcher::instance(),
                                    &QAbstractEventDispatcher::awake, [&] { ++WakeUps; });
    QTimer::singleShot(500, &Loop, &QEventLoop::quit);
    Loop.exec();
    QObject::disconnect(Counter);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &Old), 0);
    EXPECT_LT(WakeUps, 50) << "the copy spins while it cannot accept";
    EXPECT_FALSE(Shown);

    // With descriptors free again it answers the waiting start.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown; }, WaitMs));
    pollfd P{Client, POLLIN, 0};
    EXPECT_EQ(poll(&P, 1, WaitMs), 1);
    char Reply[16] = {};
    EXPECT_EQ(read(Client, Reply, sizeof Reply), 6);
    EXPECT_STREQ(Reply, "shown\n");
    close(Client);
}

TEST_F(SingleInstanceTest, WhatAKilledCopyLeftBehindStopsNoStart) {
    // The lock file and a socket nobody listens on stay after a copy is killed; the kernel has
    // dropped the lock itself.
    QFile Lock(Dir.filePath("lunaro.lock"));
    ASSERT_TRUE(Lock.open(QIODevice::WriteOnly));
    Lock.close();
    LeaveDeadSocket();

    TSingleInstance Next(Dir.path(), "lunaro");
    ASSERT_EQ(Next.Claim(), TSingleInstance::ciFirst);
    bool Shown = false;
    Next.Serve([&](QObject *) { Shown = true; });
    EXPECT_EQ(ClaimFromAnotherStart(), TSingleInstance::ciAnswered);
    EXPECT_TRUE(Shown);
}

TEST_F(SingleInstanceTest, ACopyThatEndsWithoutAnsweringLeavesTheLockToTheLaterStart) {
    // A copy that holds the lock and listens, and ends as a later start asks it (it failed to
    // start, or was closed): the later start becomes the one copy.
    const int Lock =
        open(QFile::encodeName(Dir.filePath("lunaro.lock")).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(Lock, 0);
    ASSERT_EQ(flock(Lock, LOCK_EX | LOCK_NB), 0);
    const QByteArray Path = QFile::encodeName(Dir.filePath("lunaro.socket"));
    const int Listen = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::memcpy(Address.sun_path, Path.constData(), static_cast<size_t>(Path.size()));
    ASSERT_EQ(bind(Listen, reinterpret_cast<const sockaddr *>(&Address), sizeof Address), 0);
    ASSERT_EQ(listen(Listen, 1), 0);

    TSingleInstance Later(Dir.path(), "lunaro");
    std::future<TSingleInstance::TClaim> Claim =
        std::async(std::launch::async, [&Later] { return Later.Claim(); });
    pollfd P{Listen, POLLIN, 0};
    ASSERT_EQ(poll(&P, 1, WaitMs), 1) << "the later start does not ask";
    const int Connection = accept(Listen, nullptr, nullptr);
    ASSERT_GE(Connection, 0);
    char Request[16] = {};
    EXPECT_EQ(read(Connection, Request, sizeof Request), 5);
    EXPECT_STREQ(Request, "show\n");
    close(Connection);
    close(Listen);
    close(Lock);

    ASSERT_EQ(Claim.wait_for(std::chrono::milliseconds(WaitMs)), std::future_status::ready);
    EXPECT_EQ(Claim.get(), TSingleInstance::ciFirst);
    bool Shown = false;
    Later.Serve([&](QObject *) { Shown = true; });
    EXPECT_EQ(ClaimFromAnotherStart(), TSingleInstance::ciAnswered);
    EXPECT_TRUE(Shown);
}

TEST_F(SingleInstanceTest, TheLockGoesWithTheCopyThatHeldIt) {
    auto First = std::make_unique<TSingleInstance>(Dir.path(), "lunaro");
    ASSERT_EQ(First->Claim(), TSingleInstance::ciFirst);
    First.reset();
    TSingleInstance Next(Dir.path(), "lunaro");
    EXPECT_EQ(Next.Claim(), TSingleInstance::ciFirst);
}

TEST_F(SingleInstanceTest, CopiesUnderDifferentNamesOrDirectoriesDoNotMeet) {
    TSingleInstance First(Dir.path(), "lunaro");
    ASSERT_EQ(First.Claim(), TSingleInstance::ciFirst);
    TSingleInstance OtherName(Dir.path(), "other");
    EXPECT_EQ(OtherName.Claim(), TSingleInstance::ciFirst);
    QTemporaryDir OtherDir;
    TSingleInstance Elsewhere(OtherDir.path(), "lunaro");
    EXPECT_EQ(Elsewhere.Claim(), TSingleInstance::ciFirst);
}

TEST_F(SingleInstanceTest, WithoutAPlaceForTheLockTheProgramRunsAlone) {
    struct TCase {
        const char *What;
        QString Directory;
        bool Make; // whether the directory is there
    };
    const TCase Cases[] = {
        {"no directory", QString(), false},
        {"a directory that does not exist", Dir.filePath("missing"), false},
        // The socket's path must fit the socket address.
        {"a path too long for a socket", Dir.filePath(QString(120, QLatin1Char('d'))), true},
    };
    for (const TCase &C : Cases) {
        if (C.Make) {
            ASSERT_TRUE(QDir().mkpath(C.Directory)) << C.What;
        }
        TSingleInstance Instance(C.Directory, "lunaro");
        EXPECT_EQ(Instance.Claim(), TSingleInstance::ciUnavailable) << C.What;
    }
}

// XDG_RUNTIME_DIR is taken only when it is the user's own directory that nobody else may enter;
// otherwise a private directory in the temporary directory serves.
class RuntimeDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Root.isValid());
        SavedRuntime = qgetenv("XDG_RUNTIME_DIR");
        SavedTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(Root.filePath("tmp")));
        ASSERT_TRUE(QDir().mkpath(Root.filePath("tmp")));
    }
    void TearDown() override {
        Restore("XDG_RUNTIME_DIR", SavedRuntime);
        Restore("TMPDIR", SavedTmp);
    }
    static void Restore(const char *Name, const QByteArray &Value) {
        if (Value.isNull())
            qunsetenv(Name);
        else
            qputenv(Name, Value);
    }
    QString Fallback() const { return Root.filePath("tmp/lunaro-" + QString::number(getuid())); }

    QTemporaryDir Root;
    QByteArray SavedRuntime;
    QByteArray SavedTmp;
};

TEST_F(RuntimeDirectoryTest, OnlyAPrivateDirectoryOfTheUserIsTaken) {
    const QString Private = Root.filePath("private");
    const QString Open = Root.filePath("open");
    const QString Link = Root.filePath("link");
    ASSERT_TRUE(QDir().mkpath(Private));
    ASSERT_TRUE(QDir().mkpath(Open));
    ASSERT_EQ(chmod(QFile::encodeName(Private).constData(), 0700), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Open).constData(), 0755), 0);
    ASSERT_TRUE(QFile::link(Private, Link));

    struct TCase {
        const char *What;
        QByteArray Runtime; // null: unset
        QString Expected;
    };
    const TCase Cases[] = {
        {"a private directory", QFile::encodeName(Private), Private},
        {"one others may enter", QFile::encodeName(Open), Fallback()},
        {"a link to a private directory", QFile::encodeName(Link), Fallback()},
        {"one that does not exist", QFile::encodeName(Root.filePath("none")), Fallback()},
        {"none set", QByteArray(), Fallback()},
    };
    for (const TCase &C : Cases) {
        Restore("XDG_RUNTIME_DIR", C.Runtime);
        EXPECT_EQ(TSingleInstance::UserRuntimeDirectory(), C.Expected) << C.What;
    }
    struct stat St {};
    ASSERT_EQ(stat(QFile::encodeName(Fallback()).constData(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0700u) << "the directory made in the temporary directory";
}

TEST_F(RuntimeDirectoryTest, AnOpenDirectoryInTheTemporaryDirectoryIsNotUsed) {
    // Made by someone else, or left open: a socket there could be anybody's.
    qunsetenv("XDG_RUNTIME_DIR");
    ASSERT_TRUE(QDir().mkpath(Fallback()));
    ASSERT_EQ(chmod(QFile::encodeName(Fallback()).constData(), 0777), 0);
    EXPECT_EQ(TSingleInstance::UserRuntimeDirectory(), QString());
}
} // namespace
