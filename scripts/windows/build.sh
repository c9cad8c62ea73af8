#!/usr/bin/env bash
# Cross-builds the Windows tool into build-windows/ and lays out the folder a user
# copies to Windows: build-windows/dist/ with 卷閣.exe and lib/. Tcl/Tk for Windows
# comes from scripts/windows/setup.sh (built once per machine); the pictures'
# converters run natively, from build/.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
tcltk=$(bash scripts/windows/setup.sh | tail -n1)
jobs=${TOMEVAULT_JOBS:-2}

# make_picture writes the smoke test's picture too large to decode.
if [ ! -x build/tools/asset_converter ] || [ ! -x build/tools/embed_text ] ||
   [ ! -x build/bench/make_picture ]; then
  bash scripts/setup.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$jobs" --target asset_converter embed_text make_picture
fi

options=(-DCMAKE_BUILD_TYPE=Release -DTOMEVAULT_TCLTK="$tcltk" -DTOMEVAULT_HOST_BUILD="$PWD/build")
# As in scripts/build.sh: warnings are errors, and assert stays on, only when asked
# (scripts/test.sh asks).
if [ -n "${TOMEVAULT_WERROR:-}" ]; then options+=(-DTOMEVAULT_WERROR="$TOMEVAULT_WERROR"); fi
if [ -n "${TOMEVAULT_ASSERTS:-}" ]; then options+=(-DTOMEVAULT_ASSERTS="$TOMEVAULT_ASSERTS"); fi
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  "${options[@]}" >/dev/null
cmake --build build-windows -j "$jobs" "$@"
cmake --build build-windows --target dist
echo "[windows build] build-windows/dist ready in $((SECONDS - started)) s"
