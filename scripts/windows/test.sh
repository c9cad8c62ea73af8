#!/usr/bin/env bash
# Builds the Windows tool and runs its tests under Wine on an Xvfb display of its
# own: the unit tests as Windows programs, the Windows platform layer against the
# system, and the smoke test of 卷閣.exe, whose screenshot of the main window is kept
# in build-windows/screenshots/. ctest arguments after the command select tests.
#
# The Wine prefix is made fresh in a temporary folder for each run, with Wine's own
# fonts copied into it (and a CJK font beside them), in the Traditional Chinese locale
# the tool's users have. wineserver is started here, persistent, before ctest, so the
# many short Wine processes share one and none waits for another to start it.
set -euo pipefail
cd "$(dirname "$0")/../.."
started=$SECONDS
step() { echo "[windows test] $* ($((SECONDS - started)) s so far)"; }

step "building"
bash scripts/windows/build.sh

work=$(mktemp -d)
xvfb_pid=""
desktop_pid=""
cleanup() {
  if [ -n "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "$desktop_pid" ]; then kill "$desktop_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

source scripts/xvfb.sh
start_xvfb || exit 1

# For the Wine processes. On a new machine this shell started before setup made the
# locale, and its C library does not look again: its own warning is not wanted here.
export LANG=zh_TW.UTF-8 LC_ALL=zh_TW.UTF-8 2>/dev/null
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
# No Mono or Gecko install prompts: the tool needs neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
step "making the Wine prefix"
# The server starts first, persistent, so that wineboot and every later Wine process
# share it and it stays up until the end whatever runs in between; started after
# wineboot, it would find wineboot's own server and refuse.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
# Wine's own fonts are only recommended by the wine package; setup.sh installs them
# by name. Said plainly here should a machine still lack them.
wine_fonts=(/usr/share/wine/fonts/*)
if [ ! -e "${wine_fonts[0]}" ]; then
  echo "[windows test] Wine's fonts are missing from /usr/share/wine/fonts: install the package fonts-wine" >&2
  exit 1
fi
cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
if [ ! -f "$cjk_font" ]; then
  echo "[windows test] the CJK font $cjk_font is missing: install the package fonts-wqy-microhei" >&2
  exit 1
fi
cp "${wine_fonts[@]}" "$fonts/"
cp "$cjk_font" "$fonts/"

# The shell's desktop, which hosts the notification area, lives for the whole run, as
# on Windows: else Wine ends it a moment after each test's last program, and the next
# test's program may come up just as it goes.
step "starting the shell's desktop"
wine build-windows/tests/hold_desktop.exe >"$work/desktop.out" 2>"$work/desktop.err" &
desktop_pid=$!
desktop_end=$((SECONDS + 120))
until grep -q '^ready' "$work/desktop.out" 2>/dev/null; do
  if ! kill -0 "$desktop_pid" 2>/dev/null || [ $SECONDS -ge $desktop_end ]; then
    echo "[windows test] Wine's desktop did not come up:" >&2
    cat "$work/desktop.err" >&2
    exit 1
  fi
  sleep 0.2
done

step "the Windows tests under Wine"
ctest --test-dir build-windows --output-on-failure -j 2 "$@"
step "done; the main window's screenshot is build-windows/screenshots/main_window.png"
