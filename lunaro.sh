#!/usr/bin/env bash
# Lunaro 2.0: build and run the program, or build and run every test.
#   ./lunaro.sh run               build and start the program in the directory it is called from
#   ./lunaro.sh test [--sanitize] build and run all tests (with ASan and UBSan when asked)
#   ./lunaro.sh fuzz [SECONDS]    build the fuzz target with clang and run it (60 s by default)
set -euo pipefail
CALLER_DIR=$PWD
cd "$(dirname "$0")"
ROOT=$PWD

# The program: its build tools and libraries (xcb for the X11 window states, Qt's Wayland
# platform to run in a Wayland session), the time-zone data it reads, and the window's font
# (Liberation Sans; DejaVu Sans for the other scripts and as the fallback the window also fits).
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libfontconfig-dev
    libxcb1-dev qt6-wayland tzdata fonts-liberation2 fonts-dejavu-core)
# The tests: the libraries they link, the X server, tray host and session bus they run under, the
# Wayland compositor and X tools the desktop tests start and ask, the fonts they draw the window
# with, what the asset and install checks call, and the formatter CI checks the sources with;
# the benchmarks' X probe (xcb-damage).
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libnova-dev libxcb-damage0-dev xvfb
    xauth trayer xdotool x11-utils weston dbus-daemon python3-pil python3-numpy python3-ephem
    fonts-dejavu-extra fonts-urw-base35 desktop-file-utils appstream dpkg-dev file lintian
    clang-format git libfaketime)
# The fuzz target: clang with its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

usage() {
    echo "usage: $0 run | test [--sanitize] | fuzz [SECONDS]" >&2
    exit 2
}

# Installs the Debian packages that are missing, or says how to when not root. Another apt or
# dpkg run may hold the package locks meanwhile: apt-get waits for them.
ensure_packages() {
    local missing=() p try
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    local apt=(apt-get -o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
    # The package lists' lock has no timeout of its own: retry while another update holds it.
    for try in $(seq 60); do
        "${apt[@]}" update -qq && break
        [ "$try" -eq 60 ] && exit 1
        sleep 10
    done
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

build_jobs() { nproc 2>/dev/null || echo 2; }

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$(build_jobs)"
}

cmd_run() {
    ensure_packages "${BUILD_PACKAGES[@]}"
    build build/release -DCMAKE_BUILD_TYPE=Release -DLUNARO_TESTS=OFF -DLUNARO_BENCH=OFF
    # A lupref.ini of the working directory (the one this was called from) is the program's;
    # without one it keeps its preferences in ~/.config/lunaro.
    cd "$CALLER_DIR"
    exec "$ROOT/build/release/app/lunaro"
}

cmd_test() {
    local dir=build/test sanitize=OFF
    if [ "${1:-}" = "--sanitize" ]; then
        dir=build/sanitize
        sanitize=ON
    elif [ -n "${1:-}" ]; then
        usage
    fi
    ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUNARO_SANITIZE="$sanitize" -DLUNARO_WERROR=ON
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:${LSAN_OPTIONS:-}"
    # Widget tests run offscreen; the tests labelled x11 need a real X server with a tray host,
    # which xvfb-run and trayer provide. The run has a session bus of its own (dbus-run-session):
    # no test reaches the caller's session or starts one through D-Bus autolaunch.
    unset DBUS_SESSION_BUS_ADDRESS
    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- tools/with-tray.sh \
        ctest --test-dir "$dir" --output-on-failure -j "$(build_jobs)" --timeout 600
}

# Runs the preferences loader's fuzz target for the given seconds from the seeds in
# fuzz/corpus/preferences. What it finds grows in a copy of the seeds, so that the repository
# keeps them as they are; a failing input ends the run with an error and is kept beside it.
cmd_fuzz() {
    local seconds=${1:-60}
    case $seconds in '' | *[!0-9]*) usage ;; esac
    ensure_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DLUNARO_FUZZ=ON -DLUNARO_TESTS=OFF \
        -DLUNARO_BENCH=OFF >/dev/null
    cmake --build build/fuzz --target preferences_fuzz -j "$(build_jobs)"
    local corpus=build/fuzz/corpus
    rm -rf "$corpus"
    mkdir -p "$corpus" build/fuzz/findings
    cp fuzz/corpus/preferences/* "$corpus"
    # Inputs up to twice the part of the file the program reads.
    build/fuzz/fuzz/preferences_fuzz -max_total_time="$seconds" -max_len=131072 -timeout=10 \
        -artifact_prefix=build/fuzz/findings/ -print_final_stats=1 "$corpus"
}

case "${1:-}" in
run) cmd_run ;;
fuzz)
    shift
    cmd_fuzz "$@"
    ;;
test)
    shift
    cmd_test "$@"
    ;;
*) usage ;;
esac
