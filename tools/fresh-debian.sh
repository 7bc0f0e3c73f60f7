#!/usr/bin/env bash
# The fresh-machine check: CI (.ci/run) in a Debian 12 root made for it, as a new user's machine.
#   sudo tools/fresh-debian.sh
# Builds a minimal Debian 12 root with mmdebstrap (--variant=apt bookworm) in a new folder under
# TMPDIR (default /var/tmp), clones the committed HEAD of this checkout into it (a clean clone:
# nothing uncommitted, no build folders) and runs .ci/run there as root, in a chroot with /proc,
# /dev and a tmpfs /tmp mounted. .ci/run installs what it needs through lunaro.sh. Everything is
# unmounted and the root removed at the end (LUNARO_KEEP_ROOT=1 keeps the root). It needs root,
# network access to the Debian mirrors and about 4 GB, and takes a while: the suite is built
# twice from nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
    echo "fresh-debian: run as root (mmdebstrap and chroot need it)" >&2
    exit 1
fi
head=$(git rev-parse HEAD)

# mmdebstrap itself, waiting for another apt or dpkg run to end.
if ! command -v mmdebstrap >/dev/null; then
    apt=(apt-get -o DPkg::Lock::Timeout=600 -o Acquire::Retries=3)
    for try in $(seq 60); do
        "${apt[@]}" update -qq && break
        [ "$try" -eq 60 ] && exit 1
        sleep 10
    done
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends mmdebstrap
fi

work=$(mktemp -d "${TMPDIR:-/var/tmp}/lunaro-fresh.XXXXXX")
root=$work/root
mounted=()

cleanup() {
    local i
    # Unmounted in the reverse order of mounting; the root is removed only when nothing of the
    # host is mounted in it any more.
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount -R "${mounted[i]}" 2>/dev/null || umount -R -l "${mounted[i]}" || true
    done
    if grep -q " $root/" /proc/self/mounts; then
        echo "fresh-debian: $root still has mounts; it is left in place" >&2
    elif [ "${LUNARO_KEEP_ROOT:-0}" = 1 ]; then
        echo "fresh-debian: the root is kept in $root"
    else
        rm -rf --one-file-system "$work"
    fi
}
trap cleanup EXIT

echo "== Debian 12 root in $root"
mmdebstrap --variant=apt bookworm "$root"

echo "== Clean clone of $head"
git clone --quiet --no-checkout "$PWD" "$root/lunaro"
git -C "$root/lunaro" checkout --quiet --detach "$head"

# Name resolution for apt inside the root.
cp /etc/resolv.conf "$root/etc/resolv.conf"

mount -t proc proc "$root/proc"
mounted+=("$root/proc")
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
mounted+=("$root/dev")
mount -t tmpfs tmpfs "$root/tmp"
mounted+=("$root/tmp")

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
fi
exit $rc
