#!/usr/bin/env bash
# Times the folder search's walk against `find TREE -type f` on the same tree, each
# printing every visited path to the same sink, in one run. The tree is made in a
# temporary folder: FOLDERS folders of FILES files each (500,000 files by default),
# two levels deep, with a few hits. Every figure is the median of RUNS runs, the two
# commands taking turns. Needs the build (bash scripts/build.sh).
#   bash bench/folder_walk.sh [FOLDERS] [FILES] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
folders=${1:-1000}
files=${2:-500}
runs=${3:-5}
walk=build/bench/walk_tree
[ -x "$walk" ] || { echo "no $walk: run bash scripts/build.sh first" >&2; exit 1; }

tree=$(mktemp -d "${TMPDIR:-/tmp}/tv_walk_bench.XXXXXX")
sink_file=$(mktemp "${TMPDIR:-/tmp}/tv_walk_sink.XXXXXX")
trap 'rm -rf "$tree" "$sink_file"' EXIT

echo "[bench] making $((folders * files)) files in $folders folders under $tree"
per_top=20
for ((f = 0; f < folders; f++)); do
  dir="$tree/Shelf $((f / per_top))/Book $f"
  mkdir -p "$dir"
  (cd "$dir" && touch $(seq -f "page %g.dat" 1 "$files"))
  if ((f % 100 == 0)); then touch "$dir/Reader.exe"; fi
done
sync

# Warms the page and inode caches for both.
find "$tree" -type f >/dev/null
"$walk" "$tree" Reader >/dev/null 2>&1

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
seconds() {  # wall seconds of one run of the command, its output to $sink
  local start=$EPOCHREALTIME
  "$@" >"$sink" 2>/dev/null
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.4f\n", b - a }'
}

for sink in /dev/null "$sink_file"; do
  walk_times=() find_times=()
  for ((r = 0; r < runs; r++)); do
    walk_times+=("$(seconds "$walk" "$tree" Reader)")
    walk_lines=$(wc -l <"$sink" 2>/dev/null || echo 0)
    find_times+=("$(seconds find "$tree" -type f)")
    find_lines=$(wc -l <"$sink" 2>/dev/null || echo 0)
  done
  w=$(printf '%s\n' "${walk_times[@]}" | median)
  f=$(printf '%s\n' "${find_times[@]}" | median)
  ratio=$(awk -v w="$w" -v f="$f" 'BEGIN { printf "%.2f", w / f }')
  if [ "$sink" = /dev/null ]; then
    lines=""
  else
    lines=", lines walk $walk_lines find $find_lines"
  fi
  printf '[bench] sink %-14s walk %.3f s  find %.3f s  walk/find %s%s\n' \
    "$([ "$sink" = /dev/null ] && echo /dev/null || echo 'a file')" "$w" "$f" "$ratio" "$lines"
done
"$walk" "$tree" Reader 2>&1 >/dev/null | sed 's/^/[bench] walk: /'
