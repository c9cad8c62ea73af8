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
# A loaded machine may take a while to start it.
for _ in $(seq 600); do
  [ -s "$display_file" ] && break
  sleep 0.05
done
if [ ! -s "$display_file" ]; then
  echo "[test] Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$display_file")"
rm -f "$display_file"
echo "[test] Xvfb on $DISPLAY"

cd build
ctest --output-on-failure -j "$(nproc)" "$@"
