#!/usr/bin/env bash
# Keeps the plug-in honest for MSVC without MSVC: Clang in MSVC mode (target
# x86_64-pc-windows-msvc: _MSC_VER defined, Microsoft ABI, name mangling and language
# quirks) parses every source file the windows-msvc build compiles, against MinGW-w64's
# Windows headers and GCC's C++ library, since the Windows SDK and the MSVC library are not
# here. Warnings are errors, conversions that lose data included (MSVC's C4244/C4267 at
# /W4). It then compiles a call of each hook operation to an object and checks that hook.h
# binds the six names ScriptHookRDR2.dll exports.
# Not checked: MSVC's own front end and its other warnings, its headers, the link.
set -euo pipefail
cd "$(dirname "$0")/.."

cxx=${CXX_MSVC_CHECK:-clang++}
nm=x86_64-w64-mingw32-nm
mingw=/usr/x86_64-w64-mingw32/include
libstdcxx=$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-posix/include/c++ 2>/dev/null | sort -V | tail -n 1)
[ -n "$libstdcxx" ] || libstdcxx=$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*/include/c++ | sort -V | tail -n 1)

flags=(
    --target=x86_64-pc-windows-msvc -std=c++20 -fms-compatibility -fms-extensions
    # MinGW-w64's headers pick their GNU forms by __GNUC__ and test __declspec as a macro;
    # the C++ library wants strict mode.
    -fgnuc-version=12 -D__declspec=__declspec -D__STRICT_ANSI__
    -isystem "$libstdcxx" -isystem "$libstdcxx/x86_64-w64-mingw32" -isystem "$mingw"
    -Isrc
    -Wall -Wextra -Wconversion -Wno-sign-conversion -Wshorten-64-to-32 -Werror
)

# The version header CMake generates, made here from the same template and number.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(sed -n 's/^project(Portals VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
sed "s/@PROJECT_VERSION@/$version/" cmake/portals_version.h.in >"$work/portals_version.h"
flags+=(-I"$work")

# The files of portals_core and Portals.asi on Windows.
mapfile -t sources < <(find src plugin -name '*.cpp' ! -name '*_posix.cpp' | LC_ALL=C sort)
printf '%s\0' "${sources[@]}" | xargs -0 -n 1 -P 2 "$cxx" "${flags[@]}" -fsyntax-only
echo "msvc mode: ${#sources[@]} files parse without warnings"

cat >"$work/hook_names.cpp" <<'CPP'
#include "host/hook.h"
void callEveryHookOperation() {
    scriptRegister(nullptr, nullptr);
    scriptUnregister(nullptr);
    scriptWait(0);
    nativeInit(0);
    nativePush64(0);
    nativeCall();
}
CPP
"$cxx" "${flags[@]}" -c "$work/hook_names.cpp" -o "$work/hook_names.obj"
found=$("$nm" "$work/hook_names.obj" | awk '$1 == "U" { print $2 }' | LC_ALL=C sort)
# The hook's names, written by hand apart from its .def file (see the list).
expected=$(grep -v "^#" tools/hook-exports.txt)
if [ "$found" != "$expected" ]; then
    printf 'hook.h under MSVC names\n%s\nexpected\n%s\n' "$found" "$expected" >&2
    exit 1
fi
echo "msvc mode: hook.h binds the six decorated names of ScriptHookRDR2.dll"
