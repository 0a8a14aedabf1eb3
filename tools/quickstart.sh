#!/usr/bin/env bash
# Builds the sandbox and opens it on build/try/Portals: the real plug-in in the emulated
# game, played from this terminal (Escape quits). The portals made in an earlier session are kept;
# --fresh starts again from a copy of the bundled examples (as does a first run). Installs
# only what the sandbox needs (tools/run-tests.sh installs the rest) and builds it with the
# sandbox preset, which leaves out the tests and the benchmarks. Other options are passed to
# the sandbox (e.g. --fast).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh sandbox
cmake --preset sandbox >/dev/null
cmake --build --preset sandbox --target portals-sandbox portals-check

fresh=0
options=()
for arg in "$@"; do
    if [ "$arg" = "--fresh" ]; then
        fresh=1
    else
        options+=("$arg")
    fi
done

work="build/try"
if [ "$fresh" -eq 1 ] || [ ! -d "$work/Portals" ]; then
    rm -rf "$work"
    mkdir -p "$work"
    cp -r examples/Portals "$work/Portals"
    echo "quickstart: a fresh copy of the example portals in $work/Portals"
else
    echo "quickstart: keeping the portals in $work/Portals (--fresh starts again from the examples)"
fi
build/sandbox/tools/portals-sandbox --dir "$work" ${options[@]+"${options[@]}"}
