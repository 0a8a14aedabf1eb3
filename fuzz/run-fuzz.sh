#!/usr/bin/env bash
# Builds the fuzz targets (the INI service, the settings reader) with clang in build/fuzz and
# runs them for a bounded time on copies of their seed corpora (kept in build/fuzz between
# runs). Exits non-zero on a finding;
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
cmake --build "$build" --target ini_reader_fuzz settings_reader_fuzz -j2

corpus="$build/corpus/ini"
long_corpus="$build/corpus/ini-long"
settings_corpus="$build/corpus/settings"
mkdir -p "$corpus" "$long_corpus" "$settings_corpus" "$build/findings"
cp -n "$root"/fuzz/corpus/ini/* "$corpus"/
cp -n "$root"/fuzz/corpus/settings/* "$settings_corpus"/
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
# A settings file past the 32 KB the reader lists names in: many sections, one long value.
if [ ! -e "$settings_corpus/long-names.ini" ]; then
    { for i in $(seq 1 4000); do printf '[section %05d]\r\n' "$i"; done
      printf '[keys]\r\ncreate = '; head -c 60000 /dev/zero | tr '\0' 'K'; printf '\r\n'; } \
        >"$settings_corpus/long-names.ini"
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
# Inputs up to 128 KB. Half the time on the INI service's short corpus as libFuzzer likes
# it, growing inputs from short ones (hundreds a second); a quarter on its long corpus (the
# short one read too) with any length from the start (-len_control=0), so that long lines are
# mutated as well (a few dozen a second: each read parses the whole file); the last quarter
# on the settings reader, long inputs from the start too.
quarter=$(( seconds / 4 > 0 ? seconds / 4 : 1 ))
half=$(( seconds - 2 * quarter > 0 ? seconds - 2 * quarter : 1 ))
fuzz_for() {
    "$build/fuzz/$1" -max_total_time="$2" -max_len=131072 "${@:3}" \
        -artifact_prefix="$build/findings/" -print_final_stats=1
}
fuzz_for ini_reader_fuzz "$half" "$corpus"
fuzz_for ini_reader_fuzz "$quarter" -len_control=0 "$long_corpus" "$corpus"
fuzz_for settings_reader_fuzz "$quarter" -len_control=0 "$settings_corpus"
