#!/usr/bin/env bash
# Builds the plug-in and the emulated game host and runs the plug-in on the bundled example
# portals folder. Installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux --target emulator_demo

work="build/try"
rm -rf "$work"
mkdir -p "$work"
cp -r examples/Portals "$work/Portals"
cd "$work"
../linux/emulator_demo
