#include "platform/Memory.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QResource>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {
// The stretches of memory that hold the stored files, whole pages, neighbours joined: found
// once, as the files registered by then.
const std::vector<std::pair<uintptr_t, uintptr_t>> &StoredStretches() {
    static const std::vector<std::pair<uintptr_t, uintptr_t>> Stretches = [] {
        const auto Page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
        std::vector<std::pair<uintptr_t, uintptr_t>> Files;
        QDirIterator It(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
        while (It.hasNext()) {
            const QResource Stored(It.next());
            if (!Stored.data() || Stored.size() <= 0)
                continue;
            const auto Start = reinterpret_cast<uintptr_t>(Stored.data());
            Files.emplace_back(Start / Page * Page,
                               (Start + static_cast<uintptr_t>(Stored.size()) + Page - 1) / Page *
                                   Page);
        }
        std::sort(Files.begin(), Files.end());
        std::vector<std::pair<uintptr_t, uintptr_t>> Joined;
        for (const auto &F : Files) {
            if (!Joined.empty() && F.first <= Joined.back().second)
                Joined.back().second = std::max(Joined.back().second, F.second);
            else
                Joined.push_back(F);
        }
        return Joined;
    }();
    return Stretches;
}
} // namespace

void ReleaseStoredPages(const void *Data, size_t Size) {
#ifdef __linux__
    if (!Data || Size == 0)
        return;
    const auto Page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto Start = reinterpret_cast<uintptr_t>(Data) / Page * Page;
    const auto End = reinterpret_cast<uintptr_t>(Data) + Size;
    madvise(reinterpret_cast<void *>(Start), End - Start, MADV_DONTNEED);
#else
    Q_UNUSED(Data);
    Q_UNUSED(Size);
#endif
}

void ReleaseUnusedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
#ifdef __linux__
    // Reading a file maps the pages beside it along with its own, which the release of the file's
    // own pages does not reach.
    for (const auto &[Start, End] : StoredStretches())
        madvise(reinterpret_cast<void *>(Start), End - Start, MADV_DONTNEED);
#endif
}

void ReleaseUnusedMemorySoon() {
    QCoreApplication *App = QCoreApplication::instance();
    if (!App) {
        ReleaseUnusedMemory();
        return;
    }
    // Long enough to outlast the steps of an animation, short enough to follow it closely.
    constexpr int QuietMs = 500;
    static QTimer *Timer = nullptr;
    if (!Timer) {
        Timer = new QTimer(App);
        Timer->setSingleShot(true);
        Timer->setInterval(QuietMs);
        QObject::connect(Timer, &QTimer::timeout, [] { ReleaseUnusedMemory(); });
        QObject::connect(Timer, &QObject::destroyed, [] { Timer = nullptr; });
    }
    Timer->start();
}
