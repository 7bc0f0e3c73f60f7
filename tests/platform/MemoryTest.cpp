// Handing memory back: the pages of the stored files leave the process and read back the same.
#include "platform/Memory.h"

#include <QByteArray>
#include <QResource>
#include <QTest>
#include <gtest/gtest.h>

#ifdef __linux__
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace {
// How many of the pages that hold Size bytes from Data are in the process's memory now: bit 63
// of each page's entry in /proc/self/pagemap; -1 where that cannot be read.
int ResidentPages(const uchar *Data, qint64 Size) {
    const auto Page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t First = reinterpret_cast<uintptr_t>(Data) / Page;
    const uintptr_t Last = (reinterpret_cast<uintptr_t>(Data) + Size - 1) / Page;
    const int Fd = open("/proc/self/pagemap", O_RDONLY);
    if (Fd < 0)
        return -1;
    int Count = 0;
    for (uintptr_t P = First; P <= Last; ++P) {
        uint64_t Entry = 0;
        if (pread(Fd, &Entry, sizeof Entry, static_cast<off_t>(P * sizeof Entry)) != sizeof Entry) {
            Count = -1;
            break;
        }
        Count += static_cast<int>(Entry >> 63);
    }
    close(Fd);
    return Count;
}

QByteArray Bytes(const QResource &Stored) {
    return QByteArray(reinterpret_cast<const char *>(Stored.data()), Stored.size());
}
} // namespace

TEST(Memory, StoredFilesLeaveMemoryOnReleaseAndReadBackTheSame) {
    const QResource Stored(QStringLiteral(":/background.bmp"));
    ASSERT_TRUE(Stored.isValid());
    ASSERT_EQ(Stored.compressionAlgorithm(), QResource::NoCompression);
    const QByteArray Read = Bytes(Stored);
    ASSERT_GT(ResidentPages(Stored.data(), Stored.size()), 0);
    ReleaseUnusedMemory();
    EXPECT_EQ(ResidentPages(Stored.data(), Stored.size()), 0);
    EXPECT_EQ(Bytes(Stored), Read);
}

// The release waits until no call has come for a moment: a call before then postpones it.
TEST(Memory, ReleaseSoonComesOnceCallsHaveStopped) {
    const QResource Stored(QStringLiteral(":/background.bmp"));
    ASSERT_TRUE(Stored.isValid());
    const QByteArray Read = Bytes(Stored);
    ReleaseUnusedMemorySoon();
    for (int Step = 0; Step < 4; ++Step) {
        QTest::qWait(100);
        EXPECT_GT(ResidentPages(Stored.data(), Stored.size()), 0) << Step;
        ReleaseUnusedMemorySoon();
    }
    bool Released = false;
    for (int Wait = 0; Wait < 100 && !Released; ++Wait) {
        QTest::qWait(50);
        Released = ResidentPages(Stored.data(), Stored.size()) == 0;
    }
    EXPECT_TRUE(Released);
    EXPECT_EQ(Bytes(Stored), Read);
}
#endif
