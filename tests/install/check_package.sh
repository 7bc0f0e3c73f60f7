#!/usr/bin/env bash
# usage: check_package.sh BUILD_DIR WORK_DIR SOURCE_DIR
# Builds the Debian package, checks it with lintian (every tag up to the pedantic ones fails),
# and checks that it depends on the window's font packages and that lunaro.sh installs and the
# README names the same ones.
set -u
build=$1
work=$2
source=$3
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "FAIL: no package built"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"

failed=0
# The font packages among the package's dependencies.
fonts=$(echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | grep '^fonts-')
[ -n "$fonts" ] || { echo "FAIL: the package depends on no font"; failed=1; }
build_packages=$(sed -n '/^BUILD_PACKAGES=(/,/)/p' "$source/lunaro.sh")
for font in $fonts; do
    if grep -qw -- "$font" <<<"$build_packages"; then
        echo "ok: lunaro.sh installs $font"
    else
        echo "FAIL: lunaro.sh's BUILD_PACKAGES lack $font"
        failed=1
    fi
    if grep -q -- "$font" "$source/README.md"; then
        echo "ok: the README names $font"
    else
        echo "FAIL: the README does not name $font"
        failed=1
    fi
done
# lintian's own notes (such as that it runs as root) go to stderr; its tags to stdout.
if command -v lintian >/dev/null; then
    if lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" \
        >"$work/lintian.log" 2>"$work/lintian.err"; then
        echo "ok: lintian --pedantic reports nothing"
    else
        cat "$work/lintian.log" "$work/lintian.err"
        echo "FAIL: lintian"
        failed=1
    fi
else
    echo "FAIL: lintian is not installed"
    failed=1
fi
exit $failed
