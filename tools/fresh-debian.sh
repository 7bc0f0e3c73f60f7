#!/usr/bin/env bash
# The fresh-machine check: CI (.ci/run) in a Debian 12 root made for it, as a new user's machine;
# then the Debian package that CI built, installed with its dependencies alone
# (--no-install-recommends) into a second new root, where the program must start.
#   sudo tools/fresh-debian.sh
#   sudo tools/fresh-debian.sh --package-only lunaro_2.0.0_amd64.deb   # the second part alone
# Builds a minimal Debian 12 root with mmdebstrap (--variant=apt bookworm) in a new folder under
# TMPDIR (default /var/tmp), clones the committed HEAD of this checkout into it (a clean clone:
# nothing uncommitted, no build folders) and runs .ci/run there as root, in a chroot with /proc,
# /dev and a tmpfs /tmp mounted. .ci/run installs what it needs through lunaro.sh. Everything is
# unmounted and the root removed at the end (LUNARO_KEEP_ROOT=1 keeps the root). It needs root,
# network access to the Debian mirrors and about 4 GB, and takes a while: the suite is built
# twice from nothing.
#
# The program in the second root draws on an Xvfb of this machine, whose socket is mounted into
# the root: the root holds nothing but the package and what it depends on.
set -euo pipefail
cd "$(dirname "$0")/.."

package_only=
if [ "${1:-}" = "--package-only" ]; then
    [ -f "${2:-}" ] || { echo "usage: $0 [--package-only PACKAGE.deb]" >&2; exit 2; }
    package_only=$(realpath "$2")
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-debian: run as root (mmdebstrap and chroot need it)" >&2
    exit 1
fi
head=$(git rev-parse HEAD)

# mmdebstrap itself, and the X server and X tool of the package's start, waiting for another apt
# or dpkg run to end.
needed=()
command -v mmdebstrap >/dev/null || needed+=(mmdebstrap)
command -v Xvfb >/dev/null || needed+=(xvfb)
command -v xwininfo >/dev/null || needed+=(x11-utils)
if [ ${#needed[@]} -gt 0 ]; then
    apt=(apt-get -o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
    for try in $(seq 60); do
        "${apt[@]}" update -qq && break
        [ "$try" -eq 60 ] && exit 1
        sleep 10
    done
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${needed[@]}"
fi

work=$(mktemp -d "${TMPDIR:-/var/tmp}/lunaro-fresh.XXXXXX")
root=$work/root
mounted=()
xvfb_pid=

cleanup() {
    local i
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    # Unmounted in the reverse order of mounting; the root is removed only when nothing of the
    # host is mounted in it any more.
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R "${mounted[i]}" 2>/dev/null || umount -R -l "${mounted[i]}" || true
    done
    if grep -q " $work/" /proc/self/mounts; then
        echo "fresh-debian: $work still has mounts; it is left in place" >&2
    elif [ "${LUNARO_KEEP_ROOT:-0}" = 1 ]; then
        echo "fresh-debian: the root is kept in $root"
    else
        rm -rf --one-file-system "$work"
    fi
}
trap cleanup EXIT

# Mounts a file system of the host into a root (and remembers it for the cleanup).
mount_into() {
    local kind=$1 what=$2 where=$3
    mkdir -p "$where"
    case $kind in
    proc) mount -t proc proc "$where" ;;
    tmpfs) mount -t tmpfs tmpfs "$where" ;;
    rbind) mount --rbind "$what" "$where" && mount --make-rslave "$where" ;;
    bind) mount --bind "$what" "$where" ;;
    esac
    mounted+=("$where")
}

# The package installed into a new root with only its dependencies (no recommendations), and the
# program started there as the desktop entry does, on an Xvfb of the host: it must show its
# window and keep running.
check_package() {
    local deb=$1 proot=$work/package-root display n
    echo "== Debian 12 root for the package alone in $proot"
    mmdebstrap --variant=apt bookworm "$proot"
    cp /etc/resolv.conf "$proot/etc/resolv.conf"
    cp "$deb" "$proot/lunaro.deb"
    mount_into proc - "$proot/proc"
    mount_into rbind /dev "$proot/dev"
    mount_into tmpfs - "$proot/tmp"
    local before after
    before=$(chroot "$proot" dpkg-query -W -f='.\n' | wc -l)
    chroot "$proot" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
        /bin/bash -c 'apt-get update -qq && apt-get install -y -qq --no-install-recommends ./lunaro.deb'
    after=$(chroot "$proot" dpkg-query -W -f='.\n' | wc -l)
    echo "== The package and $((after - before - 1)) packages it depends on are installed"
    # An X display number that is free here.
    n=50
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    display=:$n
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.2; done
    mount_into bind /tmp/.X11-unix "$proot/tmp/.X11-unix"
    # The home folder as working folder, a runtime folder of its own, no session bus.
    chroot "$proot" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/tmp/home XDG_RUNTIME_DIR=/tmp/run \
        DISPLAY="$display" LANG=C.UTF-8 /bin/bash -c \
        'mkdir -p -m 700 /tmp/home /tmp/run && cd /tmp/home && exec lunaro' \
        >"$work/lunaro.log" 2>&1 &
    local program=$! shown=
    for _ in $(seq 60); do
        if DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep -q '"Lunaro 2.0"'; then
            shown=1
            break
        fi
        kill -0 "$program" 2>/dev/null || break
        sleep 0.5
    done
    local running=
    kill -0 "$program" 2>/dev/null && running=1
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    cat "$work/lunaro.log"
    if [ -n "$shown" ] && [ -n "$running" ]; then
        echo "== fresh-debian: the package with its dependencies alone starts the program"
        return 0
    fi
    echo "== fresh-debian: the program did not show its window with the package's dependencies alone"
    return 1
}

if [ -n "$package_only" ]; then
    check_package "$package_only"
    exit
fi

echo "== Debian 12 root in $root"
mmdebstrap --variant=apt bookworm "$root"

echo "== Clean clone of $head"
git clone --quiet --no-checkout "$PWD" "$root/lunaro"
git -C "$root/lunaro" checkout --quiet --detach "$head"

# Name resolution for apt inside the root.
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount_into proc - "$root/proc"
mount_into rbind /dev "$root/dev"
mount_into tmpfs - "$root/tmp"

echo "== .ci/run in the root"
set +e
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb /bin/bash -c 'cd /lunaro && .ci/run'
rc=$?
set -e
if [ $rc -eq 0 ]; then
    echo "== fresh-debian: .ci/run passed in a fresh Debian 12 root ($head)"
else
    echo "== fresh-debian: .ci/run FAILED in a fresh Debian 12 root ($head), exit code $rc"
    exit $rc
fi
# The package the test build made (the sanitizer build's is not for users).
deb=$(ls "$root"/lunaro/build/test/tests/install/package/lunaro_*.deb 2>/dev/null | head -1)
if [ -z "$deb" ]; then
    echo "== fresh-debian: .ci/run left no package in build/test"
    exit 1
fi
check_package "$deb"
