#!/usr/bin/env bash
# The two measurements on the Windows services, under Wine: the folder reload through the
# real GetPrivateProfileStringA and folder listing against plain ReadFile, and the plug-in's
# own time per frame with the real Portals.asi and the stand-in hook. Builds what they need
# with the mingw preset and runs both in the build's Wine prefix. A few minutes.
# Usage: tools/measure-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset mingw >/dev/null
cmake --build --preset mingw --target portals_wine_reload portals_wine_frame

build=$PWD/build/mingw
export WINEPREFIX=$build/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
wine=$(command -v wine64 || command -v wine)
# A session left running in the prefix (an interrupted test run) would refuse a new one.
tools/wine-session.sh stop
tools/wine-session.sh start
trap 'tools/wine-session.sh stop' EXIT

echo
"$wine" "$build/portals_wine_reload.exe"
echo
"$wine" "$build/portals_wine_frame.exe"
