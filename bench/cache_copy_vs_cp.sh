#!/usr/bin/env bash
# Times the cache window's copy against `cp -r` on the same trees, in one run: 10,000
# small files in folders of 100, and three files of 200 MB. Each tool copies into a
# fresh destination on the same file system as the source; pending writes are synced
# before each timed copy, outside its time, and the two take turns at going first. A
# first, untimed copy by each is compared with the source.
# Warm (the default), every timed copy finds the source in the page cache, put there by
# the untimed copies. With --cold the page cache, dentries and inodes are dropped after
# the sync, before each timed copy: the source is then read from the disk, as when a
# book folder is cached for the first time since the machine started. That needs root
# (it writes /proc/sys/vm/drop_caches), and means nothing on a tmpfs.
# Prints per tree the median over the rounds of the wall time and of the CPU time (user
# and system): on a busy machine the wall time swings with the load, the CPU time less.
#
#   bash bench/cache_copy_vs_cp.sh [--cold] [ROUNDS]     (default 7 rounds)
# BENCH_DIR picks the folder of the trees, BENCH_BUILD the build folder (build).
set -euo pipefail
cd "$(dirname "$0")/.."
cold=
if [ "${1:-}" = --cold ]; then
  cold=1
  shift
fi
rounds=${1:-7}
build=${BENCH_BUILD:-build}

if [ -n "$cold" ] && ! { : >/proc/sys/vm/drop_caches; } 2>/dev/null; then
  echo "--cold drops the caches through /proc/sys/vm/drop_caches: run it as root" >&2
  exit 1
fi

cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target cache_copy_run -j "$(nproc)" >/dev/null
run=$PWD/$build/bench/cache_copy_run

work=$(mktemp -d "${BENCH_DIR:-/tmp}/tv_cache_bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
fs_type=$(df -hT "$work" | awk 'NR==2 {print $2}')
echo "[bench] trees in $work ($fs_type), $([ -n "$cold" ] && echo cold || echo warm)"
if [ -n "$cold" ] && [ "$fs_type" = tmpfs ]; then
  echo "--cold on a tmpfs: the trees live in memory, nothing can be dropped" >&2
  exit 1
fi

"$run" make-small "$work/small" 10000
mkdir -p "$work/large"
for i in 1 2 3; do head -c $((200 * 1024 * 1024)) /dev/urandom >"$work/large/book$i.bin"; done

# Prints "wall_ms cpu_ms" for one copy; $1 is "cp" or "cache", $2 the tree. With $3
# "check" the copy is compared with its source afterwards.
time_one() {
  local tool=$1 tree=$2 check=${3:-} times copy
  rm -rf "$work/out"
  mkdir -p "$work/out"
  sync
  if [ -n "$cold" ]; then echo 3 >/proc/sys/vm/drop_caches; fi
  TIMEFORMAT="%R %U %S"
  if [ "$tool" = cp ]; then
    times=$({ time cp -r "$work/$tree" "$work/out/"; } 2>&1)
    copy=$work/out/$tree
  else
    times=$({ time "$run" copy "$work/$tree" "$work/out" >/dev/null 2>"$work/box.txt"; } 2>&1)
    [ "$(cat "$work/box.txt")" = "緩存成功!" ] || { echo "copy failed: $(cat "$work/box.txt")" >&2; exit 1; }
    copy=$work/out/cache/$tree
  fi
  if [ -n "$check" ]; then
    diff -r "$work/$tree" "$copy" >/dev/null || { echo "$tool's copy of $tree differs" >&2; exit 1; }
  fi
  awk -v t="$times" 'BEGIN {split(t, a, " "); printf "%d %d\n", a[1] * 1000, (a[2] + a[3]) * 1000}'
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }

printf '%-20s %9s %9s %6s   %9s %9s %6s\n' "tree" "cp wall" "ours" "ratio" "cp cpu" "ours" "ratio"
for tree in small large; do
  cp_wall=() cp_cpu=() our_wall=() our_cpu=()
  # Untimed: both copies checked, and the source in the page cache for warm rounds.
  time_one cp "$tree" check >/dev/null
  time_one cache "$tree" check >/dev/null
  for round in $(seq "$rounds"); do
    order="cp cache"
    [ $((round % 2)) -eq 0 ] && order="cache cp"
    for tool in $order; do
      result=$(time_one "$tool" "$tree")
      read -r wall cpu <<<"$result"
      if [ "$tool" = cp ]; then cp_wall+=("$wall") cp_cpu+=("$cpu"); else our_wall+=("$wall") our_cpu+=("$cpu"); fi
    done
  done
  a=$(printf '%s\n' "${cp_wall[@]}" | median) b=$(printf '%s\n' "${our_wall[@]}" | median)
  c=$(printf '%s\n' "${cp_cpu[@]}" | median) d=$(printf '%s\n' "${our_cpu[@]}" | median)
  label=$([ "$tree" = small ] && echo "10,000 small files" || echo "3 files of 200 MB")
  printf '%-20s %7sms %7sms %6s   %7sms %7sms %6s\n' "$label" "$a" "$b" "$(ratio "$b" "$a")" \
    "$c" "$d" "$(ratio "$d" "$c")"
  echo "    wall ms, cp: ${cp_wall[*]}; ours: ${our_wall[*]}"
done
rm -rf "$work/out"
