#!/usr/bin/env bash
# Runs the INI corpus against Windows' own INI service (built with MinGW, run under Wine) and
# against ours (built natively), then compares the transcripts case by case. Exits non-zero
# on a difference not listed in known-differences.txt, or when either side fails to run.
#
# Usage: tests/ini_corpus/compare.sh [BUILD_FOLDER]   (default: build/ini-corpus)
# Needs x86_64-w64-mingw32-g++, wine and a C++20 compiler (CXX, default c++). The Wine prefix
# lives in BUILD_FOLDER, never in ~/.wine; its first start takes a while.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$(mkdir -p "${1:-$root/build/ini-corpus}" && cd "${1:-$root/build/ini-corpus}" && pwd)"
cases="$here/cases.txt"
known="$here/known-differences.txt"

export WINEPREFIX="$out/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

echo "building the Windows runner"
x86_64-w64-mingw32-g++ -std=c++20 -static -O1 "$here/ini_corpus_runner.cpp" \
    -o "$out/ini_corpus_runner.exe"
echo "building the native runner"
"${CXX:-c++}" -std=c++20 -O1 -I"$root/src" "$here/ini_corpus_runner.cpp" \
    "$root/src/platform/ini_service_posix.cpp" "$root/src/platform/ini_text_posix.cpp" \
    "$root/src/platform/file_write_posix.cpp" "$root/src/platform/ini_section.cpp" \
    -o "$out/ini_corpus_runner"

if [ ! -d "$WINEPREFIX" ]; then
    echo "preparing the Wine prefix in $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
fi

# Wine's stdout ends lines with CRLF; the transcripts escape every byte of data, so any CR
# left is the line end.
wine "$out/ini_corpus_runner.exe" "$cases" "$out/work-wine" | tr -d '\r' >"$out/wine.txt"
"$out/ini_corpus_runner" "$cases" "$out/work-native" >"$out/native.txt"

# Split each transcript into one file per case.
split_cases() {
    rm -rf "$2" && mkdir -p "$2"
    awk -v dir="$2" '/^case /{ file = dir "/" substr($0, 6) } { print > file }' "$1"
}
split_cases "$out/wine.txt" "$out/cases-wine"
split_cases "$out/native.txt" "$out/cases-native"

total=0
unexpected=0
expected=0
for native in "$out"/cases-native/*; do
    name="$(basename "$native")"
    total=$((total + 1))
    if cmp -s "$native" "$out/cases-wine/$name"; then
        if grep -q "^$name " "$known"; then
            echo "note: $name now agrees; its line in known-differences.txt can go"
        fi
        continue
    fi
    if grep -q "^$name " "$known"; then
        expected=$((expected + 1))
        continue
    fi
    unexpected=$((unexpected + 1))
    echo "DIFFERENT: $name (< Wine, > ours)"
    diff "$out/cases-wine/$name" "$native" || true
done
wine_total="$(ls "$out/cases-wine" | wc -l)"
if [ "$wine_total" -ne "$total" ]; then
    echo "the Wine transcript has $wine_total cases, ours $total"
    unexpected=$((unexpected + 1))
fi
echo "$total cases: $((total - expected - unexpected)) agree, $expected known differences, $unexpected unexpected"
[ "$unexpected" -eq 0 ]
