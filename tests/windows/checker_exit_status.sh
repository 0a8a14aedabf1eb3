#!/usr/bin/env sh
# portals-check.exe, as players get it, run under Wine on a clean folder, a flagged one and
# a missing one: exit status 0, 1 and 2, and its --version.
# Usage: checker_exit_status.sh WINE portals-check.exe VERSION
set -u
wine=$1
exe=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

mkdir "$work/Clean" "$work/Broken"
printf '[portal]\r\nx=10.5\r\ny=-20.25\r\nz=2\r\nx2=100\r\ny2=200\r\nz2=50\r\ntitle=Camp\r\ntitle2=Town\r\n' \
    >"$work/Clean/camp.ini"
# No x, and a y that is only partly a number.
printf '[portal]\r\ny=1x\r\nz=2\r\nx2=100\r\ny2=200\r\nz2=50\r\ntitle=Camp\r\ntitle2=Town\r\n' \
    >"$work/Broken/camp.ini"

expect() {
    name=$1
    want=$2
    shift 2
    output=$(cd "$work" && "$wine" "$exe" "$@" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ]; then
        echo "FAILED: $name: exit status $status, expected $want"
        echo "$output"
        failed=1
    else
        echo "$name: exit status $status"
    fi
}

expect "clean folder" 0 Clean
expect "broken folder" 1 Broken
expect "missing folder" 2 Missing
expect "default folder Portals, missing" 2

output=$("$wine" "$exe" --version 2>&1 | tr -d '\r')
if [ "$output" != "portals-check $version" ]; then
    echo "FAILED: --version printed \"$output\""
    failed=1
fi
exit $failed
