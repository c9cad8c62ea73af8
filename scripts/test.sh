#!/usr/bin/env bash
# Sets up, builds and runs every test: unit tests without a display, GUI and
# end-to-end tests on an Xvfb display that this script starts and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

# Xvfb picks a free display and tells us its number.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  sleep 0.05
done
export DISPLAY=":$(head -n1 "$display_file")"
rm -f "$display_file"
echo "[test] Xvfb on $DISPLAY"

cd build
ctest --output-on-failure -j "$(nproc)" "$@"
if [ $# -eq 0 ]; then bash ../scripts/fuzz.sh; fi
