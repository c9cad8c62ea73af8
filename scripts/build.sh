#!/usr/bin/env bash
# Configures and builds into build/: the targets named after the command, or all of
# them (the tool, its module, the tests and the benches).
#
# A plain build never fails on a compiler's warning. TOMEVAULT_WERROR=ON makes the
# warnings errors, and TOMEVAULT_ASSERTS=ON keeps assert on (NDEBUG off), as the test
# runs (scripts/test.sh) want; unset, the folder keeps what it was configured with.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ -n "${TOMEVAULT_WERROR:-}" ]; then options+=(-DTOMEVAULT_WERROR="$TOMEVAULT_WERROR"); fi
if [ -n "${TOMEVAULT_ASSERTS:-}" ]; then options+=(-DTOMEVAULT_ASSERTS="$TOMEVAULT_ASSERTS"); fi
cmake -S . -B build "${options[@]}" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j "$(nproc)" "${targets[@]}"
