#!/bin/sh
# The Wine scenario save-over-link: plants a link named Portals/camp.ini that points out of
# the folder, runs the scenario in that folder, then checks what only the host can see: the
# link is gone, and the file it pointed to is byte for byte as it was. Wine makes no links
# itself (its CreateSymbolicLinkW does nothing) but follows the host's links as files.
# Usage: wine-planted-link.sh WINE RUNNER FOLDER
set -u
wine=$1
runner=$2
folder=$3

rm -rf "$folder"
mkdir -p "$folder/Portals" "$folder/outside"
printf '; made by hand\n[notes]\nseen=yes\n[portal]\nx=1.000000\ntitle=Old\ncolour=red\n' \
    >"$folder/outside/victim.ini"
cp "$folder/outside/victim.ini" "$folder/victim.expected"
ln -s ../outside/victim.ini "$folder/Portals/camp.ini"

# Wine's drive Z: is the host's root.
"$wine" "$runner" save-over-link "Z:$folder"
status=$?
if [ -L "$folder/Portals/camp.ini" ]; then
    echo "FAILED: Portals/camp.ini is still a link"
    status=1
fi
if ! cmp -s "$folder/victim.expected" "$folder/outside/victim.ini"; then
    echo "FAILED: the file outside Portals changed"
    status=1
fi
if [ "$(ls -A "$folder/outside")" != "victim.ini" ]; then
    echo "FAILED: something else appeared outside Portals: $(ls -A "$folder/outside")"
    status=1
fi
[ "$status" -eq 0 ] && rm -rf "$folder"
exit "$status"
