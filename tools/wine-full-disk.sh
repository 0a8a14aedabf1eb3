#!/bin/sh
# The Wine scenario save-full-disk: a 16 KB tmpfs holding Portals/camp.ini (8 KB, LF lines)
# and a filler that takes the rest, so that no save can grow the file. The wizard's save
# over it must fail, say so, and leave the file byte for byte as it was. Needs root for the
# mount; exits 77 (skipped) where it cannot mount.
# Usage: wine-full-disk.sh WINE RUNNER FOLDER
set -u
wine=$1
runner=$2
folder=$3

mkdir -p "$folder/disk"
if ! mount -t tmpfs -o size=16k tmpfs "$folder/disk" 2>/dev/null; then
    echo "cannot mount a tmpfs here: skipped"
    exit 77
fi
mkdir "$folder/disk/Portals"
head='; made by hand
[notes]
seen=yes
'
tail='[portal]
x=1.000000
title=Old
colour=red
'
padding=$((8192 - ${#head} - ${#tail} - 2))
{
    printf '%s' "$head"
    printf ';'
    head -c "$padding" /dev/zero | tr '\0' 'x'
    printf '\n%s' "$tail"
} >"$folder/camp.expected"
cp "$folder/camp.expected" "$folder/disk/Portals/camp.ini"
head -c 8192 /dev/zero >"$folder/disk/filler" 2>/dev/null

"$wine" "$runner" save-full-disk "Z:$folder/disk"
status=$?
if ! cmp -s "$folder/camp.expected" "$folder/disk/Portals/camp.ini"; then
    echo "FAILED: Portals/camp.ini changed"
    status=1
fi
if [ "$(ls -A "$folder/disk/Portals")" != "camp.ini" ]; then
    echo "FAILED: Portals holds more: $(ls -A "$folder/disk/Portals")"
    status=1
fi
umount "$folder/disk"
exit "$status"
