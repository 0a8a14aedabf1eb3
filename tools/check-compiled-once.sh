#!/bin/sh
# Checks that building TARGET in the Ninja build folder BUILD compiles each source of the
# plug-in's core (src/) once: a second library made of the same sources doubles the build.
# usage: tools/check-compiled-once.sh BUILD TARGET
set -eu
build=$1
target=$2
commands=$(ninja -C "$build" -t commands "$target")
sources=$(printf '%s\n' "$commands" | grep -o -- '-c [^ ]*/src/[^ ]*\.cpp' | sed 's/^-c //')
if [ -z "$sources" ]; then
    echo "no source of src/ is compiled for $target in $build" >&2
    exit 1
fi
twice=$(printf '%s\n' "$sources" | sort | uniq -d)
if [ -n "$twice" ]; then
    echo "compiled more than once for $target:" >&2
    printf '%s\n' "$twice" >&2
    exit 1
fi
echo "$(printf '%s\n' "$sources" | wc -l) core sources, each compiled once for $target"
