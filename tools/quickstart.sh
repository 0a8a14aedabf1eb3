#!/usr/bin/env bash
# Builds the sandbox and opens it on build/try/Portals: the real plug-in in the emulated
# game, played from this terminal (Escape quits). The portals made in an earlier session, and
# build/try/Portals.ini as edited, are kept; --fresh starts again from a copy of the bundled
# examples and the shipped Portals.ini (as does a first run). Installs
# only what the sandbox needs (tools/run-tests.sh installs the rest) and builds it with the
# sandbox preset, which leaves out the tests and the benchmarks. Other options are passed to
# the sandbox (e.g. --fast).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh sandbox
cmake --preset sandbox >/dev/null
cmake --build --preset sandbox --target portals-sandbox portals-check

# The sandbox readies build/try itself: the examples and the shipped Portals.ini on the first
# run (or with --fresh, which it takes too), kept as they are afterwards.
build/sandbox/tools/portals-sandbox --keep build/try "$@"
