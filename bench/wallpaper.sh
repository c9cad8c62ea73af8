#!/usr/bin/env bash
# Times the main window with a camera-sized JPEG wallpaper: from the start of the tool
# to the window drawn with its wallpaper, and one resize of the window until the
# wallpaper is drawn again at the new size, for 4000x3000, 6000x4000 and 12000x9000
# photographs; each next to `convert PIC -resize 1280x800 out.png` on the same
# picture in the same run. The window is timed from outside (bench/window_timer):
# under the wallpaper the canvas is magenta, so the first pixel that is not shows
# the picture drawn. After every run of the tool, no temporary file of the image
# library may be left. Figures are medians of RUNS runs, taking turns with convert.
#   bash bench/wallpaper.sh [RUNS]     (default 3; uses $DISPLAY or an Xvfb of its own)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
source bench/window_support.sh

printf '[bench] %-10s %12s %12s %12s %14s %8s\n' picture "drawn ms" "resize ms" "rss MB" "convert ms" spill
for size in 4000x3000 6000x4000 12000x9000; do
  picture="$work/photo $size.jpg"
  "$make_picture" jpeg "${size%x*}" "${size#*x}" "$picture"
  printf 'SetBackground>{"%s"}\r\nSetBackgroundColor>{"#ff00ff"}\r\n' "$picture" >"$tool/config.ini"
  drawn=() resized=() rss=() converted=() spills=0
  for ((r = 0; r < runs; r++)); do
    out=$(cd "$tool" && "$timer" --title 卷閣 --until 640,700,ff00ff --rss-after 300 \
      --resize 1500x950,1490,400 -- ./tomevault --no-background)
    drawn+=("$(field "$out" drawn)")
    resized+=("$(field "$out" resize)")
    rss+=("$(field "$out" rss_kb)")
    spills=$((spills + $(spill_files)))
    start=$EPOCHREALTIME
    convert "$picture" -resize 1280x800 "$work/out.png"
    converted+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
    rm -f "$magick_tmp"/magick-*  # whatever convert itself left
  done
  printf '[bench] %-10s %12s %12s %12s %14s %8s\n' "$size" \
    "$(printf '%s\n' "${drawn[@]}" | median)" "$(printf '%s\n' "${resized[@]}" | median)" \
    "$(printf '%s\n' "${rss[@]}" | median | awk '{ printf "%.1f", $1 / 1024 }')" \
    "$(printf '%s\n' "${converted[@]}" | median)" "$spills"
done
