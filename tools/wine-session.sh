#!/usr/bin/env sh
# Starts or stops the Wine session the Windows scenarios run in, for the prefix WINEPREFIX:
# "start" makes the prefix (or brings it up to date) and keeps one wineserver running for
# it; "stop" ends that wineserver and the prefix's Wine processes. What it starts is cut off
# from the caller's output, so that a test runner does not wait on Wine's background
# processes after each test.
# Usage: WINEPREFIX=/abs/path tools/wine-session.sh start|stop
set -eu

: "${WINEPREFIX:?set WINEPREFIX to the prefix folder}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer for a prefix that needs neither.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

case "${1:-}" in
start)
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1
    if ! wineboot -i </dev/null >"$WINEPREFIX.boot.log" 2>&1; then
        cat "$WINEPREFIX.boot.log" >&2
        exit 1
    fi
    echo "wine prefix ready: $WINEPREFIX"
    ;;
stop)
    wineserver -k </dev/null >/dev/null 2>&1 || true
    ;;
*)
    echo "usage: WINEPREFIX=... $0 start|stop" >&2
    exit 2
    ;;
esac
