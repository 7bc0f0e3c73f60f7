// Starts a program on the X display and measures, from the fork, the time until the first
// drawing anywhere on the screen (the first damage of the root window, which the drawing into
// any window makes), and then the program's CPU time and peak memory when it has ended.
//
// usage: first_damage PROGRAM [ARGUMENTS...]
// prints "first-damage-ms N", "cpu-ms N" and "peak-rss-mib N"; exits with 1 when the program
// fails or ends without drawing.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
double MonotonicMs() {
    timespec Now{};
    clock_gettime(CLOCK_MONOTONIC, &Now);
    return Now.tv_sec * 1e3 + Now.tv_nsec / 1e6;
}

double Ms(const timeval &T) {
    return T.tv_sec * 1e3 + T.tv_usec / 1e3;
}
} // namespace

int main(int argc, char *argv[]) {
    if (argc < 2) {
        std::fputs("usage: first_damage PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    xcb_connection_t *X = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(X)) {
        std::fputs("first_damage: cannot open the display\n", stderr);
        return 1;
    }
    const xcb_query_extension_reply_t *Damage = xcb_get_extension_data(X, &xcb_damage_id);
    if (!Damage || !Damage->present) {
        std::fputs("first_damage: the display has no DAMAGE extension\n", stderr);
        return 1;
    }
    free(xcb_damage_query_version_reply(X, xcb_damage_query_version(X, 1, 1), nullptr));
    const xcb_window_t Root = xcb_setup_roots_iterator(xcb_get_setup(X)).data->root;
    const xcb_damage_damage_t Id = xcb_generate_id(X);
    // One event when the root window's damage becomes non-empty: the first drawing.
    xcb_damage_create(X, Id, Root, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    // The server reports a new damage object's drawable as damaged at once: that is repaired
    // and its event dropped, so that the next event is the first drawing. Round trips make sure
    // both happened before the program starts.
    free(xcb_get_input_focus_reply(X, xcb_get_input_focus(X), nullptr));
    xcb_damage_subtract(X, Id, XCB_NONE, XCB_NONE);
    free(xcb_get_input_focus_reply(X, xcb_get_input_focus(X), nullptr));
    while (xcb_generic_event_t *Event = xcb_poll_for_event(X))
        free(Event);

    const double Start = MonotonicMs();
    const pid_t Child = fork();
    if (Child < 0) {
        std::perror("first_damage: fork");
        return 1;
    }
    if (Child == 0) {
        close(xcb_get_file_descriptor(X));
        execvp(argv[1], argv + 1);
        std::perror("first_damage: exec");
        _exit(127);
    }

    double FirstDamage = -1;
    int Status = 0;
    rusage Usage{};
    bool Ended = false;
    while (!Ended) {
        while (xcb_generic_event_t *Event = xcb_poll_for_event(X)) {
            if (FirstDamage < 0 &&
                (Event->response_type & 0x7f) == Damage->first_event + XCB_DAMAGE_NOTIFY)
                FirstDamage = MonotonicMs() - Start;
            free(Event);
        }
        if (FirstDamage >= 0)
            break;
        pollfd Fd{xcb_get_file_descriptor(X), POLLIN, 0};
        poll(&Fd, 1, 10);
        const pid_t Done = wait4(Child, &Status, WNOHANG, &Usage);
        Ended = Done == Child;
    }
    if (!Ended && wait4(Child, &Status, 0, &Usage) != Child) {
        std::perror("first_damage: wait");
        return 1;
    }
    xcb_disconnect(X);
    if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0) {
        std::fprintf(stderr, "first_damage: %s ended with status %d\n", argv[1], Status);
        return 1;
    }
    if (FirstDamage < 0) {
        std::fprintf(stderr, "first_damage: %s drew nothing\n", argv[1]);
        return 1;
    }
    std::printf("first-damage-ms %.3f\ncpu-ms %.3f\npeak-rss-mib %.2f\n", FirstDamage,
                Ms(Usage.ru_utime) + Ms(Usage.ru_stime), Usage.ru_maxrss / 1024.0);
    return 0;
}
