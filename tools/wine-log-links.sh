#!/bin/sh
# The Wine scenarios log-at-link and log-over-links: plants links at the log's names, each
# leading to a file outside, runs the scenario in that folder, then checks what only the host
# can see: the files outside are byte for byte as they were, and what stands at each name.
# log-at-link: a symbolic link at Portals.log, which Wine opens as the file it leads to, so
# the start leaves it alone (no log). log-over-links: a hard link at Portals.log, which moves
# to Portals.previous.log, replacing the symbolic link there as an entry; a fresh log.
# Wine makes no links itself but follows the host's links as files.
# Usage: wine-log-links.sh WINE RUNNER FOLDER
set -u
wine=$1
runner=$2
folder=$3
status=0

fail() {
    echo "FAILED: $1"
    status=1
}

# A fresh folder with camp.ini and two files outside, kept as expected beside them.
prepare() {
    rm -rf "$1"
    mkdir -p "$1/Portals" "$1/outside"
    printf "the player's own file\r\n" >"$1/outside/own.txt"
    printf "the player's other file\r\n" >"$1/outside/other.txt"
    cp "$1/outside/own.txt" "$1/own.expected"
    cp "$1/outside/other.txt" "$1/other.expected"
    printf '[portal]\r\nx=10.500000\r\ny=-20.250000\r\nz=2.000000\r\nx2=100.000000\r\n' \
        >"$1/Portals/camp.ini"
    printf 'y2=200.000000\r\nz2=50.000000\r\ntitle=Camp\r\ntitle2=Town\r\n' \
        >>"$1/Portals/camp.ini"
}

# Runs a scenario in its folder (Wine's drive Z: is the host's root) and checks the outside.
play() {
    "$wine" "$runner" "$1" "Z:$2" || status=1
    for name in own other; do
        cmp -s "$2/$name.expected" "$2/outside/$name.txt" ||
            fail "$1: the file outside ($name.txt) changed"
    done
    [ "$(ls -A "$2/outside" | tr '\n' ' ')" = "other.txt own.txt " ] ||
        fail "$1: the files outside are now: $(ls -A "$2/outside" | tr '\n' ' ')"
}

at_link="$folder/at-link"
prepare "$at_link"
ln -s outside/own.txt "$at_link/Portals.log"
play log-at-link "$at_link"
[ -L "$at_link/Portals.log" ] || fail "log-at-link: the link at Portals.log is gone"

over_links="$folder/over-links"
prepare "$over_links"
ln "$over_links/outside/own.txt" "$over_links/Portals.log"
ln -s outside/other.txt "$over_links/Portals.previous.log"
play log-over-links "$over_links"
{ [ -f "$over_links/Portals.log" ] && [ ! -L "$over_links/Portals.log" ] &&
    [ "$(stat -c %h "$over_links/Portals.log")" = 1 ]; } ||
    fail "log-over-links: Portals.log is not a plain file of its own"
[ "$(stat -c %i "$over_links/Portals.previous.log")" = \
    "$(stat -c %i "$over_links/outside/own.txt")" ] ||
    fail "log-over-links: the hard link did not move to Portals.previous.log"

[ "$status" -eq 0 ] && rm -rf "$folder"
exit "$status"
