#!/usr/bin/env bash
# Times the tool from its start to its mapped main window, side by side with a bare
# `wish` mapping one 1280x800 window, in one run: PAIRS pairs taking turns, medians
# printed, with the default pictures and with a 4000x3000 JPEG wallpaper; and the
# resident memory of each, 1 s after its window was mapped (idle). For reference, also
# wish mapping a window with what the main window shows: the six button texts in the
# tool's fonts and a picture on each button, which bare wish never draws.
#   bash bench/startup.sh [PAIRS]     (default 10; uses $DISPLAY or an Xvfb of its own)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-10}
source bench/window_support.sh

printf 'wm title . wish_bench\nwm geometry . 1280x800\n' >"$work/bare.tcl"
# For reference: wish drawing the main window's six button texts in the tool's fonts
# (the Chinese glyphs come from a fallback font) and a 128x128 picture above each,
# the least Tk itself needs for what the tool's window shows. Its first picture on
# screen costs Tk a colour allocation of 256 round trips to the X server.
cat >"$work/content.tcl" <<'TCL'
wm title . wish_bench
wm geometry . 1280x800
set column 0
foreach {text size} {OpenBook 18 新增電子書 15 快速搜索 15 打開瀏覽器 15 緩存電子書檔案 15 排程 15} {
  canvas .c$column -width 160 -height 150 -highlightthickness 0
  set picture [image create photo -width 128 -height 128]
  $picture put #3a6ea5 -to 0 0 128 128
  .c$column create image 80 4 -anchor n -image $picture
  .c$column create text 80 120 -text $text -font [list "Cascadia Mono SemiBold" -$size]
  grid .c$column -row 0 -column $column -padx 30 -pady 10
  incr column
}
TCL
photo="$work/photo 4000x3000.jpg"
"$make_picture" jpeg 4000 3000 "$photo"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / b }'; }
printf '[bench] %-22s %10s %10s %8s %12s %10s %16s %14s\n' case "tool ms" "wish ms" ratio "tool MB" \
  "wish MB" "wish+content ms" "tool/content"
for wallpaper in none 4000x3000; do
  if [ "$wallpaper" = none ]; then rm -f "$tool/config.ini"
  else printf 'SetBackground>{"%s"}\r\n' "$photo" >"$tool/config.ini"; fi
  tool_ms=() wish_ms=() tool_rss=() wish_rss=() content_ms=()
  for ((p = 0; p < pairs; p++)); do
    out=$(cd "$tool" && "$timer" --title 卷閣 --rss-after 1000 -- ./tomevault --no-background)
    tool_ms+=("$(field "$out" map)") tool_rss+=("$(field "$out" rss_kb)")
    out=$("$timer" --title wish_bench --rss-after 1000 -- wish "$work/bare.tcl")
    wish_ms+=("$(field "$out" map)") wish_rss+=("$(field "$out" rss_kb)")
    out=$("$timer" --title wish_bench -- wish "$work/content.tcl")
    content_ms+=("$(field "$out" map)")
  done
  t=$(printf '%s\n' "${tool_ms[@]}" | median) w=$(printf '%s\n' "${wish_ms[@]}" | median)
  x=$(printf '%s\n' "${content_ms[@]}" | median)
  tr=$(printf '%s\n' "${tool_rss[@]}" | median) wr=$(printf '%s\n' "${wish_rss[@]}" | median)
  printf '[bench] %-22s %10s %10s %8s %12.1f %10.1f %16s %14s\n' "wallpaper $wallpaper" "$t" "$w" \
    "$(ratio "$t" "$w")x" "$(awk -v k="$tr" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$wr" 'BEGIN { print k / 1024 }')" "$x" "$(ratio "$t" "$x")x"
done
