#!/usr/bin/env bash
# Every test: the format check, the docs check, the GCC build with its tests, the Clang build
# with its tests, the sanitizer build with its tests, the release build with its tests and one
# short run of each benchmark, the Windows build with its scenarios under Wine and the
# players' zip (tools/make-release.sh, as the README gives it), the MSVC-mode check, and a
# bounded fuzzing run. Installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

echo "== format"
tools/check-format.sh

echo "== docs: links, repo and build paths, line lengths"
tools/check-docs.sh

for preset in linux linux-clang linux-sanitize linux-release; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done

# The quick start's preset: the sandbox and the checker alone, no tests to run.
echo "== sandbox"
cmake --preset sandbox >/dev/null
cmake --build --preset sandbox

# Each benchmark once, briefly: it must start and finish; its timings are not judged here.
echo "== benchmarks, one short run each"
for bench in build/linux-release/bench/*_bench; do
    "$bench" --benchmark_min_time=0.01
done

echo "== mingw: Portals.asi for Windows, its import table, the scenarios under Wine"
cmake --preset mingw >/dev/null
cmake --build --preset mingw
ctest --preset mingw
# The players' zip as the README makes it: no line of its output may warn of a tool the zip
# does not need (Wine is the tests' alone).
release_output=$(mktemp)
tools/make-release.sh 2>&1 | tee "$release_output"
if grep -i 'warning' "$release_output" >/dev/null; then
    echo "tools/make-release.sh printed a warning:" >&2
    grep -i 'warning' "$release_output" >&2
    exit 1
fi
rm -f "$release_output"

echo "== msvc mode"
tools/check-msvc-syntax.sh

if [ -x fuzz/run-fuzz.sh ]; then
    echo "== fuzz"
    fuzz/run-fuzz.sh "${PORTALS_FUZZ_SECONDS:-60}"
fi
