#!/usr/bin/env sh
# Checks what a built Portals.asi needs at load time, from its PE import table: a 64-bit
# DLL that imports from ScriptHookRDR2.dll exactly the hook's six operations, under their
# MSVC-decorated names, and everything else only from DLLs that ship with Windows.
# Usage: tools/check-import-table.sh OBJDUMP FILE
set -eu

objdump=$1
file=$2

dump=$("$objdump" -p "$file")

fail() {
    echo "import table of $file: $*" >&2
    exit 1
}

echo "$dump" | grep -q 'file format pei-x86-64' || fail "not a 64-bit PE file"
# Bit 0x2000 of the characteristics marks a DLL.
characteristics=0x$(echo "$dump" | awk '/^Characteristics/ { sub(/^0x/, "", $2); print $2; exit }')
[ $(( characteristics & 0x2000 )) -ne 0 ] || fail "not a DLL (characteristics $characteristics)"

# One line per import: "DLL<TAB>name".
imports=$(echo "$dump" | awk '
    /^The Import Tables/ { inside = 1; next }
    /^The Export Tables/ || /^PE File Base Relocations/ { inside = 0 }
    !inside { next }
    /DLL Name:/ { dll = $3; next }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll "\t" $3 }
')
[ -n "$imports" ] || fail "no imports found"

# The hook's names, written by hand apart from its .def file (see the list).
expected_hook=$(grep -v "^#" "$(dirname "$0")/hook-exports.txt")

hook=$(echo "$imports" | awk -F '\t' '$1 == "ScriptHookRDR2.dll" { print $2 }' | LC_ALL=C sort)
if [ "$hook" != "$expected_hook" ]; then
    printf 'expected from ScriptHookRDR2.dll:\n%s\nfound:\n%s\n' "$expected_hook" "$hook" >&2
    fail "wrong names from the hook"
fi

# Windows' own DLLs; anything else (the C++ runtime's DLLs, a hook of another case) fails.
others=$(echo "$imports" | awk -F '\t' '$1 != "ScriptHookRDR2.dll" { print $1 }' | sort -u)
for dll in $others; do
    lower=$(echo "$dll" | tr '[:upper:]' '[:lower:]')
    case "$lower" in
    kernel32.dll | user32.dll | advapi32.dll | ntdll.dll | msvcrt.dll | ucrtbase.dll) ;;
    api-ms-win-crt-*.dll | api-ms-win-core-*.dll) ;;
    *) fail "imports from $dll, which is neither the hook nor part of Windows" ;;
    esac
done

# The hook looks for no export; GNU ld would export every function unless told not to.
if echo "$dump" | grep -q 'Export RVA'; then
    fail "exports functions; the plug-in exports nothing"
fi

echo "ok: $file imports the six hook operations from ScriptHookRDR2.dll, and from:" $others
