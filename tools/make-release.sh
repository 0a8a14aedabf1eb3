#!/usr/bin/env bash
# Builds the plug-in for players (the mingw preset: release, runtime linked in) and packs
# dist/Portals-<version>.zip with Portals.asi, Portals/camp.ini and README-players.txt, to be
# unpacked into the game folder. Checks what the zip holds before it reports success.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset mingw >/dev/null
cmake --build --preset mingw --target release-zip

version=$(sed -n 's/^project(Portals VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip="dist/Portals-$version.zip"
python3 - "$zip" <<'CHECK'
import sys
import zipfile

path = sys.argv[1]
expected = {
    "Portals.asi": "build/mingw/Portals.asi",
    "Portals/camp.ini": "examples/Portals/camp.ini",
    "README-players.txt": "release/README-players.txt",
}
with zipfile.ZipFile(path) as archive:
    files = sorted(name for name in archive.namelist() if not name.endswith("/"))
    if files != sorted(expected):
        sys.exit(f"{path} holds {files}, expected {sorted(expected)}")
    for name, source in expected.items():
        with open(source, "rb") as original:
            if archive.read(name) != original.read():
                sys.exit(f"{path}: {name} differs from {source}")
    for info in archive.infolist():
        print(f"{info.file_size:>9}  {info.filename}")
print(f"{path}: ok")
CHECK
