#!/bin/sh
# Regenerates every picture in assets/, its resource files and the contact sheet docs/assets.png
# from tools/asset-sources/. Needs Debian's python3-pil, python3-numpy, fonts-dejavu-core and
# fonts-dejavu-extra.
set -eu
cd "$(dirname "$0")/../.."
exec /usr/bin/python3 tools/assets/gen_assets.py --sources tools/asset-sources --out assets \
    --sheet docs/assets.png --tray-sheet docs/tray-icons.png "$@"
