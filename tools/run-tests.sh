#!/usr/bin/env bash
# Every test: the format check, the GCC build with its tests, the Clang build with its tests,
# the sanitizer build with its tests, and a bounded fuzzing run. Installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

echo "== format"
tools/check-format.sh

for preset in linux linux-clang linux-sanitize; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

if [ -x fuzz/run-fuzz.sh ]; then
    echo "== fuzz"
    fuzz/run-fuzz.sh "${PORTALS_FUZZ_SECONDS:-60}"
fi
