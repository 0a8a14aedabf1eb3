#!/usr/bin/env bash
# Builds the INI fuzz target with clang in build/fuzz and runs it for a bounded time on a
# copy of the seed corpus (kept in build/fuzz between runs). Exits non-zero on a finding;
# the input that caused it is left in build/fuzz/findings/.
#
# Usage: fuzz/run-fuzz.sh [SECONDS]   (default 60)
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
generator=()
if command -v ninja >/dev/null; then
    generator=(-G Ninja)
fi

cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DPORTALS_BUILD_FUZZ=ON -DPORTALS_BUILD_TESTS=OFF \
    -DPORTALS_BUILD_BENCH=OFF -DPORTALS_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" --target ini_reader_fuzz -j2

corpus="$build/corpus/ini"
mkdir -p "$corpus" "$build/findings"
cp -n "$root"/fuzz/corpus/ini/* "$corpus"/

# The target rewrites its input file for every run; on tmpfs that costs no disk flushes.
# Its files go to a folder of this run's own, removed at the end.
scratch_parent=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch_parent=/dev/shm
fi
TMPDIR="$(mktemp -d "$scratch_parent/portals-ini-fuzz.XXXXXX")"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
"$build/fuzz/ini_reader_fuzz" -max_total_time="$seconds" -max_len=65536 \
    -artifact_prefix="$build/findings/" -print_final_stats=1 "$corpus"
