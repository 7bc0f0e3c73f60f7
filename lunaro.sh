#!/usr/bin/env bash
# Lunaro 2.0: build and run the program, or build and run every test.
#   ./lunaro.sh run               build and start the program
#   ./lunaro.sh test [--sanitize] build and run all tests (with ASan and UBSan when asked)
set -euo pipefail
cd "$(dirname "$0")"

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev libgl-dev libfontconfig-dev fonts-dejavu-core)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev libnova-dev xvfb xauth trayer xdotool
    python3-pil python3-numpy python3-ephem fonts-dejavu-extra desktop-file-utils appstream dpkg-dev)

usage() {
    echo "usage: $0 run | test [--sanitize]" >&2
    exit 2
}

# Installs the Debian packages that are missing, or says how to when not root.
ensure_packages() {
    local missing=() p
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
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

jobs() { nproc 2>/dev/null || echo 2; }

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$(jobs)"
}

cmd_run() {
    ensure_packages "${BUILD_PACKAGES[@]}"
    build build/release -DCMAKE_BUILD_TYPE=Release -DLUNARO_TESTS=OFF -DLUNARO_BENCH=OFF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
        echo "lunaro: no display available (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
        exit 1
    fi
    exec build/release/app/lunaro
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
    build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUNARO_SANITIZE="$sanitize"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:${LSAN_OPTIONS:-}"
    # Widget tests run offscreen; the tests labelled x11 need a real X server with a tray host,
    # which xvfb-run and trayer provide.
    xvfb-run -a -s "-screen 0 1280x1024x24" tools/with-tray.sh \
        ctest --test-dir "$dir" --output-on-failure -j "$(jobs)" --timeout 600
}

case "${1:-}" in
run) cmd_run ;;
test)
    shift
    cmd_test "$@"
    ;;
*) usage ;;
esac
