#!/usr/bin/env bash
# Installs, with Debian's apt-get, the packages a task needs, skipping those already present.
# Needs root (or sudo) when something is missing.
#   tools/install-deps.sh           everything the build, the tests and the tools need
#                                   (tools/run-tests.sh)
#   tools/install-deps.sh sandbox   only what building and playing the sandbox needs
#                                   (tools/quickstart.sh)
set -euo pipefail

# The sandbox: the build (CMake, Ninja, GCC) and the terminal library.
sandbox_packages=(cmake ninja-build g++ libncurses-dev)
# The rest of the test command: Clang and its sanitizer runtime, the format check,
# GoogleTest and Google Benchmark, the Windows build and Wine, tmux and Python for the
# terminal test.
test_packages=(
    clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    g++-mingw-w64-x86-64 wine64 wine tmux python3
)

case "${1:-all}" in
    sandbox) packages=("${sandbox_packages[@]}") ;;
    all) packages=("${sandbox_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: tools/install-deps.sh [sandbox]" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
