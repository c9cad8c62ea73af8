#!/usr/bin/env bash
# Fails when a C++ source differs from the project's .clang-format, naming the places.
# Run `bash tools/check_format.sh --fix` to format them in place.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "[format] clang-format is missing: install the package clang-format (scripts/setup.sh does)" >&2
  exit 1
fi
mapfile -d '' sources < <(find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${1:-}" = --fix ]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${sources[@]}"
