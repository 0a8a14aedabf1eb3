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
long_corpus="$build/corpus/ini-long"
mkdir -p "$corpus" "$long_corpus" "$build/findings"
cp -n "$root"/fuzz/corpus/ini/* "$corpus"/
# Seeds near the length limit, made here rather than kept in git, in a corpus of their own:
# a title of 100,000 bytes, and a line of 120,000 bytes with no line break, so that long
# lines are mutated from the first run on rather than reached by growing short inputs
# (libFuzzer grows them slowly).
if [ ! -e "$long_corpus/long-title.ini" ]; then
    { printf '[portal]\r\nx=1.5\r\ntitle='; head -c 100000 /dev/zero | tr '\0' 'a'
      printf '\r\ntitle2=B\r\n'; } >"$long_corpus/long-title.ini"
fi
if [ ! -e "$long_corpus/long-line.ini" ]; then
    { printf '[portal]\r\n'; head -c 120000 /dev/zero | tr '\0' '='; } \
        >"$long_corpus/long-line.ini"
fi

# The target rewrites its input file for every run; on tmpfs that costs no disk flushes.
# Its files go to a folder of this run's own, removed at the end.
scratch_parent=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    scratch_parent=/dev/shm
fi
TMPDIR="$(mktemp -d "$scratch_parent/portals-ini-fuzz.XXXXXX")"
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
# Inputs up to 128 KB, in two runs: three quarters of the time on the short corpus as
# libFuzzer likes it, growing inputs from short ones (hundreds a second); then the rest on the
# long corpus (the short one read too) with any length from the start (-len_control=0), so
# that long lines are mutated as well (a few dozen a second: each read parses the whole file).
long_seconds=$(( seconds / 4 > 0 ? seconds / 4 : 1 ))
short_seconds=$(( seconds - long_seconds > 0 ? seconds - long_seconds : 1 ))
fuzz_for() {
    "$build/fuzz/ini_reader_fuzz" -max_total_time="$1" -max_len=131072 "${@:2}" \
        -artifact_prefix="$build/findings/" -print_final_stats=1
}
fuzz_for "$short_seconds" "$corpus"
fuzz_for "$long_seconds" -len_control=0 "$long_corpus" "$corpus"
