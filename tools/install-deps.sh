#!/usr/bin/env bash
# Installs, with Debian's apt-get, the packages a task needs, skipping those already present.
# Needs root (or sudo) when something is missing.
#   tools/install-deps.sh           everything the build, the tests and the tools need
#                                   (tools/run-tests.sh)
#   tools/install-deps.sh sandbox   only what building and playing the sandbox needs
#                                   (tools/quickstart.sh)
#   tools/install-deps.sh release   only what the players' zip needs (tools/make-release.sh)
set -euo pipefail

# The sandbox: the build (CMake, Ninja, GCC) and the terminal library.
sandbox_packages=(cmake ninja-build g++ libncurses-dev)
# The players' zip: the build, the Windows cross compiler (its binutils make the resource and
# the hook's import library) and Python, which checks what the zip holds.
release_packages=(cmake ninja-build g++-mingw-w64-x86-64 python3)
# The rest of the test command: Clang and its sanitizer runtime, the format check,
# GoogleTest and Google Benchmark, Wine, and tmux for the terminal test.
test_packages=(
    clang libclang-rt-14-dev clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    wine64 wine tmux
)

case "${1:-all}" in
    sandbox) wanted=("${sandbox_packages[@]}") ;;
    release) wanted=("${release_packages[@]}") ;;
    all) wanted=("${sandbox_packages[@]}" "${release_packages[@]}" "${test_packages[@]}") ;;
    *)
        echo "usage: tools/install-deps.sh [sandbox|release]" >&2
        exit 2
        ;;
esac

# Each package once, in the order first named.
packages=()
for package in "${wanted[@]}"; do
    case " ${packages[*]-} " in
        *" $package "*) ;;
        *) packages+=("$package") ;;
    esac
done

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
