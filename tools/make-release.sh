#!/usr/bin/env bash
# Builds the plug-in and the checker for players (the mingw preset: release, runtime linked
# in) and packs dist/Portals-<version>.zip with Portals.asi, Portals.ini (every setting at
# its default, a comment line each), portals-check.exe,
# check-portals.cmd, the Portals folder with its text file (and no portal: no name with
# ".ini") and README-players.txt, to be unpacked into the game folder. Checks what the zip
# holds before it reports success. Installs what it needs first (tools/install-deps.sh
# release: CMake, Ninja, the MinGW-w64 compiler, Python for the check), so that it runs
# on a fresh machine.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh release
cmake --preset mingw >/dev/null
cmake --build --preset mingw --target release-zip

version=$(sed -n 's/^project(Portals VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip="dist/Portals-$version.zip"
python3 - "$zip" "$version" <<'CHECK'
import sys
import zipfile

path = sys.argv[1]
version = sys.argv[2]
expected = {
    "Portals.asi": "build/mingw/Portals.asi",
    "Portals.ini": "release/Portals.ini",
    "portals-check.exe": "build/mingw/portals-check.exe",
    "check-portals.cmd": "release/check-portals.cmd",
    "Portals/about-portal-files.txt": "build/mingw/generated/about-portal-files.txt",
    "README-players.txt": "build/mingw/generated/README-players.txt",
}
with zipfile.ZipFile(path) as archive:
    files = sorted(name for name in archive.namelist() if not name.endswith("/"))
    if files != sorted(expected):
        sys.exit(f"{path} holds {files}, expected {sorted(expected)}")
    for name, source in expected.items():
        with open(source, "rb") as original:
            if archive.read(name) != original.read():
                sys.exit(f"{path}: {name} differs from {source}")
    # No invented places: nothing the plug-in would load as a portal.
    portals = [name for name in files if name.startswith("Portals/") and ".ini" in name.lower()]
    if portals:
        sys.exit(f"{path}: holds portal files {portals}")
    # The version is the one set in CMake, in the DLL's resource and in the guide.
    if f"FileVersion\0".encode("utf-16-le") not in archive.read("Portals.asi") or \
            version.encode("utf-16-le") not in archive.read("Portals.asi"):
        sys.exit(f"{path}: Portals.asi carries no version resource for {version}")
    if f"PORTALS {version}".encode() not in archive.read("README-players.txt"):
        sys.exit(f"{path}: the guide does not name version {version}")
    if archive.read("check-portals.cmd").count(b"\r\n") != archive.read("check-portals.cmd").count(b"\n"):
        sys.exit(f"{path}: check-portals.cmd must have Windows line ends")
    # The settings file: Windows line ends, and every setting under a comment line of its own
    # (the INI service takes a ";" after a value as part of the value). That each line holds
    # its setting's default is the settings test's to check, against the plug-in's own rows.
    settings = archive.read("Portals.ini")
    if settings.count(b"\r\n") != settings.count(b"\n"):
        sys.exit(f"{path}: Portals.ini must have Windows line ends")
    lines = settings.decode("ascii").split("\r\n")
    for number, line in enumerate(lines):
        if "=" in line and not line.startswith(";"):
            key = line.split("=", 1)[0].strip()
            if number == 0 or not lines[number - 1].startswith(";"):
                sys.exit(f"{path}: Portals.ini: {key} has no comment line above it")
    for info in archive.infolist():
        print(f"{info.file_size:>9}  {info.filename}")
print(f"{path}: ok")
CHECK
