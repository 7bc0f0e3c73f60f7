#!/usr/bin/env bash
# usage: check_install.sh BUILD_DIR PREFIX
set -u
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }

failed=0
expect() {
    if [ -e "$prefix/$1" ]; then
        echo "ok: $1"
    else
        echo "FAIL: missing $1"
        failed=1
    fi
}
expect bin/lunaro
expect share/applications/lunaro.desktop
expect share/metainfo/io.github.lunaro.lunaro.metainfo.xml
for size in 16 32 48 64 128 256; do
    expect "share/icons/hicolor/${size}x${size}/apps/lunaro.png"
done
expect share/man/man1/lunaro.1.gz
expect share/doc/lunaro/copyright
expect share/doc/lunaro/changelog.gz
[ -x "$prefix/bin/lunaro" ] || { echo "FAIL: bin/lunaro is not executable"; failed=1; }

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/lunaro.desktop" || failed=1
else
    echo "skip: desktop-file-validate is not installed"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --pedantic \
        "$prefix/share/metainfo/io.github.lunaro.lunaro.metainfo.xml" || failed=1
else
    echo "skip: appstreamcli is not installed"
fi
exit $failed
