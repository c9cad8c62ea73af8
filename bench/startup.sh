#!/usr/bin/env bash
# Times the tool from its start to its mapped main window, side by side with a bare
# `wish` mapping one 1280x800 window, in one run: PAIRS pairs taking turns, medians
# printed, with the default pictures and with a 4000x3000 JPEG wallpaper; and the
# resident memory of each, 1 s after its window was mapped (idle).
#   bash bench/startup.sh [PAIRS]     (default 10; uses $DISPLAY or an Xvfb of its own)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-10}
source bench/window_support.sh

printf 'wm title . wish_bench\nwm geometry . 1280x800\n' >"$work/bare.tcl"
photo="$work/photo 4000x3000.jpg"
"$make_picture" jpeg 4000 3000 "$photo"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
printf '[bench] %-22s %10s %10s %8s %12s %10s\n' case "tool ms" "wish ms" ratio "tool MB" "wish MB"
for wallpaper in none 4000x3000; do
  if [ "$wallpaper" = none ]; then rm -f "$tool/config.ini"
  else printf 'SetBackground>{"%s"}\r\n' "$photo" >"$tool/config.ini"; fi
  tool_ms=() wish_ms=() tool_rss=() wish_rss=()
  for ((p = 0; p < pairs; p++)); do
    out=$(cd "$tool" && "$timer" --title 卷閣 --rss-after 1000 -- ./tomevault --no-background)
    tool_ms+=("$(field "$out" map)") tool_rss+=("$(field "$out" rss_kb)")
    out=$("$timer" --title wish_bench --rss-after 1000 -- wish "$work/bare.tcl")
    wish_ms+=("$(field "$out" map)") wish_rss+=("$(field "$out" rss_kb)")
  done
  t=$(printf '%s\n' "${tool_ms[@]}" | median) w=$(printf '%s\n' "${wish_ms[@]}" | median)
  tr=$(printf '%s\n' "${tool_rss[@]}" | median) wr=$(printf '%s\n' "${wish_rss[@]}" | median)
  printf '[bench] %-22s %10s %10s %8s %12.1f %10.1f\n' "wallpaper $wallpaper" "$t" "$w" \
    "$(ratio "$t" "$w")x" "$(awk -v k="$tr" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$wr" 'BEGIN { print k / 1024 }')"
done
