// Preloaded into the program on Wayland: once the file named by LUNARO_TEST_HOLD_FRAME exists, the
// next answer of the compositor to a frame of the program, as Qt's Wayland thread handles it,
// removes the file and, when LUNARO_TEST_HOLD_FRAME_SIGNAL is "TERM", sends the program SIGTERM.
// That thread then holds the answer until the main thread has freed the same callback (or 800 ms
// have passed), and the main thread, having freed it, waits for the answer to run to its end: a
// program that frees it twice aborts as it does when the threads meet by chance.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

struct wl_proxy;

namespace {
pthread_mutex_t Lock = PTHREAD_MUTEX_INITIALIZER;
pthread_cond_t Freed = PTHREAD_COND_INITIALIZER;
wl_proxy *Answering = nullptr; // the callback whose answer is held
bool FreedMeanwhile = false;

bool OnQtsWaylandThread() {
    char Thread[16] = "";
    pthread_getname_np(pthread_self(), Thread, sizeof Thread);
    // Qt names it "WaylandEventThread"; the system keeps 15 characters.
    return std::strcmp(Thread, "WaylandEventThr") == 0;
}
} // namespace

extern "C" __attribute__((visibility("default"))) void wl_proxy_destroy(wl_proxy *Proxy) {
    using TDestroy = void (*)(wl_proxy *);
    using TClass = const char *(*)(wl_proxy *);
    // Qt's platform plugin loads the library without making it global: found by its handle.
    static void *const Library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    static const auto Real = reinterpret_cast<TDestroy>(dlsym(Library, "wl_proxy_destroy"));
    static const auto Class = reinterpret_cast<TClass>(dlsym(Library, "wl_proxy_get_class"));
    static const char *const Arm = std::getenv("LUNARO_TEST_HOLD_FRAME");
    static const char *const Signal = std::getenv("LUNARO_TEST_HOLD_FRAME_SIGNAL");

    if (Arm && OnQtsWaylandThread() && std::strcmp(Class(Proxy), "wl_callback") == 0 &&
        unlink(Arm) == 0) {
        pthread_mutex_lock(&Lock);
        Answering = Proxy;
        if (Signal && std::strcmp(Signal, "TERM") == 0)
            kill(getpid(), SIGTERM);
        timespec Until{};
        clock_gettime(CLOCK_REALTIME, &Until);
        Until.tv_nsec += 800 * 1000 * 1000;
        Until.tv_sec += Until.tv_nsec / 1000000000;
        Until.tv_nsec %= 1000000000;
        int Result = 0;
        while (!FreedMeanwhile && Result != ETIMEDOUT)
            Result = pthread_cond_timedwait(&Freed, &Lock, &Until);
        Answering = nullptr;
        pthread_mutex_unlock(&Lock);
        Real(Proxy);
        return;
    }
    pthread_mutex_lock(&Lock);
    const bool Held = Proxy == Answering;
    pthread_mutex_unlock(&Lock);
    Real(Proxy);
    if (Held) {
        pthread_mutex_lock(&Lock);
        FreedMeanwhile = true;
        pthread_cond_signal(&Freed);
        pthread_mutex_unlock(&Lock);
        usleep(300 * 1000); // the answer runs to its end meanwhile
    }
}
