#!/usr/bin/env bash
# Builds the sandbox and opens it on a fresh copy of the bundled example portals folder: the
# real plug-in in the emulated game, played from this terminal (q quits). Installs what it
# needs. Options are passed to the sandbox (e.g. --fast).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target portals-sandbox portals-check

work="build/try"
rm -rf "$work"
mkdir -p "$work"
cp -r examples/Portals "$work/Portals"
build/linux/tools/portals-sandbox --dir "$work" "$@"
